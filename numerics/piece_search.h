// The piece (knot interval) of an argument among ascending knots, by a binary search
// without data-dependent branches: its trip count depends on the knot count only and each
// step is a conditional move, so random arguments cost no mispredicted branches.
#pragma once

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

}  // namespace vorn
