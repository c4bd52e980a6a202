// The PCSX and PCSXYG methods on a function store filled by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/messages.h"
#include "methods/prepared_store.h"
#include "methods/registry.h"
#include "numerics/cspline.h"
#include "store/function_store.h"
#include "tests/reference/reference_cspline.h"
#include "tests/reference/reference_data.h"
#include "tests/support/fatal_line.h"
#include "tests/support/stores.h"

namespace vorn {
namespace {

using reference::SplineGridEval;

std::vector<double> ascending(int count) {
  std::vector<double> knots;
  for (int i = 0; i < count; ++i) knots.push_back(i * 1.5 - 2);
  return knots;
}

// Reverses the same knots: descending(3) is 1, -0.5, -2, out of order from the first pair on.
std::vector<double> descending(int count) {
  std::vector<double> knots = ascending(count);
  return {knots.rbegin(), knots.rend()};
}

// PCSX -------------------------------------------------------------------------------

constexpr int fun1 = 5;

// The evaluation of the parabola, and of data at their knots: tests/reproduces_test.cpp.
TEST(MethodSplinePCSX, AParabolaGivesTheSecondDerivativeTwoAtEveryKnot) {
  PreparedStore store;
  // Two values too many.
  test::putFunction(store, {fun1, {0, 1, 2, 4, 7}, {}, {0, 1, 4, 16, 49, 1e6, -1e6}});
  preparePCSX(store, fun1);

  const PreparedPCSX* prepared = preparedAs<PreparedPCSX>(store, fun1);
  ASSERT_TRUE(prepared);
  // Every half, 1..8, about its own knot.
  const CubicPieces& pieces = *prepared->pieces;
  for (int j = 1; j <= 8; ++j) EXPECT_NEAR(knotCurvature(pieces.half[j]), 2.0, 1e-14) << j;
}

// One input and its expected fatal line. The field values is a count, not data, and an empty line
// means that the preparation must succeed.
struct Refusal1D {
  std::vector<double> knots;
  int values;
  const char* line;
};

TEST(MethodSplinePCSX, RefusesUnusableData) {
  const Refusal1D cases[] = {
      {{0, 1, 1, 2},
       4,
       "[VORN] X-knots are not stricly ascending for function 5 at X=  1.00000000000000E+0000"},
      // The order check comes before the knot count.
      {{1, 0},
       2,
       "[VORN] X-knots are not stricly ascending for function 5 at X=  1.00000000000000E+0000"},
      {{0, 1}, 2, "[VORN] Cubic spline needs at least 3 knots for function 5."},
      {{0}, 1, "[VORN] Cubic spline needs at least 3 knots for function 5."},
      {{}, 3, "[VORN] Cubic spline needs at least 3 knots for function 5."},
      {{0, 1, 2, 3}, 3, "[VORN] Cubic spline needs 4 values for function 5, found 3."},
      {{0, 1, 2}, 3, ""},
  };
  for (const Refusal1D& c : cases) {
    PreparedStore store;
    test::putFunction(store, {fun1, c.knots, {}, std::vector<double>(c.values, 1.0)});
    EXPECT_EQ(test::fatalLineOf([&] { preparePCSX(store, fun1); }), c.line)
        << c.knots.size() << " knots";
  }
}

// PCSXYG -----------------------------------------------------------------------------

constexpr int fun2 = 9;

struct GridFunction {
  std::vector<double> x;
  std::vector<double> y;
  std::vector<double> values;  // grid order: Y fastest
};

// X runs in the outer loop, which yields the grid order. With 5 Y knots, the value at zero-based i
// = 2, j = 2 has index 2 * 5 + 2 = 12.
template <typename F>
GridFunction sampled(std::vector<double> x, std::vector<double> y, F f) {
  // The arguments are moved from here, so the loops below must read g.x and g.y instead of x and
  // y.
  GridFunction g{std::move(x), std::move(y), {}};
  for (double xi : g.x)
    for (double yj : g.y) g.values.push_back(f(xi, yj));
  return g;
}

void store2D(PreparedStore& store, const GridFunction& g) {
  test::putFunction(store, {fun2, g.x, g.y, g.values});
}

TEST(MethodSplinePCSXYG, StoresRowSecondDerivativesInGridOrder) {
  // Along Y the rows of x * y^2 have the second derivative 2 x.
  const GridFunction g =
      sampled({0, 1, 2.5, 4}, {-1, 0, 2, 3, 5}, [](double x, double y) { return x * y * y; });
  PreparedStore store;
  store2D(store, g);
  preparePCSXYG(store, fun2);
  ASSERT_TRUE(preparedAs<PreparedPCSXYG>(store, fun2));
  // Each cell holds them at its corners, times hy^2 / 6 (numerics/bicubic_cells.h).
  const SplineCells& cells = *preparedAs<PreparedPCSXYG>(store, fun2)->cells;
  for (int i = 1; i < 4; ++i) {
    for (int j = 1; j < 5; ++j) {
      const double hy = g.y[j] - g.y[j - 1];
      for (int a = 0; a <= 1; ++a)
        for (int b = 0; b <= 1; ++b)
          EXPECT_NEAR(cells.cell[BicubicCells::index(i, j)].Q[2 + b][a],
                      2 * g.x[i + a - 1] * (hy / 6) * hy, 1e-12)
              << i << j << a << b;
    }
  }
}

GridFunction irregular() {
  const test::FunctionData f = reference::irregularGrid();
  return {f.x, f.y, f.f};
}

TEST(MethodSplinePCSXYG, MatchesTheGridEngineOnItsOwnTables) {
  // The evaluation works on the cells prepared from the store's grid-order lists; the
  // engine, given the same data in its 32-wide tables, yields the same numbers up to the
  // last bits.
  GridFunction g = irregular();
  g.values.push_back(1e9);  // a value beyond the grid is ignored
  PreparedStore store;
  store2D(store, g);
  preparePCSXYG(store, fun2);

  const int m = static_cast<int>(g.x.size());
  const int n = static_cast<int>(g.y.size());
  std::vector<double> x1(g.x), x2(g.y);
  x1.insert(x1.begin(), 0.0);
  x2.insert(x2.begin(), 0.0);
  std::vector<double> table(splineGridWidth * splineGridWidth, std::nan(""));
  std::vector<double> second(table);
  for (int j = 1; j <= m; ++j)
    for (int k = 1; k <= n; ++k)
      table[(j - 1) * splineGridWidth + (k - 1)] = g.values[(j - 1) * n + (k - 1)];
  SplineGridSetup(x1.data(), x2.data(), table.data(), m, n, second.data());

  for (const auto& [x, y] : {std::pair{-2.0, 0.05}, std::pair{0.3, 3.3}, std::pair{7.0, -1.0}}) {
    EvalResult out;
    evaluate(std::get<PreparedPCSXYG>(store.prepared[fun2]), x, y, out);
    double value = 0;
    double gradient[3] = {};
    double hessian[5] = {};
    int IERR = 99;
    SplineGridEval(x1.data(), x2.data(), table.data(), second.data(), m, n, x, y, value, gradient,
                   hessian, IERR);
    EXPECT_EQ(IERR, 0);
    const auto near = [](double a, double b) {
      return std::fabs(a - b) <= 1e-12 * (1 + std::fabs(b));
    };
    EXPECT_PRED2(near, out.value, value);
    EXPECT_PRED2(near, out.grad[0], gradient[1]);
    EXPECT_PRED2(near, out.grad[1], gradient[2]);
    for (int k = 0; k < 4; ++k) EXPECT_PRED2(near, out.hess[k], hessian[k + 1]) << k;
  }
}

// The two-axis counterpart of Refusal1D: values is again a count, and an empty line stands for
// success.
struct Refusal2D {
  std::vector<double> x;
  std::vector<double> y;
  int values;
  const char* line;
};

TEST(MethodSplinePCSXYG, RefusesUnusableData) {
  const char* gridSize = "[VORN] Maximum number of knots is 32 along X- and 32 along Y-axes.";
  const char* fewKnots =
      "[VORN] Cubic spline needs at least 3 knots along each axis for function 9.";
  const Refusal2D cases[] = {
      // The grid size comes first, even with both axes out of order.
      {descending(33), descending(3), 99, gridSize},
      {descending(3), descending(33), 99, gridSize},
      // Then the X knots, then the Y knots.
      {{0, 2, 1},
       {0, 0, 1},
       9,
       "[VORN] X-knots are not stricly ascending for function 9 at X=  2.00000000000000E+0000"},
      {{0, 1, 2},
       {0, 1, 1},
       9,
       "[VORN] Y-knots are not stricly ascending for function 9 at Y=  1.00000000000000E+0000"},
      {{1, 0},
       {0, 1},
       4,
       "[VORN] X-knots are not stricly ascending for function 9 at X=  1.00000000000000E+0000"},
      // Then the knot counts.
      {{0, 1}, {0, 1, 2}, 6, fewKnots},
      {{0, 1, 2}, {0, 1}, 6, fewKnots},
      {{}, {0, 1, 2}, 3, fewKnots},
      // Then the values.
      {{0, 1, 2},
       {0, 1, 2, 3},
       11,
       "[VORN] Cubic spline needs 12 values for the 3 by 4 grid of function 9, found 11."},
      {ascending(32), ascending(32), 1024, ""},
  };
  for (const Refusal2D& c : cases) {
    PreparedStore store;
    test::putFunction(store, {fun2, c.x, c.y, std::vector<double>(c.values, 1.0)});
    EXPECT_EQ(test::fatalLineOf([&] { preparePCSXYG(store, fun2); }), c.line)
        << c.x.size() << " x " << c.y.size();
  }
}

}  // namespace
}  // namespace vorn
