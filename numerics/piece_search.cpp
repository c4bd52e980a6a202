#include "numerics/piece_search.h"

#include <limits>

namespace vorn {

void buildPieceIndex(const double* X, int n, PieceIndex& index) {
  index.n = n;
  index.buckets = 2 * (n - 1);
  index.origin = X[1];
  index.scale = index.buckets / (X[n] - X[1]);
  for (int k = 1; k < n; ++k) index.knot[k] = X[k];
  for (int k = n; k < 3 * PieceIndex::maxKnots; ++k)
    index.knot[k] = std::numeric_limits<double>::infinity();

  // An argument x in bucket b lies in a piece k with bucket(X(k)) <= b (X(k) <= x) and
  // bucket(X(k+1)) >= b (x < X(k+1)), the buckets never decreasing: the first piece of b
  // is the first k with bucket(X(k+1)) >= b, its last the last k with bucket(X(k)) <= b.
  // (The end pieces also serve the arguments beyond the knots, in the end buckets.)
  int widest = 1;
  int lo = 1;
  int hi = 1;
  for (int b = 0; b < index.buckets; ++b) {
    while (lo < n - 1 && bucketOf(index, X[lo + 1]) < b) ++lo;
    while (hi < n - 1 && bucketOf(index, X[hi + 1]) <= b) ++hi;
    index.first[b] = static_cast<std::uint16_t>(lo);
    if (hi - lo + 1 > widest) widest = hi - lo + 1;
  }
  index.steps = 0;
  while ((1 << index.steps) < widest) ++index.steps;
}

}  // namespace vorn
