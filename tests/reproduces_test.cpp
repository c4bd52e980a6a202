// Every method interpolates its data and reproduces the polynomials it should, through the
// exports of the built library as the host loads it: one table of (method's kind line, data,
// exact polynomial with its derivatives, points and bounds). At every knot or node the value
// is the stored one (equal as a number: a stored -0 may come back as 0; a value other than
// zero comes back bit for bit), and a surface's Hessian is exactly symmetric everywhere.
//
// The bounds, for an output e of the exact polynomial at a point:
// - absolute: r;
// - of each output: r (1 + |e|);
// - of the surface: with M the largest magnitude of the polynomial at the points compared
//   and hx, hy the smallest knot spacings along X and Y, r M on the value, r M / hx on
//   d/dx, r M / (hx hy) on d2/dxdy, and so on.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/reference/loaded_data.h"
#include "tests/reference/reference_data.h"
#include "tests/support/boundary.h"

namespace vorn::test {
namespace {

using reference::Point;

// The seven outputs: value, d/dx, d/dy, d2/dx2, d2/dxdy, d2/dydx, d2/dy2; a curve has
// the first, second and fourth.
using Outputs = std::array<double, 7>;
constexpr int curveOutputs[] = {0, 1, 3};
constexpr int surfaceOutputs[] = {0, 1, 2, 3, 4, 5, 6};
// The derivative order of each output, which picks its bound.
constexpr int orderOf[7] = {0, 1, 1, 2, 2, 2, 2};

enum class Rule { absolute, ofEachOutput, ofTheSurface };

// The factor r of each derivative order: value, first, second.
struct Bound {
  Rule rule;
  double r[3];
};

using PointsOf = std::vector<Point> (*)(const PreparedStore& store, int n,
                                        const FunctionData& data);

// Points of a function and the bound there.
struct Check {
  PointsOf points;
  Bound bound;
};

using Polynomial = std::function<Outputs(double x, double y)>;

struct Row {
  std::string what;
  int kindLine;
  FunctionData data;
  Polynomial exact;  // empty: the data are no polynomial
  std::vector<Check> checks;
};

// Data -------------------------------------------------------------------------------

std::vector<double> sampled(const std::vector<double>& x, double (*f)(double)) {
  std::vector<double> values;
  for (double t : x) values.push_back(f(t));
  return values;
}

Outputs parabola(double x, double) { return {x * x, 2 * x, 0, 2, 0, 0, 0}; }
FunctionData parabolaWithTwoValuesTooMany() {
  FunctionData f{0, {0, 1, 2, 4, 7}, {}, {}};
  f.f = sampled(f.x, [](double x) { return x * x; });
  f.f.insert(f.f.end(), {1e6, -1e6});  // beyond the knots: ignored
  return f;
}

FunctionData unevenCurve() { return {0, {-3, -1, 0.2, 0.5, 4}, {}, {2, -7, 0.1, 3, 3}}; }

Outputs fallingLine(double x, double) { return {4 - 0.5 * x, -0.5, 0, 0, 0, 0, 0}; }
FunctionData fallingLineData() {
  FunctionData f{0, {-2, -1.5, 0, 0.25, 3, 7}, {}, {}};
  f.f = sampled(f.x, [](double x) { return 4 - 0.5 * x; });
  return f;
}

Outputs product(double x, double y) { return {x * y, y, x, 0, 1, 1, 0}; }
FunctionData productData() {
  FunctionData f{0, {0, 1, 2.5, 4}, {-1, 0, 2, 3, 5}, {}};
  f.f = gridValues(f.x, f.y, [](double x, double y) { return x * y; });
  return f;
}

// a + b x + c y + d x y, strictly monotone along the axes its kind lines ask: no bound of
// the set-ups binds on it (every bound on its derivatives at a node comes from the knot
// step towards the line where its slope vanishes, which lies beyond the grid and so
// farther away than that step), so the derivatives at the nodes are the exact ones,
// FX = b + d y, FY = c + d x and FXY = d, and the bicubic cells are the bilinear function
// itself, inside the grid and beyond: to within 1e-14 inside, and 1e-13 beyond, where the
// cubic terms that cancel to the bilinear function grow with the distance from the grid.
struct Bilinear {
  const char* what;
  double a, b, c, d;
  std::vector<double> x, y;
  std::vector<int> kindLines;
};
const Bilinear bilinears[] = {
    {"x y over x = 1..5, y = 10..40", 0, 0, 0, 1, {1, 2, 3, 4, 5}, {10, 20, 30, 40}, {4, 5}},
    {"rising along X, falling along Y",
     3,
     2,
     -1.5,
     0.25,
     {0, 0.3, 1.7, 2, 3.5},
     {-4, -1, 0.5, 5, 5.2, 9},
     {4, 5}},
    {"falling along X, rising along Y, steps a thousand times longer along Y",
     1e4,
     -7,
     0.02,
     -1e-4,
     {10, 11.5, 12, 15, 19},
     {0, 2000, 2500, 6000, 11000},
     {4, 5}},
    {"slope along Y vanishing just before the first X knot",
     0,
     1,
     0.02,
     2,
     {0, 3, 3.5, 8},
     {0, 0.1, 4, 4.2},
     {4, 5}},
    {"monotone along X only: along Y falling at small x, rising at large x",
     0,
     0.5,
     -2,
     1,
     {0, 1, 2.5, 3, 5},
     {0, 0.5, 2, 3},
     {5}},
    {"monotone along Y only: along X falling at small y, rising at large y",
     1,
     -1,
     1,
     0.5,
     {0, 0.2, 1, 4},
     {0, 1, 3, 3.5, 6},
     {5}},
};

Polynomial bilinear(const Bilinear& c) {
  return [a = c.a, b = c.b, cy = c.c, d = c.d](double x, double y) {
    return Outputs{a + b * x + cy * y + d * x * y, b + d * y, cy + d * x, 0, d, d, 0};
  };
}

// reference::cubic, which every nodal fit reproduces, with its derivatives.
Outputs cubic(double x, double y) {
  return {reference::cubic(x, y),
          1 + 2 * x * y - 0.5 * y * y,
          -2 + x * x - x * y + 3 * y * y,
          2 * y,
          2 * x - y,
          2 * x - y,
          -x + 6 * y};
}

// Points ------------------------------------------------------------------------------

// The knots of a curve, the nodes of a grid in grid order, or the scattered nodes: where
// the stored values are entries 1, 2, ... of the function's value list.
std::vector<Point> nodesOf(const FunctionData& f, bool grid) {
  std::vector<Point> nodes;
  if (grid) {
    for (double x : f.x)
      for (double y : f.y) nodes.push_back({x, y});
  } else {
    for (std::size_t k = 0; k < f.x.size(); ++k)
      nodes.push_back({f.x[k], f.y.empty() ? 0 : f.y[k]});
  }
  return nodes;
}

std::vector<Point> parabolaPoints(const PreparedStore&, int, const FunctionData&) {
  std::vector<Point> points;
  for (double x : {-4.0, 0.0, 0.3, 2.0, 3.0, 6.5, 7.0, 12.0}) points.push_back({x, 0});
  return points;
}

std::vector<Point> linePoints(const PreparedStore&, int, const FunctionData&) {
  std::vector<Point> points;
  for (double t = -4; t <= 9; t += 0.37) points.push_back({t, 0});
  return points;
}

std::vector<Point> productPoints(const PreparedStore&, int, const FunctionData&) {
  return {{7.0, -3.0}, {0.5, 4.0}, {-2.0, 9.0}};
}

// Random points over the grid, and every node and the middle of every cell.
std::vector<Point> overTheGrid(const PreparedStore& store, int n, const FunctionData& f) {
  return reference::pchxygPointsOver(store, n, f, 0.0);
}

// Random points outside the grid, by up to one end cell.
std::vector<Point> beyondTheGrid(const PreparedStore& store, int n, const FunctionData& f) {
  return reference::pchxygPointsOver(store, n, f, 1.0);
}

// Random points well inside the unit square, where undamped cubic fits reach.
template <int seed>
std::vector<Point> insideTheSquare(const PreparedStore&, int, const FunctionData&) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(0.1, 0.9);
  std::vector<Point> points;
  for (int t = 0; t < 50; ++t) {
    const double x = u(gen), y = u(gen);
    points.push_back({x, y});
  }
  return points;
}

// The table ----------------------------------------------------------------------------

const Check bilinearInside{overTheGrid, {Rule::ofTheSurface, {1e-14, 1e-14, 1e-14}}};
const Check bilinearBeyond{beyondTheGrid, {Rule::ofTheSurface, {1e-13, 1e-13, 1e-13}}};

const std::vector<Row>& rows() {
  static const std::vector<Row> table = [] {
    std::vector<Row> t{
        {"PCSX: a parabola, two values too many", 1, parabolaWithTwoValuesTooMany(), parabola,
         {{parabolaPoints, {Rule::ofEachOutput, {1e-12, 5e-13, 3e-13}}}}},
        {"PCSX: uneven data", 1, unevenCurve(), nullptr, {}},
        {"PCHX: a falling line", 3, fallingLineData(), fallingLine,
         {{linePoints, {Rule::absolute, {1e-13, 1e-13, 1e-12}}}}},
        {"PCSXYG: x y", 2, productData(), product,
         {{productPoints, {Rule::ofEachOutput, {3e-13, 3e-13, 3e-13}}}}},
        {"PCSXYG: random values on an uneven grid", 2, reference::irregularGrid(), nullptr, {}},
        {"PCSXYS: a cubic on 146 nodes", 1, reference::scatteredCubic(146, 10 + 146), cubic,
         {{insideTheSquare<146>, {Rule::absolute, {1e-10, 1e-9, 1e-8}}}}},
        {"PCSXYS: a cubic on 1024 nodes",
         1,
         reference::scatteredCubic(1024, 10 + 1024),
         cubic,
         {{insideTheSquare<1024>, {Rule::absolute, {1e-10, 1e-9, 1e-8}}}}},
    };
    for (const Bilinear& c : bilinears) {
      const Polynomial f = bilinear(c);
      const FunctionData data{0, c.x, c.y,
                              gridValues(c.x, c.y, [&](double x, double y) { return f(x, y)[0]; })};
      for (int kindLine : c.kindLines)
        t.push_back({std::string("PCHXYG: ") + c.what,
                     kindLine,
                     data,
                     f,
                     {bilinearInside, bilinearBeyond}});
    }
    return t;
  }();
  return table;
}

// The bounds ---------------------------------------------------------------------------

// The bound of each output at each of `points`, in the rule of `bound`.
std::vector<Outputs> boundsAt(const Row& row, const FunctionData& f,
                              const std::vector<Point>& points, const Bound& bound) {
  std::vector<Outputs> bounds;
  double M = 0;
  for (const Point& p : points) M = std::max(M, std::fabs(row.exact(p.x, p.y)[0]));
  const double hx = reference::smallestSpacing(f.x);
  const double hy = f.y.empty() ? 1 : reference::smallestSpacing(f.y);
  const Outputs surfaceScale{
      M, M / hx, M / hy, M / (hx * hx), M / (hx * hy), M / (hx * hy), M / (hy * hy)};
  for (const Point& p : points) {
    const Outputs e = row.exact(p.x, p.y);
    Outputs b{};
    for (int o = 0; o < 7; ++o) {
      const double r = bound.r[orderOf[o]];
      b[o] = bound.rule == Rule::absolute       ? r
             : bound.rule == Rule::ofEachOutput ? r * (1 + std::fabs(e[o]))
                                                : r * surfaceScale[o];
    }
    bounds.push_back(b);
  }
  return bounds;
}

// The data of every row, as functions 1, 2, ... of one data set.
struct Fixture {
  reference::DataSet set;
  Fixture() {
    for (const Row& row : rows()) {
      FunctionData f = row.data;
      f.number = static_cast<int>(set.functions().size()) + 1;
      set.add(f, row.kindLine);
    }
  }
};

Outputs evaluated(Method method, int n, const Point& p) {
  EvalResult r;
  EXPECT_EQ(reference::evalExport(library(), method, n, p.x, p.y, 2, r), 0);
  return reference::outputsOf(r);
}

TEST(Reproduces, EveryMethodInterpolatesItsDataAndReproducesThePolynomialsItShould) {
  const Fixture fixture;
  const reference::LoadedData data(library(), fixture.set);
  for (std::size_t i = 0; i < rows().size(); ++i) {
    const Row& row = rows()[i];
    const FunctionData& f = fixture.set.functions()[i];
    const Method method = fixture.set.method(i);
    const bool surface = method != Method::PCSX && method != Method::PCHX;
    const bool grid = method == Method::PCSXYG || method == Method::PCHXYG;
    SCOPED_TRACE(std::string(row.what) + ", kind line " + std::to_string(row.kindLine));

    const std::vector<Point> nodes = nodesOf(f, grid);
    const TvalueList& stored = *data.store().fValues[f.number];
    for (std::size_t k = 0; k < nodes.size(); ++k) {
      const Outputs out = evaluated(method, f.number, nodes[k]);
      const double value = stored.values[k + 1];
      EXPECT_EQ(out[0], value) << "at (" << nodes[k].x << ", " << nodes[k].y << "): " << out[0]
                               << " for " << value;
      if (surface) {
        EXPECT_EQ(out[4], out[5]) << "at (" << nodes[k].x << ", " << nodes[k].y << ")";
      }
    }

    for (const Check& check : row.checks) {
      const std::vector<Point> points = check.points(data.store(), f.number, f);
      const std::vector<Outputs> bounds = boundsAt(row, f, points, check.bound);
      for (std::size_t k = 0; k < points.size(); ++k) {
        const Point& p = points[k];
        const Outputs out = evaluated(method, f.number, p), exact = row.exact(p.x, p.y);
        const auto expectNear = [&](int o) {
          EXPECT_NEAR(out[o], exact[o], bounds[k][o])
              << "output " << o << " at (" << p.x << ", " << p.y << ")";
        };
        if (surface) {
          for (int o : surfaceOutputs) expectNear(o);
          EXPECT_EQ(out[4], out[5]) << "at (" << p.x << ", " << p.y << ")";
        } else {
          for (int o : curveOutputs) expectNear(o);
        }
      }
    }
  }
}

}  // namespace
}  // namespace vorn::test
