// The common protocol of the five interpolation exports, through the loaded library:
// argument counts, the rounding of the function number and the messages, on a store that
// holds no function.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/support/boundary.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

struct ExportInfo {
  int funcIndex;
  const char* name;
  int dims;
};
constexpr ExportInfo exportsInfo[] = {
    {1, "PCSX", 1}, {2, "PCSXYS", 2}, {3, "PCSXYG", 2}, {4, "PCHX", 1}, {5, "PCHXYG", 2}};

constexpr double sentinel = -777.0;

struct Outputs {
  double fval = sentinel;
  double grad[3] = {sentinel, sentinel, sentinel};
  double hess[9] = {sentinel, sentinel, sentinel, sentinel, sentinel,
                    sentinel, sentinel, sentinel, sentinel};
  bool untouched() const {
    if (fval != sentinel) return false;
    for (double g : grad)
      if (g != sentinel) return false;
    for (double h : hess)
      if (h != sentinel) return false;
    return true;
  }
};

// Every test of this suite starts from a coldstart on a data file without records, so that
// no function number exists whatever other tests of this program loaded before.
class EntryPoints : public ::testing::Test {
 protected:
  void SetUp() override {
    TempDir dir;
    dir.write("empty.gms", "");
    dir.write("$vornfun.par", "empty.gms\n1 2 3 4 5 6 7 8\n");
    void* instance = createInstanceIn(dir.str());
    library().xfree(&instance);
  }
};

std::int32_t call(const ExportInfo& e, std::int32_t nargs, const double* args, Outputs& out,
                  CallbackRecorder& recorder, std::int32_t mode = 2) {
  return library().entry(e.funcIndex)(nullptr, mode, nargs, args, &out.fval, out.grad,
                                      out.hess, &CallbackRecorder::callback, &recorder);
}

TEST_F(EntryPoints, ArgumentCountIsChecked) {
  for (const ExportInfo& e : exportsInfo) {
    const std::string countMessage =
        std::string(e.name) + (e.dims == 1 ? " needs two arguments" : " needs three arguments");
    const double args[5] = {0, 0, 0, 0, 0};
    for (int nargs : {-1, 0, e.dims, e.dims + 3, 9}) {
      CallbackRecorder recorder;
      Outputs out;
      EXPECT_EQ(call(e, nargs, args, out, recorder), recorder.answer);
      ASSERT_EQ(recorder.calls.size(), 1u) << e.name << " nargs " << nargs;
      EXPECT_EQ(recorder.calls[0].one, 1);
      EXPECT_EQ(recorder.calls[0].code, 1);
      EXPECT_EQ(recorder.calls[0].message, countMessage);
      EXPECT_TRUE(out.untouched());
    }
    // Both accepted counts reach the existence check.
    for (int nargs : {e.dims + 1, e.dims + 2}) {
      CallbackRecorder recorder;
      Outputs out;
      call(e, nargs, args, out, recorder);
      ASSERT_EQ(recorder.calls.size(), 1u);
      EXPECT_EQ(recorder.calls[0].message, std::string(e.name) + "(:,0) does not exist");
    }
  }
}

struct NumberCase {
  double argument;
  const char* shown;
};

TEST_F(EntryPoints, FunctionNumberIsRoundedHalfToEvenAndShownInTheMessage) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const NumberCase cases[] = {
      {2.5, "2"},          {3.5, "4"},           {-0.5, "0"},          {7.4, "7"},
      {7.6, "8"},          {-2.5, "-2"},         {-3.5, "-4"},         {0.0, "0"},
      {65.0, "65"},        {-1.0, "-1"},         {1e9, "1000000000"},  {2147483647.0, "2147483647"},
      {-2147483648.0, "-2147483648"},            {2147483647.5, "2147483648"},
      {-2147483649.0, "-2147483649"},            {1e20, "1e+20"},      {-1e300, "-1e+300"},
      {nan, "NaN"},        {inf, "Infinity"},    {-inf, "-Infinity"},  {0.49999999999999994, "0"},
  };
  for (const ExportInfo& e : exportsInfo) {
    for (const NumberCase& c : cases) {
      double args[3] = {0.5, 0.5, 0.5};
      args[e.dims] = c.argument;
      CallbackRecorder recorder;
      recorder.answer = -3;
      Outputs out;
      EXPECT_EQ(call(e, e.dims + 1, args, out, recorder), -3);
      ASSERT_EQ(recorder.calls.size(), 1u);
      EXPECT_EQ(recorder.calls[0].code, 1);
      EXPECT_EQ(recorder.calls[0].message, std::string(e.name) + "(:," + c.shown + ") does not exist")
          << c.argument;
      EXPECT_TRUE(out.untouched());
    }
  }
}

TEST_F(EntryPoints, FurtherArgumentIsNotRead) {
  // The function number is argument 2 (or 3) whatever nargs says; with nargs one larger
  // the extra argument is not read, so a NaN there changes nothing.
  const ExportInfo& e = exportsInfo[0];
  const double args[3] = {1.0, 9.0, std::numeric_limits<double>::quiet_NaN()};
  CallbackRecorder recorder;
  Outputs out;
  call(e, 3, args, out, recorder);
  ASSERT_EQ(recorder.calls.size(), 1u);
  EXPECT_EQ(recorder.calls[0].message, "PCSX(:,9) does not exist");
}

}  // namespace
}  // namespace vorn::test
