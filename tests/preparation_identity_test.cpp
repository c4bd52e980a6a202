// The coldstart prepares every stored number exactly as the step-by-step preparation does
// (one function after another, each scattered set-up searching the cell grid afresh for
// every neighbour and rotating one equation at a time), on the bundled examples and on
// random data sets of every method, lattices with their many tied distances included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "numerics/toms790.h"
#include "tests/reference/loaded_data.h"
#include "tests/reference/reference_data.h"
#include "tests/reference/reference_setup.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

void expectIdentical(const std::filesystem::path& folder) {
  const reference::Prepared expected = reference::prepareIn(folder, true);
  const reference::Prepared actual = reference::prepareIn(folder, false);
  EXPECT_EQ(expected.fatalLine, "");
  EXPECT_EQ(actual.fatalLine, "");
  EXPECT_EQ(actual.lines, expected.lines);
  EXPECT_EQ(reference::storeDifferences(*actual.store, *expected.store), "");
}

void expectIdentical(const reference::DataSet& set) {
  const TempDir dir;
  set.writeTo(dir);
  expectIdentical(dir.path());
}

// n x n nodes on the lattice of spacing h, listed in an order that scatters the rows, with
// values from a smooth surface: every node has many neighbours at exactly equal distances.
FunctionData lattice(int number, int n, double h) {
  FunctionData f{number, {}, {}, {}};
  for (int k = 0; k < n * n; ++k) {
    const int m = (k * 7 + 3) % (n * n);  // 7 is prime to every n * n used here
    const double x = (m % n) * h;
    const double y = (m / n) * h;
    f.x.push_back(x);
    f.y.push_back(y);
    f.f.push_back(std::sin(0.7 * x / h) + std::cos(0.4 * y / h));
  }
  return f;
}

// Nodes on a few circles about one centre, so that each circle's nodes tie for the nodes
// near the centre, plus scattered nodes around them.
FunctionData rings(int number, std::uint64_t seed) {
  FunctionData f = reference::scatteredNodes(number, 200, seed);
  for (int ring = 1; ring <= 4; ++ring)
    for (int k = 0; k < 4 * ring; ++k) {
      // Mirrored pairs of points at equal distances (by symmetry, exactly).
      const double t = 0.3 * k;
      const double dx = ring * std::cos(t), dy = ring * std::sin(t);
      for (const double sx : {-1.0, 1.0}) {
        f.x.push_back(16 + sx * dx);
        f.y.push_back(16 + dy);
        f.f.push_back(std::cos(dx * sx) * dy);
      }
    }
  return f;
}

TEST(PreparationIdentity, BundledExamples) {
  for (const char* name : {"pump", "fuel-rate-map", "terrain"}) {
    SCOPED_TRACE(name);
    expectIdentical(std::filesystem::path(VORN_SOURCE_DIR) / "examples" / name);
  }
}

TEST(PreparationIdentity, StandardAndMaximalDataSets) {
  expectIdentical(reference::standardDataSet());
  expectIdentical(reference::maximalDataSet());
}

TEST(PreparationIdentity, ScatteredSetsOfEverySize) {
  reference::DataSet set;
  int number = 0;
  for (const int n : {10, 11, 12, 30, 146, 147, 300, 777, 1024})
    for (std::uint64_t seed = 1; seed <= 2; ++seed)
      set.add(reference::scatteredNodes(++number, n, 100 * seed + static_cast<std::uint64_t>(n)),
              1);
  expectIdentical(set);
}

TEST(PreparationIdentity, LatticesAndTiedDistances) {
  reference::DataSet set;
  set.add(lattice(1, 4, 1.0), 1);
  set.add(lattice(2, 10, 1.0), 1);
  set.add(lattice(3, 32, 1.0), 1);
  set.add(lattice(4, 32, 0.1), 1);
  set.add(lattice(5, 17, 3.0), 1);
  set.add(rings(6, 11), 1);
  expectIdentical(set);
}

// The set-up itself, on node sets that take its rarer paths: every output, whether the
// set-up succeeds or fails with any code, bit for bit as the step-by-step set-up leaves
// it.
struct SetUpCase {
  std::string name;
  std::vector<double> X{0.0}, Y{0.0}, F{0.0};  // 1-based
  int code = 0;                                 // the set-up's IER
  int NC = 0, NW = 0, NR = 0;                   // 0: the method's parameters
  void add(double x, double y) {
    X.push_back(x);
    Y.push_back(y);
    F.push_back(std::sin(3 * x) * std::cos(2 * y) + x * y);
  }
  int N() const { return static_cast<int>(X.size()) - 1; }
};

// `count` nodes drawn uniformly from the square [0, side]^2, x before y.
SetUpCase uniformNodes(const char* name, int count, double side, std::mt19937_64& rng) {
  SetUpCase c{name};
  std::uniform_real_distribution<double> u(0.0, side);
  for (int m = 0; m < count; ++m) {
    const double x = u(rng);
    c.add(x, u(rng));
  }
  return c;
}

std::vector<SetUpCase> setUpCases() {
  std::vector<SetUpCase> cases;
  std::mt19937_64 rng(21);
  std::uniform_real_distribution<double> shift(-1e-4, 1e-4);
  {
    SetUpCase c{"nearly parallel lines: widening and damping"};
    for (int line = 0; line < 3; ++line)
      for (int i = 0; i < 15; ++i) c.add(i / 14.0, 0.5 * line + shift(rng));
    cases.push_back(c);
  }
  {
    SetUpCase c{"slanted line: code 3 after damping"};
    c.code = 3;
    for (int m = 0; m < 20; ++m) c.add(0.25 + ((7 * m + 3) % 20) * 0.5, -1 + ((7 * m + 3) % 20) * 0.25);
    cases.push_back(c);
  }
  {
    SetUpCase c{"horizontal line: code 3 from the cell grid"};
    c.code = 3;
    for (int m = 0; m < 20; ++m) c.add(m * 0.25, 2.0);
    cases.push_back(c);
  }
  {
    SetUpCase c{"coinciding nodes: code 2 with marks left"};
    c.code = 2;
    for (int m = 0; m < 60; ++m) c.add(std::cos(m * 1.3) * m, std::sin(m * 0.7) * m);
    c.add(c.X[17], c.Y[17]);
    cases.push_back(c);
  }
  cases.push_back(uniformNodes("ten nodes", 10, 1.0, rng));
  {
    SetUpCase c{"parameters out of range: code 1"};
    c.code = 1;
    for (int m = 0; m < 30; ++m) c.add(std::cos(m * 2.1), std::sin(m * 1.7));
    c.NC = 8;
    c.NW = 20;
    c.NR = 3;
    cases.push_back(c);
  }
  {
    SetUpCase c{"lattice, widest fits"};
    for (int m = 0; m < 144; ++m) c.add(m % 12, m / 12);
    c.NC = 40;
    c.NW = 40;
    c.NR = 4;
    cases.push_back(c);
  }
  {
    SetUpCase c{"lattice in scrambled order: tied distances everywhere"};
    for (int k = 0; k < 576; ++k) {
      const int m = (k * 7 + 3) % 576;
      c.add(m % 24, m / 24);
    }
    cases.push_back(c);
  }
  cases.push_back(uniformNodes("1024 scattered nodes", 1024, 32.0, rng));
  return cases;
}

// With either choice of instructions for the set-up's rotations.
class SetUpIdentity : public ::testing::TestWithParam<ShepardKernel> {};

TEST_P(SetUpIdentity, EveryOutputOnEveryPath) {
  for (const SetUpCase& c : setUpCases()) {
    SCOPED_TRACE(c.name);
    const int N = c.N();
    const int NC = c.NC ? c.NC : std::min(17, N - 1);
    const int NW = c.NW ? c.NW : std::min(30, N - 1);
    const int NR = c.NR ? c.NR : static_cast<int>(std::floor(std::sqrt(N / 3.0)));
    auto expected = std::make_unique<TshepardRec>();
    auto actual = std::make_unique<TshepardRec>();
    int expectedIER = -1, actualIER = -1;
    reference::stepByStepCSHEP2(N, c.X.data(), c.Y.data(), c.F.data(), NC, NW, NR,
                                expected->LCELL, expected->LNEXT, expected->XMIN, expected->YMIN,
                                expected->DX, expected->DY, expected->RMAX, expected->RW,
                                expected->A, expectedIER);
    CSHEP2With(N, c.X.data(), c.Y.data(), c.F.data(), NC, NW, NR, actual->LCELL, actual->LNEXT,
               actual->XMIN, actual->YMIN, actual->DX, actual->DY, actual->RMAX, actual->RW,
               actual->A, actualIER, GetParam());
    EXPECT_EQ(expectedIER, c.code);
    EXPECT_EQ(actualIER, expectedIER);
    EXPECT_EQ(std::memcmp(actual.get(), expected.get(), sizeof(TshepardRec)), 0);
  }
}

std::string kernelName(const ::testing::TestParamInfo<ShepardKernel>& kernel) {
  return kernel.param == ShepardKernel::best ? "best" : "sse2";
}

INSTANTIATE_TEST_SUITE_P(Kernels, SetUpIdentity,
                         ::testing::Values(ShepardKernel::best, ShepardKernel::sse2), kernelName);

}  // namespace
}  // namespace vorn::test
