// The set-up's neighbour search gives, call after call about each node, exactly the nodes
// and squared distances that GETNP2 gives, in the same order: on lattices (many equal
// distances, and equal distances across cell borders), duplicated nodes, rings of equal
// distances, clustered and stretched sets, extreme scales, and every cell grid size.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "numerics/toms790_search.h"

namespace vorn {
namespace {

struct NodeSet {
  std::string name;
  std::vector<double> X{0.0}, Y{0.0};  // 1-based
  int N() const { return static_cast<int>(X.size()) - 1; }
  void add(double x, double y) {
    X.push_back(x);
    Y.push_back(y);
  }
};

NodeSet lattice(int n, double h, double x0 = 0.0) {
  NodeSet set{"lattice " + std::to_string(n) + " h=" + std::to_string(h), {0.0}, {0.0}};
  for (int k = 0; k < n * n; ++k) {
    const int m = (k * 7 + 3) % (n * n);
    set.add(x0 + (m % n) * h, x0 + (m / n) * h);
  }
  return set;
}

NodeSet random(int n, std::uint64_t seed, double sx, double sy, double offset) {
  NodeSet set{"random " + std::to_string(n) + " seed " + std::to_string(seed), {0.0}, {0.0}};
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (int k = 0; k < n; ++k) {
    const double x = u(rng);
    set.add(offset + sx * x, offset + sy * u(rng));
  }
  return set;
}

std::vector<NodeSet> nodeSets() {
  std::vector<NodeSet> sets;
  sets.push_back(lattice(4, 1.0));
  sets.push_back(lattice(10, 1.0));
  sets.push_back(lattice(32, 1.0));
  sets.push_back(lattice(32, 0.1));
  sets.push_back(lattice(17, 3.0, -25.5));
  sets.push_back(lattice(20, 1e-3, 7.0));
  {
    // Every node twice: zero distances, and equal pairs everywhere.
    NodeSet twice = lattice(12, 0.5);
    twice.name = "lattice with every node twice";
    const int n = twice.N();
    for (int k = 1; k <= n; ++k) twice.add(twice.X[k], twice.Y[k]);
    sets.push_back(twice);
  }
  {
    NodeSet rings = random(100, 3, 8.0, 8.0, 0.0);
    rings.name = "rings";
    for (int ring = 1; ring <= 4; ++ring)
      for (int k = 0; k < 4 * ring; ++k) {
        const double t = 0.3 * k, dx = ring * std::cos(t), dy = ring * std::sin(t);
        rings.add(4 + dx, 4 + dy);
        rings.add(4 - dx, 4 + dy);
        rings.add(4 + dx, 4 - dy);
      }
    sets.push_back(rings);
  }
  for (std::uint64_t seed = 1; seed <= 3; ++seed) sets.push_back(random(1024, seed, 32, 32, 0));
  sets.push_back(random(300, 4, 1000.0, 1.0, 0.0));  // cells far wider than tall
  sets.push_back(random(500, 5, 1e-300, 1e-300, 0.0));
  sets.push_back(random(500, 6, 1e300, 1e300, -0.5e300));
  {
    NodeSet clustered = random(200, 7, 1.0, 1.0, 0.0);
    clustered.name = "clustered";
    const NodeSet far = random(20, 8, 1.0, 1.0, 50.0);
    for (int k = 1; k <= far.N(); ++k) clustered.add(far.X[k], far.Y[k]);
    sets.push_back(clustered);
  }
  {
    // Coordinates that overflow the cell width: every node in the first column.
    NodeSet huge = random(60, 9, 1.0, 1.0, 0.0);
    huge.name = "overflowing width";
    huge.add(-1.7e308, 0.5);
    huge.add(1.7e308, 0.5);
    sets.push_back(huge);
  }
  return sets;
}

std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

TEST(NeighbourSearch, EveryCallAboutEveryNodeGivesWhatGetnp2Gives) {
  for (const NodeSet& set : nodeSets()) {
    const int N = set.N();
    const int standard = static_cast<int>(std::floor(std::sqrt(N / 3.0)));
    for (const int NR : {1, 2, 5, standard, shepardMaxCells}) {
      if (NR < 1 || NR > shepardMaxCells) continue;
      SCOPED_TRACE(set.name + ", NR " + std::to_string(NR));
      auto grid = std::make_unique<TshepardRec>();
      int IER = -1;
      STORE2(N, set.X.data(), set.Y.data(), NR, grid->LCELL, grid->LNEXT, grid->XMIN, grid->YMIN,
             grid->DX, grid->DY, IER);
      ASSERT_EQ(IER, 0);
      std::vector<int> expectedNext(grid->LNEXT, grid->LNEXT + N + 1);
      std::vector<int> actualNext = expectedNext;
      auto search = std::make_unique<NeighbourSearch>(set.X.data(), set.Y.data(), NR, grid->LCELL,
                                                      grid->LNEXT, grid->XMIN, grid->YMIN,
                                                      grid->DX, grid->DY);
      int mismatches = 0;
      for (int K = 1; K <= N && mismatches == 0; ++K) {
        expectedNext[K] = -expectedNext[K];
        actualNext[K] = -actualNext[K];
        search->about(K);
        // Every node in turn and then the empty answer; in the larger sets, well beyond the
        // 40 neighbours that a set-up asks for.
        const int calls = N <= 150 ? N : 64;
        for (int call = 1; call <= calls; ++call) {
          int expectedNP = -1, actualNP = -1;
          double expectedDSQ = -1, actualDSQ = -1;
          GETNP2(set.X[K], set.Y[K], set.X.data(), set.Y.data(), NR, grid->LCELL,
                 expectedNext.data(), grid->XMIN, grid->YMIN, grid->DX, grid->DY, expectedNP,
                 expectedDSQ);
          search->next(actualNext.data(), actualNP, actualDSQ);
          if (actualNP != expectedNP || bits(actualDSQ) != bits(expectedDSQ)) {
            ADD_FAILURE() << "node " << K << ", call " << call << ": " << actualNP << " at "
                          << actualDSQ << ", GETNP2 " << expectedNP << " at " << expectedDSQ;
            ++mismatches;
            break;
          }
          if (expectedNP == 0) break;
        }
        ASSERT_EQ(actualNext, expectedNext);
        for (int L = 1; L <= N; ++L) {
          expectedNext[L] = std::abs(expectedNext[L]);
          actualNext[L] = std::abs(actualNext[L]);
        }
      }
    }
  }
}

}  // namespace
}  // namespace vorn
