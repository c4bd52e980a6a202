// Method PCSXYS on a hand-filled function store: the checks and messages of the
// preparation, and the evaluation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "core/messages.h"
#include "methods/prepared_store.h"
#include "methods/registry.h"
#include "tests/reference/reference_data.h"
#include "tests/support/fatal_line.h"
#include "tests/support/stores.h"

namespace vorn {
namespace {

constexpr int fun = 5;

// Nodes with the values of a cubic that every nodal fit reproduces.
using Scattered = test::FunctionData;
Scattered randomScattered(int n, unsigned seed) { return reference::scatteredCubic(n, seed); }

std::string prepareFailure(const Scattered& s) {
  PreparedStore store;
  test::putFunction(store, {fun, s.x, s.y, s.f});
  return test::fatalLineOf([&] { preparePCSXYS(store, fun); });
}

TEST(MethodPcsxysPrepare, RefusesListsShorterThanTenOrThanTheXList) {
  const std::string tooFew = "[VORN] Minimum number of knots is 10 for XY-scattered data.";
  struct Case {
    std::size_t nx, ny, nf;
    std::string line;
  };
  const Case cases[] = {
      {9, 10, 10, tooFew},
      {10, 9, 10, tooFew},
      {10, 10, 9, tooFew},
      {10, 0, 10, tooFew},
      {12, 9, 12, tooFew},  // the minimum is checked first
      {12, 11, 12, "[VORN] XY-scattered function 5 has 12 X values but only 11 Y or F values."},
      {12, 12, 10, "[VORN] XY-scattered function 5 has 12 X values but only 10 Y or F values."},
  };
  const Scattered full = randomScattered(12, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.nx << " " << c.ny << " " << c.nf);
    Scattered s = full;
    s.x.resize(c.nx);
    s.y.resize(c.ny);
    s.f.resize(c.nf);
    EXPECT_EQ(prepareFailure(s), c.line);
  }
  // Longer Y or F lists are accepted: the set-up uses the first nx entries.
  Scattered longer = full;
  longer.x.resize(10);
  EXPECT_EQ(prepareFailure(longer), "");
}

TEST(MethodPcsxysPrepare, SetUpFailuresEndWithTheirReason) {
  const std::string prefix = "[VORN] Interpolation with scattered data failed during initialization. ";
  Scattered duplicate = randomScattered(20, 2);
  duplicate.x[13] = duplicate.x[4];
  duplicate.y[13] = duplicate.y[4];
  EXPECT_EQ(prepareFailure(duplicate), prefix + "Duplicate nodes were encountered.");

  Scattered line = randomScattered(20, 3);
  for (std::size_t k = 0; k < line.x.size(); ++k) line.y[k] = 0.25 - 0.5 * line.x[k];
  EXPECT_EQ(prepareFailure(line), prefix + "All nodes are collinear.");

  Scattered horizontal = randomScattered(20, 4);
  for (double& y : horizontal.y) y = 1.5;
  EXPECT_EQ(prepareFailure(horizontal), prefix + "All nodes are collinear.");
}

TEST(MethodPcsxysPrepare, NonFiniteFitsAtExtremeScalesAreRefused) {
  // Coordinates of order 1e-80: the weights 1/D overflow, the set-up's conditioning tests
  // are false for NaN pivots and it reports success; the preparation must not keep NaN
  // cubics that every evaluation would return.
  Scattered tiny = randomScattered(20, 6);
  for (double& x : tiny.x) x *= 1e-80;
  for (double& y : tiny.y) y *= 1e-80;
  EXPECT_EQ(prepareFailure(tiny),
            "[VORN] Interpolation with scattered data failed during initialization. "
            "The nodal fits overflow: rescale the coordinates or the values.");
  // The same nodes at an ordinary scale are accepted.
  EXPECT_EQ(prepareFailure(randomScattered(20, 6)), "");
}

// The reproduction of the cubic on 146 and 1024 nodes: tests/reproduces_test.cpp.
TEST(MethodPcsxys, CellGridSideAndEvaluationAtANode) {
  struct Case {
    int n, NR;
  };
  for (const Case c : {Case{10, 1}, Case{146, 6}, Case{147, 7}, Case{1024, 18}}) {
    SCOPED_TRACE(c.n);
    const Scattered s = randomScattered(c.n, 10 + c.n);
    PreparedStore store;
    test::putFunction(store, {fun, s.x, s.y, s.f});
    preparePCSXYS(store, fun);
    ASSERT_TRUE(preparedAs<PreparedPCSXYS>(store, fun));
    EXPECT_EQ(preparedAs<PreparedPCSXYS>(store, fun)->shepard->NR, c.NR);

    EvalResult out;
    // At a node, the node's value.
    evaluate(std::get<PreparedPCSXYS>(store.prepared[fun]), s.x[3], s.y[3], out);
    EXPECT_EQ(out.value, s.f[3]);
  }
}

TEST(MethodPcsxys, EvaluationOutsideEveryRadiusIsAFailureOfThePoint) {
  PreparedStore store;
  const Scattered s = randomScattered(40, 5);
  test::putFunction(store, {fun, s.x, s.y, s.f});
  preparePCSXYS(store, fun);
  EvalResult out;
  for (const std::pair<double, double>& point : {std::pair{5.0, 0.5}, std::pair{0.5, -1e12}}) {
    evaluate(std::get<PreparedPCSXYS>(store.prepared[fun]), point.first, point.second, out);
    ASSERT_NE(out.failure, nullptr);
    EXPECT_STREQ(out.failure, "is outside the reach of every node");
  }
  // A point within reach clears it.
  evaluate(std::get<PreparedPCSXYS>(store.prepared[fun]), s.x[3], s.y[3], out);
  EXPECT_EQ(out.failure, nullptr);
  EXPECT_EQ(out.value, s.f[3]);
}

}  // namespace
}  // namespace vorn
