// The AMPL library through a minimal host of the tests' own (tests/support/ampl_host.h),
// against the GAMS exports on the same data: every function of the method list
// registered, the same numbers bit for bit at derivative level 2, the Hessian packed by
// columns, the same refusal texts, a table of services with Addfunc alone, and several
// threads at once, each keeping its own refusal text.
#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "methods/registry.h"
#include "tests/reference/loaded_data.h"
#include "tests/reference/reference_data.h"
#include "tests/support/ampl_host.h"
#include "tests/support/boundary.h"
#include "tests/support/temp_dir.h"
#include "tools/loader/export_call.h"

namespace vorn::test {
namespace {

using reference::FunctionData;
using reference::Point;

// The quadratic 1 + 2x - y + 1.5x^2 - 0.5xy + 2y^2, which the scattered method reproduces,
// and its second derivatives d2/dx2 = 3, d2/dxdy = -0.5, d2/dy2 = 4.
double quadratic(double x, double y) { return 1 + 2 * x - y + 1.5 * x * x - 0.5 * x * y + 2 * y * y; }

constexpr int quadraticFunction = 15;  // scattered nodes of the quadratic (PCSXYS)
constexpr int overflowFunction = 16;  // a curve whose values overflow far out (PCSX)
constexpr int absentFunction = 20;

// The standard functions with the two above.
reference::DataSet amplDataSet() {
  reference::DataSet set = reference::standardDataSet();
  std::mt19937 gen(2027);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  FunctionData scattered{quadraticFunction, {}, {}, {}};
  for (int k = 0; k < 60; ++k) {
    scattered.x.push_back(u(gen));
    scattered.y.push_back(u(gen));
    scattered.f.push_back(quadratic(scattered.x.back(), scattered.y.back()));
  }
  set.add(scattered, 1);
  set.add({overflowFunction, {0, 1, 2, 3}, {}, {0, 1e300, -1e300, 0}}, 1);
  return set;
}

void setDataFolder(const char* folder) {
#ifdef _WIN32
  _putenv_s("VORN_DATA_DIR", folder);
#else
  if (*folder == '\0')
    unsetenv("VORN_DATA_DIR");
  else
    setenv("VORN_DATA_DIR", folder, 1);
#endif
}

// The AMPL library reads its data at the first funcadd_ASL of the process: every test of
// the program that calls it shares this one data set, which the GAMS library loads too.
class AmplCalls : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static const reference::LoadedData data(library(), amplDataSet());
    data_ = &data;
    // Another suite may have loaded other data into the GAMS library meanwhile.
    void* instance = reference::createInstanceIn(library(), data.folder());
    library().xfree(&instance);
    setDataFolder(data.folder().str().c_str());
    registerAmplFunctions();
    setDataFolder("");
  }
  static const PreparedStore& store() { return data_->store(); }
  static inline const reference::LoadedData* data_ = nullptr;
};

// The GAMS export's call at derivative level `mode`.
ExportResult gamsCall(Method method, double x, double y, double ifun, int mode) {
  return callExport(library(), method, mode, x, y, ifun);
}

// The arguments of an AMPL call of `method`: the coordinates, then the function number.
std::vector<double> amplArgs(Method method, double x, double y, double ifun) {
  if (methodDef(method).dims == 1) return {x, ifun};
  return {x, y, ifun};
}

AmplFunction functionOf(Method method) { return amplFunction(methodDef(method).exportName); }

// What the AMPL call must give for the GAMS export's level-2 result `r`: the gradient by
// position in ra and the upper triangle of the Hessian packed by columns, zeros for the
// function number.
std::vector<double> expectedDerivs(int dims, const ExportResult& r) {
  if (dims == 1) return {r.grad[0], 0};
  return {r.grad[0], r.grad[1], 0};
}
std::vector<double> expectedHes(int dims, const ExportResult& r) {
  const EvalResult e = r.gathered(dims, 2);
  if (dims == 1) return {e.hess[0], 0, 0};
  return {e.hess[0], e.hess[1], e.hess[3], 0, 0, 0};
}

std::vector<std::uint64_t> bits(const std::vector<double>& values) {
  std::vector<std::uint64_t> out;
  for (double v : values) out.push_back(std::bit_cast<std::uint64_t>(v));
  return out;
}

TEST_F(AmplCalls, EveryMethodOfTheListIsRegisteredOnceWithItsArgumentCount) {
  const std::vector<AmplFunction> registered = registerAmplFunctions();
  ASSERT_EQ(registered.size(), static_cast<std::size_t>(methodCount));
  for (int k = 1; k <= methodCount; ++k) {
    const MethodDef& def = methodDef(methodAt(k));
    const AmplFunction& f = registered[static_cast<std::size_t>(k - 1)];
    EXPECT_EQ(f.name, def.exportName);
    EXPECT_EQ(f.nargs, def.minArgs) << def.name;
    EXPECT_EQ(f.type, ampl::realValued) << def.name;
    EXPECT_NE(f.function, nullptr) << def.name;
  }
}

TEST_F(AmplCalls, EveryMethodGivesTheGamsExportsNumbersBitForBit) {
  for (const reference::StandardFunction& s : reference::standardFunctions()) {
    SCOPED_TRACE(std::string(methodDef(s.method).name) + " function " + std::to_string(s.number));
    const int dims = methodDef(s.method).dims;
    const AmplFunction f = functionOf(s.method);
    ASSERT_NE(f.function, nullptr);
    for (const Point& p : reference::randomPoints(store(), s.number, s.method, 100, 0.2,
                                                  static_cast<std::uint64_t>(31 + s.number))) {
      const ExportResult gams = gamsCall(s.method, p.x, p.y, s.number, 2);
      ASSERT_EQ(gams.status, 0) << gams.message;
      const AmplCall ampl = callAmpl(f, amplArgs(s.method, p.x, p.y, s.number), true);
      ASSERT_FALSE(ampl.refused) << ampl.errmsg;
      EXPECT_EQ(std::bit_cast<std::uint64_t>(ampl.value), std::bit_cast<std::uint64_t>(gams.value));
      EXPECT_EQ(bits(ampl.derivs), bits(expectedDerivs(dims, gams)));
      EXPECT_EQ(bits(ampl.hes), bits(expectedHes(dims, gams)));
      // A call whose arguments are all constant asks for the value alone.
      const AmplCall valueOnly = callAmpl(f, amplArgs(s.method, p.x, p.y, s.number), false);
      EXPECT_EQ(std::bit_cast<std::uint64_t>(valueOnly.value),
                std::bit_cast<std::uint64_t>(gams.value));
    }
  }
}

TEST_F(AmplCalls, TheHessianIsTheUpperTrianglePackedByColumns) {
  // Along the three arguments x, y and the function number: (x, x), (x, y), (y, y), then
  // the function number's column, all zero; a packing by rows would put d2/dy2 fourth.
  const double x = 0.4, y = 0.6;
  const AmplCall call = callAmpl(functionOf(Method::PCSXYS), {x, y, quadraticFunction}, true);
  ASSERT_FALSE(call.refused) << call.errmsg;
  constexpr double bound = 1e-9;
  EXPECT_NEAR(call.value, quadratic(x, y), bound);
  ASSERT_EQ(call.derivs.size(), 3u);
  EXPECT_NEAR(call.derivs[0], 2 + 3 * x - 0.5 * y, bound);
  EXPECT_NEAR(call.derivs[1], -1 - 0.5 * x + 4 * y, bound);
  EXPECT_EQ(call.derivs[2], 0.0);
  ASSERT_EQ(call.hes.size(), 6u);
  const double packedByColumns[6] = {3, -0.5, 4, 0, 0, 0};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(call.hes[k], packedByColumns[k], bound) << k;
  for (int k = 3; k < 6; ++k) EXPECT_EQ(call.hes[k], 0.0) << k;
}

// The calls that the GAMS exports refuse.
struct RefusedCall {
  const char* what;
  Method method;
  double x, y, ifun;
};
const double nan = std::numeric_limits<double>::quiet_NaN();
const RefusedCall refusedCalls[] = {
    {"no such function", Method::PCSX, 1, 0, absentFunction},
    {"a function number beyond any integer", Method::PCHX, 1, 0, 1e300},
    {"a two-dimensional function", Method::PCSX, 1, 0, 7},
    {"a one-dimensional function", Method::PCSXYG, 1, 1, 1},
    {"another method", Method::PCSXYG, 1, 1, 10},
    {"|x| > 1e12", Method::PCHX, 2e12, 0, 4},
    {"x is NaN", Method::PCSX, nan, 0, 1},
    {"|y| > 1e12", Method::PCHXYG, 1, -3e12, 10},
    {"y is NaN", Method::PCSXYG, 1, nan, 7},
    {"a point out of every node's reach", Method::PCSXYS, 500, 500, 13},
    {"a result that is not finite", Method::PCSX, 1e12, 0, overflowFunction},
};

TEST_F(AmplCalls, EveryRefusalSetsTheGamsTextAndLeavesTheOutputsAlone) {
  for (const RefusedCall& c : refusedCalls) {
    SCOPED_TRACE(c.what);
    const ExportResult gams = gamsCall(c.method, c.x, c.y, c.ifun, 2);
    ASSERT_TRUE(gams.reported);
    const AmplFunction f = functionOf(c.method);
    for (const bool derivatives : {true, false}) {
      const AmplCall call = callAmpl(f, amplArgs(c.method, c.x, c.y, c.ifun), derivatives);
      EXPECT_TRUE(call.refused);
      EXPECT_EQ(call.errmsg, gams.message);
      for (double d : call.derivs) EXPECT_EQ(d, amplSentinel);
      for (double h : call.hes) EXPECT_EQ(h, amplSentinel);
    }
  }
}

TEST_F(AmplCalls, AnotherArgumentCountIsRefusedWithTheGamsText) {
  for (int k = 1; k <= methodCount; ++k) {
    const MethodDef& def = methodDef(methodAt(k));
    SCOPED_TRACE(def.name);
    // The GAMS export called with one argument.
    CallbackRecorder recorder;
    const double args[3] = {1, 1, 1};
    double value = 0, grad[3] = {}, hess[9] = {};
    library().entry(k)(nullptr, 2, 1, args, &value, grad, hess, &CallbackRecorder::callback,
                       &recorder);
    ASSERT_EQ(recorder.calls.size(), 1u);
    const AmplFunction f = functionOf(def.method);
    for (const std::vector<double>& wrong : {std::vector<double>{1}, std::vector<double>{1, 1, 1, 1}}) {
      const AmplCall call = callAmpl(f, wrong, true);
      EXPECT_TRUE(call.refused);
      EXPECT_EQ(call.errmsg, recorder.calls[0].message);
    }
  }
}

TEST_F(AmplCalls, AnEmptyTableOfServicesRegistersNothingAndEndsNothing) {
  amplFuncadd()(nullptr);
  ampl::AmplExports empty{};
  amplFuncadd()(&empty);
  // The functions registered before still evaluate.
  EXPECT_FALSE(callAmpl(functionOf(Method::PCSX), {0.5, 1}, true).refused);
}

TEST_F(AmplCalls, RegisteringAgainReadsNothing) {
  const AmplCall before = callAmpl(functionOf(Method::PCHX), {3.25, 4}, true);
  ASSERT_FALSE(before.refused) << before.errmsg;
  const TempDir empty;
  setDataFolder(empty.str().c_str());
  const std::vector<AmplFunction> again = registerAmplFunctions();
  setDataFolder("");
  ASSERT_EQ(again.size(), static_cast<std::size_t>(methodCount));
  const AmplCall after = callAmpl(functionOf(Method::PCHX), {3.25, 4}, true);
  ASSERT_FALSE(after.refused) << after.errmsg;
  EXPECT_EQ(bits({after.value}), bits({before.value}));
  EXPECT_EQ(bits(after.hes), bits(before.hes));
}

TEST_F(AmplCalls, ThreadsAtOnceEachKeepTheirOwnRefusalText) {
  // Each thread refuses a function number of its own and evaluates in between; every text
  // it reads after its call is its own, whatever the others did meanwhile.
  constexpr int threadCount = 6;
  constexpr int rounds = 2000;
  const AmplFunction pcsx = functionOf(Method::PCSX);
  const AmplFunction pchxyg = functionOf(Method::PCHXYG);
  const AmplCall value = callAmpl(pchxyg, {2.5, 3.5, 10}, true);
  ASSERT_FALSE(value.refused);
  std::atomic<int> ready{0};
  std::atomic<int> wrongTexts{0}, wrongValues{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < threadCount; ++t) {
    threads.emplace_back([&, t] {
      const double n = absentFunction + t;
      const std::string own = gamsCall(Method::PCSX, 1, 0, n, 2).message;
      ready.fetch_add(1);
      while (ready.load() < threadCount) std::this_thread::yield();
      for (int r = 0; r < rounds; ++r) {
        ampl::ArgList al{};
        double ra[2] = {1, n};
        int at[2] = {0, 1};
        al.n = al.nr = 2;
        al.ra = ra;
        al.at = at;
        pcsx.function(&al);
        const AmplCall evaluated = callAmpl(pchxyg, {2.5, 3.5, 10}, true);
        if (al.Errmsg == nullptr || own != al.Errmsg) wrongTexts.fetch_add(1);
        if (bits(evaluated.hes) != bits(value.hes)) wrongValues.fetch_add(1);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrongTexts.load(), 0);
  EXPECT_EQ(wrongValues.load(), 0);
}

}  // namespace
}  // namespace vorn::test
