// The cubic splines through the exports keep their accuracy near both knots of a piece:
// at every point of a piece the value agrees with the spline's two-sided formula
//   a y0 + b y1 - a b (h^2 / 6) ((1 + a) M0 + (1 + b) M1),
// a = (x1 - x) / h and b = 1 - a, evaluated exactly in rational arithmetic on the stored
// second derivatives, to within 1e-13 times the size of the formula's terms
//   s = |a y0| + |b y1| + a b (h^2 / 6) ((1 + a) |M0| + (1 + b) |M1|),
// which near a knot is the size of the value there; the first and second derivatives to
// within 1e-13 times the sizes of theirs. The gridded spline is the tensor product of the
// one-dimensional form, with the same bound on the sizes of the product's terms.
#include <gtest/gtest.h>

#include <array>
#include <boost/multiprecision/cpp_int.hpp>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "numerics/cspline.h"
#include "tests/reference/loaded_data.h"
#include "tests/reference/reference_data.h"
#include "tests/support/boundary.h"
#include "tests/reference/reference_setup_results.h"

namespace vorn::test {
namespace {

using Rational = boost::multiprecision::cpp_rational;

constexpr double bound = 1e-13;

// The weights of the values y0, y1 and the second derivatives M0, M1 at the two knots of
// the piece [x0, x1] at x, exactly, for the value (order 0), the first (1) and the second
// derivative (2); and the sizes of the terms they make, per unit of each datum's magnitude.
struct Weights {
  std::array<Rational, 4> w[3];
  std::array<Rational, 4> size[3];
};

Weights exactWeights(double x0, double x1, double x) {
  const Rational h = Rational(x1) - Rational(x0);
  const Rational a = (Rational(x1) - Rational(x)) / h;
  const Rational b = 1 - a;
  const Rational q = h * h / 6;
  const Rational r = h / 6;
  Weights e;
  e.w[0] = {a, b, -a * b * (1 + a) * q, -a * b * (1 + b) * q};
  e.w[1] = {-1 / h, 1 / h, -(3 * a * a - 1) * r, (3 * b * b - 1) * r};
  e.w[2] = {0, 0, a, b};
  // Inside the piece a and b lie in [0, 1]; 3 a^2 and 1 are the two parts of 3 a^2 - 1.
  e.size[0] = {a, b, a * b * (1 + a) * q, a * b * (1 + b) * q};
  e.size[1] = {1 / h, 1 / h, (1 + 3 * a * a) * r, (1 + 3 * b * b) * r};
  e.size[2] = e.w[2];
  return e;
}

Rational magnitude(const Rational& v) { return v < 0 ? Rational(-v) : v; }

// The piece [X(k), X(k+1)] of x that the spline evaluates: the last k < n with X(k) <= x.
int pieceOf(const std::vector<double>& X, double x) {
  int k = 0;
  while (k + 2 < static_cast<int>(X.size()) && X[k + 1] <= x) ++k;
  return k;
}

// An exact result and the size of its terms.
struct Exact {
  Rational value;
  Rational size;
};

::testing::AssertionResult agrees(const char* what, double actual, const Exact& exact) {
  const double error = static_cast<double>(magnitude(Rational(actual) - exact.value));
  const double allowed = bound * static_cast<double>(exact.size);
  if (error <= allowed) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << what << ": export " << actual << ", exact " << static_cast<double>(exact.value)
         << ", error " << error << " above " << allowed;
}

// Points of the pieces of the knots X at 2^-p of each piece's width from either end, for
// each p of `powers` (rounded to doubles).
std::vector<double> nearBothEnds(const std::vector<double>& X, const std::vector<int>& powers) {
  std::vector<double> points;
  for (std::size_t k = 0; k + 1 < X.size(); ++k) {
    const double h = X[k + 1] - X[k];
    for (int p : powers) {
      points.push_back(X[k] + std::ldexp(h, -p));
      points.push_back(X[k + 1] - std::ldexp(h, -p));
    }
  }
  return points;
}

std::vector<int> allPowers() {
  std::vector<int> powers;
  for (int p = 1; p <= 40; ++p) powers.push_back(p);
  return powers;
}

// One-dimensional --------------------------------------------------------------------

struct Curve {
  std::vector<double> x, y;
};

// Values of magnitudes 1e-8 to 1e8 and both signs on knots whose spacings span six
// decades (1e-3 to 1e3), from a fixed seed; the first case is the repro of the fault.
std::vector<Curve> wildCurves() {
  std::vector<Curve> curves{{{0, 1, 2, 3}, {1e8, 1, 2, 3}}};
  std::mt19937_64 rng(13);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int c = 0; c < 24; ++c) {
    Curve curve;
    curve.x.push_back(c % 3 == 0 ? 0.0 : std::pow(10.0, 6 * unit(rng) - 3) * (c % 2 ? 1 : -1));
    for (int i = 0; i < 6; ++i) {
      if (i > 0) curve.x.push_back(curve.x.back() + std::pow(10.0, 6 * unit(rng) - 3));
      curve.y.push_back(std::pow(10.0, 16 * unit(rng) - 8) * (unit(rng) < 0.5 ? -1 : 1));
    }
    curves.push_back(curve);
  }
  return curves;
}

// The spline of the curve c with second derivatives M (from 1, as the set-up gives them
// for its function) at x, exactly: value, first and second derivative.
std::array<Exact, 3> exactCurve(const std::vector<double>& M, const Curve& c, double x) {
  const int k = pieceOf(c.x, x);
  const Weights e = exactWeights(c.x[k], c.x[k + 1], x);
  const Rational data[4] = {Rational(c.y[k]), Rational(c.y[k + 1]), Rational(M[k + 1]),
                            Rational(M[k + 2])};
  std::array<Exact, 3> out;
  for (int order = 0; order < 3; ++order) {
    for (int r = 0; r < 4; ++r) out[order].value += e.w[order][r] * data[r];
    // The values enter the first derivative as their difference, whose size is its own.
    const int first = order == 1 ? 2 : 0;
    if (order == 1) out[1].size = magnitude(e.w[1][0] * data[0] + e.w[1][1] * data[1]);
    for (int r = first; r < 4; ++r) out[order].size += e.size[order][r] * magnitude(data[r]);
  }
  return out;
}

TEST(SplineAccuracy, CurveNearTheRightKnotOfAPieceWithALargeLeftValue) {
  reference::DataSet set;
  set.add({1, {0, 1, 2, 3}, {}, {1e8, 1, 2, 3}}, 1);
  const reference::LoadedData data(library(), set);
  const double x = 1 - 0x1p-30;
  EvalResult out;
  ASSERT_EQ(reference::evalExport(library(), Method::PCSX, 1, x, 0, 2, out), 0);
  EXPECT_NEAR(out.value, 1.034924595670968, 1e-15);
  const std::array<Exact, 3> exact = exactCurve(reference::splineSecondDerivatives(data.store(), 1),
                                                {{0, 1, 2, 3}, {1e8, 1, 2, 3}}, x);
  EXPECT_TRUE(agrees("value", out.value, exact[0]));
}

TEST(SplineAccuracy, CurvesOfWildScalesNearBothKnotsOfEveryPiece) {
  const std::vector<Curve> curves = wildCurves();
  reference::DataSet set;
  for (std::size_t c = 0; c < curves.size(); ++c)
    set.add({static_cast<int>(c + 1), curves[c].x, {}, curves[c].y}, 1);
  const reference::LoadedData data(library(), set);
  for (std::size_t c = 0; c < curves.size(); ++c) {
    const int n = static_cast<int>(c + 1);
    const std::vector<double> M = reference::splineSecondDerivatives(data.store(), n);
    int failures = 0;
    for (double x : nearBothEnds(curves[c].x, allPowers())) {
      EvalResult out;
      ASSERT_EQ(reference::evalExport(library(), Method::PCSX, n, x, 0, 2, out), 0);
      const std::array<Exact, 3> exact = exactCurve(M, curves[c], x);
      ::testing::AssertionResult ok = agrees("value", out.value, exact[0]);
      if (ok) ok = agrees("d/dx", out.grad[0], exact[1]);
      if (ok) ok = agrees("d2/dx2", out.hess[0], exact[2]);
      EXPECT_TRUE(ok) << "function " << n << " at x = " << x;
      if (!ok && ++failures >= 3) break;
    }
  }
}

// Gridded ----------------------------------------------------------------------------

struct Grid {
  std::vector<double> x, y, f;  // f in grid order, Y fastest
};

std::vector<Grid> wildGrids() {
  std::mt19937_64 rng(31);
  std::uniform_real_distribution<double> unit(0, 1);
  const auto knots = [&](int count, double origin) {
    std::vector<double> k{origin};
    for (int i = 1; i < count; ++i) k.push_back(k.back() + std::pow(10.0, 6 * unit(rng) - 3));
    return k;
  };
  std::vector<Grid> grids;
  for (int g = 0; g < 4; ++g) {
    Grid grid{knots(4 + g % 2, g % 2 ? 0.0 : -7.5), knots(5 - g % 2, g % 3 ? 1.0 : 0.0), {}};
    grid.f = gridValues(grid.x, grid.y, [&](double, double) {
      return std::pow(10.0, 16 * unit(rng) - 8) * (unit(rng) < 0.5 ? -1 : 1);
    });
    grids.push_back(grid);
  }
  return grids;
}

// The second derivatives along X of the splines through the columns of the nx x ny table
// T (grid order), as the coldstart fits them.
std::vector<double> alongX(const std::vector<double>& X, const double* T, int ny) {
  const int nx = static_cast<int>(X.size());
  std::vector<double> out(static_cast<std::size_t>(nx * ny));
  for (int j = 0; j < ny; ++j) {
    double column[splineGridWidth + 1] = {}, M[splineGridWidth + 1] = {};
    for (int i = 0; i < nx; ++i) column[i + 1] = T[i * ny + j];
    SplineSetup(X.data() - 1, column, nx, splineParabolicEnd, splineParabolicEnd, M);
    for (int i = 0; i < nx; ++i) out[static_cast<std::size_t>(i * ny + j)] = M[i + 1];
  }
  return out;
}

// The corner data of cell (i, j) (from 0) of the gridded spline of function n, exactly
// as prepared: Q[r][s] with r over the values and the second derivatives along X at the
// two X ends, s likewise along Y.
struct Corners {
  Rational Q[4][4];
  Rational size[4][4];  // magnitudes
};

// The second derivatives of the gridded spline of function n, the grid g, at its nodes in
// grid order from 0: along Y (My), along X (Mx) and both (Mxy).
struct NodeSecondDerivatives {
  std::vector<double> My, Mx, Mxy;
};
NodeSecondDerivatives nodeSecondDerivatives(const PreparedStore& store, int n, const Grid& g) {
  const int ny = static_cast<int>(g.y.size());
  const std::vector<double> rowM = reference::rowSecondDerivatives(store, n);  // from 1
  std::vector<double> My(rowM.begin() + 1, rowM.end());
  std::vector<double> Mx = alongX(g.x, g.f.data(), ny);
  std::vector<double> Mxy = alongX(g.x, My.data(), ny);
  return {std::move(My), std::move(Mx), std::move(Mxy)};
}

Corners exactCorners(const NodeSecondDerivatives& m, const Grid& g, int i, int j) {
  const int ny = static_cast<int>(g.y.size());
  Corners c;
  for (int a = 0; a <= 1; ++a) {
    for (int b = 0; b <= 1; ++b) {
      const std::size_t node = static_cast<std::size_t>((i + a) * ny + j + b);
      c.Q[a][b] = Rational(g.f[node]);
      c.Q[a][2 + b] = Rational(m.My[node]);
      c.Q[2 + a][b] = Rational(m.Mx[node]);
      c.Q[2 + a][2 + b] = Rational(m.Mxy[node]);
    }
  }
  for (int r = 0; r < 4; ++r)
    for (int s = 0; s < 4; ++s) c.size[r][s] = magnitude(c.Q[r][s]);
  return c;
}

// The outputs of the gridded spline (value, gradient, Hessian entries d2/dx2, d2/dxdy,
// d2/dy2) from the weights u along X and v along Y of a cell with corner data c, exactly,
// each with the size of its terms.
std::array<Exact, 6> exactSurface(const Corners& c, const Weights& u, const Weights& v) {
  // The orders along X and Y of each output.
  constexpr int orders[6][2] = {{0, 0}, {1, 0}, {0, 1}, {2, 0}, {1, 1}, {0, 2}};
  std::array<Exact, 6> out;
  for (int k = 0; k < 6; ++k) {
    const int ox = orders[k][0], oy = orders[k][1];
    for (int r = 0; r < 4; ++r) {
      Rational value, size;
      for (int s = 0; s < 4; ++s) {
        value += v.w[oy][s] * c.Q[r][s];
        size += v.size[oy][s] * c.size[r][s];
      }
      out[k].value += u.w[ox][r] * value;
      out[k].size += u.size[ox][r] * size;
    }
  }
  return out;
}

TEST(SplineAccuracy, SurfacesOfWildScalesNearBothKnotsOfEveryCell) {
  const std::vector<Grid> grids = wildGrids();
  reference::DataSet set;
  for (std::size_t g = 0; g < grids.size(); ++g)
    set.add({static_cast<int>(g + 1), grids[g].x, grids[g].y, grids[g].f}, 2);
  const reference::LoadedData data(library(), set);
  const char* names[6] = {"value", "d/dx", "d/dy", "d2/dx2", "d2/dxdy", "d2/dy2"};
  // A few distances from each end along each axis, all combined.
  const std::vector<int> powers{1, 4, 20, 40};
  for (std::size_t g = 0; g < grids.size(); ++g) {
    const int n = static_cast<int>(g + 1);
    const Grid& grid = grids[g];
    const NodeSecondDerivatives m = nodeSecondDerivatives(data.store(), n, grid);
    int failures = 0;
    for (double x : nearBothEnds(grid.x, powers)) {
      const int i = pieceOf(grid.x, x);
      const Weights u = exactWeights(grid.x[i], grid.x[i + 1], x);
      for (double y : nearBothEnds(grid.y, powers)) {
        const int j = pieceOf(grid.y, y);
        EvalResult out;
        ASSERT_EQ(reference::evalExport(library(), Method::PCSXYG, n, x, y, 2, out), 0);
        const double actual[6] = {out.value,   out.grad[0], out.grad[1],
                                  out.hess[0], out.hess[1], out.hess[3]};
        const std::array<Exact, 6> exact =
            exactSurface(exactCorners(m, grid, i, j), u,
                         exactWeights(grid.y[j], grid.y[j + 1], y));
        ::testing::AssertionResult ok = ::testing::AssertionSuccess();
        for (int k = 0; k < 6 && ok; ++k) ok = agrees(names[k], actual[k], exact[k]);
        EXPECT_TRUE(ok) << "function " << n << " at (" << x << ", " << y << ")";
        if (!ok && ++failures >= 3) return;
      }
    }
  }
}

}  // namespace
}  // namespace vorn::test
