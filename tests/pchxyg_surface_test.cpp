// PCHXYG through the export, as the modelling system calls it: the stored value at every
// node, bit for bit, and a table in other units along either axis giving the same surface
// (the bilinear surfaces it reproduces: tests/reproduces_test.cpp).
//
// Bounds, with M the largest magnitude of the surface at the points compared and hx, hy the
// smallest knot spacings along X and Y: a relative bound r on the value is r M, on d/dx
// r M / hx, on d2/dxdy r M / (hx hy), and so on.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/reference/loaded_data.h"
#include "tests/reference/reference_data.h"
#include "tests/support/boundary.h"

namespace vorn::test {
namespace {

using reference::Point;

// The scales of the seven outputs of a function on the knots x and y with values of
// magnitude M: value, d/dx, d/dy, d2/dx2, d2/dxdy, d2/dydx, d2/dy2.
struct OutputScales {
  double of[7];
};

OutputScales outputScales(double M, const std::vector<double>& x, const std::vector<double>& y) {
  const double hx = reference::smallestSpacing(x), hy = reference::smallestSpacing(y);
  return {{M, M / hx, M / hy, M / (hx * hx), M / (hx * hy), M / (hx * hy), M / (hy * hy)}};
}

EvalResult evaluated(int n, const Point& p) {
  EvalResult r;
  EXPECT_EQ(reference::evalExport(library(), Method::PCHXYG, n, p.x, p.y, 2, r), 0);
  return r;
}

FunctionData transposed(const FunctionData& f) {
  FunctionData t{f.number, f.y, f.x, {}};
  for (std::size_t j = 0; j < f.y.size(); ++j)
    for (std::size_t i = 0; i < f.x.size(); ++i) t.f.push_back(f.f[i * f.y.size() + j]);
  return t;
}

// Values strictly rising along both axes over ten decades, 10^(s + t) for uneven steps s
// along X and t along Y, on knots of the given units.
FunctionData decadesGrid(int nx, int ny, double ux, double uy, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> step(0.05, 1.5);
  FunctionData f;
  std::vector<double> s{-5}, t{0};
  for (int i = 1; i < nx; ++i) s.push_back(s.back() + 10.0 / nx * step(rng));
  for (int j = 1; j < ny; ++j) t.push_back(t.back() + 5.0 / ny * step(rng));
  for (double v : s) f.x.push_back(ux * (v + 7));
  for (double v : t) f.y.push_back(uy * (v - 1));
  for (double a : s)
    for (double b : t) f.f.push_back(std::pow(10.0, a + b));
  return f;
}

// At every node the export returns the value stored there, bit for bit: the cell's form
// about the node, the corner nearest to it, reduces to the stored value there.
TEST(PchxygSurface, EveryNodeReturnsItsStoredValue) {
  const struct {
    FunctionData data;
    int kindLine;
  } tables[] = {
      {reference::monotoneGrid(0, 32, 32, 51), 4},
      {reference::monotoneGrid(0, 9, 14, 52), 4},
      {reference::monotoneGrid(0, 4, 4, 53), 5},
      {reference::monotoneAlongXGrid(0, 11, 7, 54), 5},
      {transposed(reference::monotoneAlongXGrid(0, 6, 9, 55)), 5},
      {decadesGrid(12, 10, 1e-3, 1e4, 56), 4},
      {decadesGrid(7, 16, 1e5, 0.1, 57), 5},
  };
  reference::DataSet set;
  for (const auto& t : tables) {
    FunctionData f = t.data;
    f.number = static_cast<int>(set.functions().size()) + 1;
    set.add(f, t.kindLine);
  }
  const reference::LoadedData data(library(), set);
  for (const FunctionData& f : set.functions()) {
    const TvalueList& stored = *data.store().fValues[f.number];
    for (std::size_t i = 0; i < f.x.size(); ++i) {
      for (std::size_t j = 0; j < f.y.size(); ++j) {
        const double value = stored.values[i * f.y.size() + j + 1];
        for (int mode : {0, 2}) {
          EvalResult r;
          ASSERT_EQ(reference::evalExport(library(), Method::PCHXYG, f.number, f.x[i], f.y[j],
                                          mode, r),
                    0);
          EXPECT_EQ(std::bit_cast<std::uint64_t>(r.value), std::bit_cast<std::uint64_t>(value))
              << "function " << f.number << ", node (" << i + 1 << ", " << j + 1 << "): "
              << r.value << " for " << value << ", mode " << mode;
        }
      }
    }
  }
}

// The same tables with the knots along X multiplied by ux and those along Y by uy (bar
// to kPa, metres to kilometres, metres per second to kilometres per hour): the surface at
// the same points in the new units is the same, its derivatives divided by the units.
TEST(PchxygSurface, OtherUnitsAlongEitherAxisGiveTheSameSurface) {
  struct Table {
    const char* what;
    FunctionData data;
    int kindLine;
  };
  const Table tables[] = {
      {"monotone along both axes", reference::monotoneGrid(0, 7, 6, 41), 4},
      {"the same on kind line 5", reference::monotoneGrid(0, 7, 6, 41), 5},
      {"monotone along X only", reference::monotoneAlongXGrid(0, 6, 8, 42), 5},
      {"monotone along Y only", transposed(reference::monotoneAlongXGrid(0, 6, 8, 43)), 5},
  };
  const double units[][2] = {{1, 1}, {100, 1}, {1, 1e-3}, {3.6, 1e5}};
  constexpr int unitCount = 4;
  reference::DataSet set;
  for (const Table& t : tables) {
    for (const auto& u : units) {
      FunctionData f = t.data;
      f.number = static_cast<int>(set.functions().size()) + 1;
      for (double& x : f.x) x *= u[0];
      for (double& y : f.y) y *= u[1];
      set.add(f, t.kindLine);
    }
  }
  const reference::LoadedData data(library(), set);
  for (std::size_t k = 0; k < set.functions().size(); k += unitCount) {
    const FunctionData& base = set.functions()[k];
    const int n = base.number;
    std::vector<Point> points = reference::pchxygPointsOver(data.store(), n, base, 0.0);
    for (const Point& p : reference::pchxygPointsOver(data.store(), n, base, 1.0)) points.push_back(p);
    std::vector<std::array<double, 7>> expected;
    double M = 0;
    for (const Point& p : points) {
      expected.push_back(reference::outputsOf(evaluated(n, p)));
      M = std::max(M, std::fabs(expected.back()[0]));
    }
    const OutputScales scale = outputScales(M, base.x, base.y);
    for (int v = 1; v < unitCount; ++v) {
      const double ux = units[v][0], uy = units[v][1];
      SCOPED_TRACE(std::string(tables[k / unitCount].what) + ", X in units of " +
                   std::to_string(ux) + ", Y in units of " + std::to_string(uy));
      // The derivatives in the new units times these are those in the old.
      const double per[7] = {1, ux, uy, ux * ux, ux * uy, ux * uy, uy * uy};
      for (std::size_t p = 0; p < points.size(); ++p) {
        const std::array<double, 7> actual =
            reference::outputsOf(evaluated(n + v, {points[p].x * ux, points[p].y * uy}));
        for (int o = 0; o < 7; ++o)
          EXPECT_NEAR(actual[o] * per[o], expected[p][o], 1e-13 * scale.of[o])
              << "output " << o << " at (" << points[p].x << ", " << points[p].y << ")";
      }
    }
  }
}

}  // namespace
}  // namespace vorn::test
