// The piece (knot interval) of an argument among ascending knots, by a binary search
// without data-dependent branches: its trip count depends on the knot count only and each
// step is a conditional move, so random arguments cost no mispredicted branches.
#pragma once

#include <cstdint>
#include <limits>

#include "core/capacities.h"

namespace vorn {

// Where a NaN argument goes: to the first piece (as the Hermite evaluations' upward scans
// put it) or to the last (as the spline's bisection does).
enum class NanPiece { first, last };

// The piece k in 1..n-1 of x among the knots X[1..n] (n >= 2, strictly ascending): the
// last k with X(k) <= x, the first piece for x below X(2), the last for x at or above
// X(n-1); an interior knot starts the piece above it.
template <NanPiece nan>
inline int pieceOf(const double* X, int n, double x) {
  // The piece is base[0] unless a later one of base[0 .. length-1] starts at or below x.
  const double* base = X + 1;
  int length = n - 1;
  while (length > 1) {
    const int half = length / 2;
    const bool above = nan == NanPiece::first ? x >= base[half] : !(base[half] > x);
    base = above ? base + half : base;
    length -= half;
  }
  return static_cast<int>(base - X);
}

// The buckets of an index per piece: four. A bucket is then a quarter of the mean piece,
// so wherever no piece is narrower than that (as on tables with steps from a third of the
// mean to twice it) a bucket meets at most two pieces, and one step finds the piece.
inline constexpr int bucketsPerPiece = 4;

// An index for a faster search of the piece among at most `capacity` knots: the knot
// range cut into buckets of equal width, each with the first piece that an argument in it
// can lie in; from there the same few branch-free steps for every bucket find the piece.
// With evenly spread knots that is one step or two, against ten of the binary search
// over listCapacity knots; clustered knots need more, never more than the binary search. Its size
// follows the capacity, so that the index of a grid's few knots takes a few pages less
// than that of a curve's.
template <int capacity>
struct PieceIndexOf {
  static constexpr int maxKnots = capacity;
  int n;
  int buckets;
  int steps;      // from a bucket's first piece, 2^steps - 1 further pieces reach its last
  double origin;  // X(1)
  double scale;   // buckets per unit of x
  std::uint16_t first[bucketsPerPiece * maxKnots];
  // X(1..n-1), then +infinity, so that no step passes piece n-1 (and the steps may read
  // past it).
  double knot[3 * maxKnots];
};

// The index of a curve's halves of pieces: 2 n - 1 bounds for n knots.
using PieceIndex = PieceIndexOf<2 * listCapacity>;

// The bucket of x: buckets cut the range [X(1), X(n)] in equal widths; below it (and
// for NaN) bucket 0, above it the last bucket. The bucket never decreases as x grows.
template <int capacity>
inline int bucketOf(const PieceIndexOf<capacity>& index, double x) {
  const double t = (x - index.origin) * index.scale;
  const double last = index.buckets - 1;
  return static_cast<int>(t >= 0 ? (t < last ? t : last) : 0.0);
}

// Builds the index of the knots X[1..n], 2 <= n <= capacity, ascending with X(1) < X(n);
// of equal neighbours the search finds the last.
template <int capacity>
void buildPieceIndex(const double* X, int n, PieceIndexOf<capacity>& index) {
  index.n = n;
  index.buckets = bucketsPerPiece * (n - 1);
  index.origin = X[1];
  index.scale = index.buckets / (X[n] - X[1]);
  for (int k = 1; k < n; ++k) index.knot[k] = X[k];
  for (int k = n; k < 3 * capacity; ++k) index.knot[k] = std::numeric_limits<double>::infinity();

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

// The piece of x that pieceOf<nan>(X, n, x) gives, found through the index.
template <NanPiece nan, int capacity>
inline int pieceOf(const PieceIndexOf<capacity>& index, double x) {
  int k = index.first[bucketOf(index, x)];
  for (int step = (1 << index.steps) >> 1; step > 0; step >>= 1)
    k = x >= index.knot[k + step] ? k + step : k;
  // Infinity passes piece n - 1 into the padding; a NaN stays at the first piece of its
  // bucket, 0.
  const int last = index.n - 1;
  k = k < last ? k : last;
  if (nan == NanPiece::last) k = x == x ? k : last;
  return k;
}

}  // namespace vorn
