// The piece (knot interval) of an argument among ascending knots, by a binary search
// without data-dependent branches: its trip count depends on the knot count only and each
// step is a conditional move, so random arguments cost no mispredicted branches.
#pragma once

#include <cstdint>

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

// An index for a faster search of the piece among at most 1024 knots: the knot range cut
// into buckets of equal width, each with the first piece that an argument in it can lie
// in; from there the same few branch-free steps for every bucket find the piece. With
// evenly spread knots that is one to three steps, against ten of the binary search over
// 1024 knots; clustered knots need more, never more than the binary search.
struct PieceIndex {
  static constexpr int maxKnots = 1024;
  int n;
  int buckets;
  int steps;      // from a bucket's first piece, 2^steps - 1 further pieces reach its last
  double origin;  // X(1)
  double scale;   // buckets per unit of x
  std::uint16_t first[2 * maxKnots];
  // X(1..n-1), then +infinity, so that no step passes piece n-1 (and the steps may read
  // past it).
  double knot[3 * maxKnots];
};

// The bucket of x: buckets cut the range [X(1), X(n)] in equal widths; below it (and
// for NaN) bucket 0, above it the last bucket. The bucket never decreases as x grows.
inline int bucketOf(const PieceIndex& index, double x) {
  const double t = (x - index.origin) * index.scale;
  const double last = index.buckets - 1;
  return static_cast<int>(t >= 0 ? (t < last ? t : last) : 0.0);
}

// Builds the index of the knots X[1..n], 2 <= n <= 1024, strictly ascending.
void buildPieceIndex(const double* X, int n, PieceIndex& index);

// The piece of x that pieceOf<nan>(X, n, x) gives, found through the index.
template <NanPiece nan>
inline int pieceOf(const PieceIndex& index, double x) {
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
