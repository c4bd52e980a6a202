// The coldstart prepares every stored number exactly as the step-by-step preparation does
// (one function after another, each scattered set-up searching the cell grid afresh for
// every neighbour and rotating one equation at a time), on the bundled examples and on
// random data sets of every method, lattices with their many tied distances included.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "core/messages.h"
#include "store/coldstart.h"
#include "store/input_files.h"
#include "tests/reference/loaded_data.h"
#include "tests/reference/reference_data.h"
#include "tests/reference/reference_setup.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

struct Loaded {
  std::unique_ptr<FunctionStore> store = std::make_unique<FunctionStore>();
  std::string output;
};

// Both input files of `folder` read into a fresh store, then prepared as the coldstart
// prepares them or step by step, with the lines written.
Loaded load(const std::filesystem::path& folder, bool stepByStep) {
  const reference::FolderSwitch inFolder(folder);
  Loaded loaded;
  const LineCapture capture;
  readParameterFile(*loaded.store);
  readDataFile(*loaded.store);
  if (stepByStep)
    reference::prepareStepByStep(*loaded.store);
  else
    prepareFunctions(*loaded.store);
  loaded.output = capture.text();
  return loaded;
}

void expectIdentical(const std::filesystem::path& folder) {
  const Loaded expected = load(folder, true);
  const Loaded actual = load(folder, false);
  EXPECT_EQ(actual.output, expected.output);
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
  for (const char* name : {"pump", "efficiency-map", "terrain"}) {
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

}  // namespace
}  // namespace vorn::test
