// Random tables of fixed seed for every method, and random evaluation points over them,
// shared by the agreement, allocation and thread tests and by the benchmarks.
//
// Knots are uneven: their spacings are drawn from [0.3, 1.7) times a mean spacing of 1.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "methods/method.h"
#include "methods/prepared_store.h"
#include "tests/support/datasets.h"

namespace vorn::test {
class TempDir;
}

namespace vorn::reference {

using test::FunctionData;

// Random values in [-1, 1] on n uneven knots (PCSX).
FunctionData randomCurve(int number, int n, std::uint64_t seed);
// Strictly increasing values on n uneven knots (PCHX).
FunctionData monotoneCurve(int number, int n, std::uint64_t seed);
// Random values in [-1, 1] on an nx x ny grid of uneven knots (PCSXYG).
FunctionData randomGrid(int number, int nx, int ny, std::uint64_t seed);
// Values strictly increasing along both axes (PCHXYG, kind line 4).
FunctionData monotoneGrid(int number, int nx, int ny, std::uint64_t seed);
// Values strictly increasing along X that rise and fall along Y (PCHXYG, kind line 5).
FunctionData monotoneAlongXGrid(int number, int nx, int ny, std::uint64_t seed);
// n nodes uniform over [0, 32] x [0, 32] with a smooth surface plus noise (PCSXYS).
FunctionData scatteredNodes(int number, int n, std::uint64_t seed);

// A data set: the functions and the kind line (1..5) each is listed on.
class DataSet {
 public:
  void add(FunctionData function, int kindLine);
  const std::vector<FunctionData>& functions() const { return functions_; }
  int kindLine(std::size_t i) const { return kindLines_[i]; }
  // The method the coldstart chooses for the i-th function added.
  Method method(std::size_t i) const;
  // Writes the data file "data.gms" and the parameter file "$vornfun.par" into `dir`.
  void writeTo(const test::TempDir& dir) const;

 private:
  std::vector<FunctionData> functions_;
  std::vector<int> kindLines_;
};

// The standard data set of the tests and the benchmarks: every method at small and at
// large sizes, and a non-square grid of each gridded method.
struct StandardFunction {
  int number;
  Method method;
  int kindLine;
  int nx;            // knots, or nodes
  int ny;            // Y knots of a grid; 0 otherwise
  const char* size;  // "1024", "32x32", ...
};
const std::vector<StandardFunction>& standardFunctions();
DataSet standardDataSet();

// The largest data set the files allow: 64 functions, the five methods in turn, each at
// its size limit (1024 knots or nodes, 32 x 32 grids); thirteen of them are scattered.
DataSet maximalDataSet();

struct Point {
  double x;
  double y;  // 0 in one dimension
};

// `count` random points for function n of `store`, prepared by `method`. A point is
// outside the knot range (or, for scattered nodes, the nodes' bounding box) with
// probability `outsideShare`, by up to the width of the end piece or cell along each axis
// that it leaves (for scattered nodes, by up to the mean node spacing); the other points
// are uniform over the range. Scattered points that no node's radius of influence reaches
// are drawn again, so that every point can be evaluated.
std::vector<Point> randomPoints(const PreparedStore& store, int n, Method method, int count,
                                double outsideShare, std::uint64_t seed);

// Every node of the grid of `f` and the middle of every cell.
std::vector<Point> nodesAndCellMiddles(const FunctionData& f);

// Random points over the grid `f`, function n of `store` prepared by PCHXYG: 300 of them,
// seeded by n, a share `outside` of them outside the grid by up to one end cell; with none
// outside, also every node and the middle of every cell.
std::vector<Point> pchxygPointsOver(const PreparedStore& store, int n, const FunctionData& f,
                                    double outside);

// The smallest step between neighbouring knots.
double smallestSpacing(const std::vector<double>& knots);

// The seven outputs of an evaluation: value, d/dx, d/dy, d2/dx2, d2/dxdy, d2/dydx, d2/dy2.
std::array<double, 7> outputsOf(const EvalResult& r);

// Random values in [-5, 5] on a 6 x 8 grid of uneven knots, always the same.
FunctionData irregularGrid();

// The cubic 1 + x - 2y + x^2 y - 0.5 x y^2 + y^3, which every nodal fit reproduces.
double cubic(double x, double y);
// n nodes uniform over the unit square with the cubic's values, drawn from `seed`.
FunctionData scatteredCubic(int n, unsigned seed);

// The largest magnitude among the values of function n.
double valueMagnitude(const FunctionStore& store, int n);

}  // namespace vorn::reference
