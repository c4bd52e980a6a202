// One-dimensional piecewise cubics prepared for fast evaluation, each half of a piece in
// one record in powers of the distance from its nearer knot, with an index of the halves;
// and the spline's own two-sided form on a knot interval, which the cells of the gridded
// spline evaluate.
#pragma once

#include <limits>

#include "core/capacities.h"
#include "numerics/piece_search.h"

namespace vorn {

// Whether r, a product of two reciprocal widths, can scale a second derivative in one
// step: it is a normal number. It is not where the knot gaps are below about 1e-154 or
// above about 1e154; the derivative is then scaled one factor at a time, so that the
// result is finite whenever the derivative it scales to is.
inline bool scalesInOneStep(double r) {
  return r >= std::numeric_limits<double>::min() && r <= std::numeric_limits<double>::max();
}

// q * r1 * r2: as q * (r1 * r2), or one factor at a time (scalesInOneStep).
inline double scaledTwice(double q, double r1, double r2) {
  const double r = r1 * r2;
  return scalesInOneStep(r) ? q * r : q * r1 * r2;
}

// The same scaling with its choice made in advance, for a piece or a cell to keep so that
// its evaluations need not test: scaledBy(q, scaledTwiceFactors(r1, r2)) is
// scaledTwice(q, r1, r2) to the last bit, the factors being r1 * r2 and 1, or r1 and r2.
struct ScaleFactors {
  double first;
  double second;
};
inline ScaleFactors scaledTwiceFactors(double r1, double r2) {
  const double r = r1 * r2;
  return scalesInOneStep(r) ? ScaleFactors{r, 1} : ScaleFactors{r1, r2};
}
inline double scaledBy(double q, const ScaleFactors& factors) {
  return q * factors.first * factors.second;
}

// A curve prepared piece by piece, each knot interval [X(k), X(k+1)] of width h in two
// halves split at its middle, each half holding the piece's cubic in powers of the
// distance from its own knot, in units of h. Each form gives the value stored at its knot
// bit for bit (the distance there is exactly 0), and is evaluated only on the half nearer
// to its knot, where its terms stay small beside the value there. The search finds the
// half directly among the bounds X(1), middle 1, X(2), ..., X(n), so that the evaluation
// reads one record and chooses no side.
struct CubicPieces {
  // c[0] + c[1] s + c[2] s^2 + c[3] s^3 with s = (x - xe) * rh, rh = 1 / h. Half 2k - 1
  // runs from X(k) to the middle of piece k, about X(k); half 2k from there to X(k+1),
  // about X(k+1). `curvature` holds scaledTwiceFactors(rh, rh).
  struct Half {
    double xe;
    double rh;
    double c[4];
    ScaleFactors curvature;
  };
  Half half[2 * listCapacity - 1];  // half[j] for j = 1..2n-2; half[0] unused
  PieceIndex index;                 // of the bounds of the halves
};

// The pieces of a curve on the knots X[1..n] (n >= 2, strictly ascending), from
// coefficients(k, h, aboutLeft, mirrored), which gives the coefficients of piece k's cubic
// about X(k) in t = (x - X(k)) / h, and about X(k+1) in r = (X(k+1) - x) / h: the latter
// as the same formula applied to the piece mirrored (its ends swapped, its slopes
// negated), so that one formula serves both ends; the odd powers change sign as s = -r.
template <class Coefficients>
void buildCubicPieces(const double* X, int n, Coefficients coefficients, CubicPieces& pieces) {
  double bounds[2 * listCapacity];  // from 1
  for (int k = 1; k < n; ++k) {
    const double xl = X[k];
    const double xr = X[k + 1];
    const double h = xr - xl;
    double aboutLeft[4];
    double mirrored[4];
    coefficients(k, h, aboutLeft, mirrored);
    CubicPieces::Half& left = pieces.half[2 * k - 1];
    CubicPieces::Half& right = pieces.half[2 * k];
    const double rh = 1 / h;
    const ScaleFactors curvature = scaledTwiceFactors(rh, rh);
    left = {xl, rh, {aboutLeft[0], aboutLeft[1], aboutLeft[2], aboutLeft[3]}, curvature};
    right = {xr, rh, {mirrored[0], -mirrored[1], mirrored[2], -mirrored[3]}, curvature};
    // Knots one unit in the last place apart have no double between them: the left half
    // then serves the whole piece, the right one is never found.
    const double mid = xl + h / 2;
    bounds[2 * k - 1] = xl;
    bounds[2 * k] = mid > xl && mid <= xr ? mid : xr;
  }
  bounds[2 * n - 1] = X[n];
  buildPieceIndex(bounds, 2 * n - 1, pieces.index);
}

// The cubic of a half at x (inside the half or not): value, first and second derivative.
inline void evalCubicHalf(const CubicPieces::Half& p, double x, double& value, double& slope,
                          double& curvature) {
  const double s = (x - p.xe) * p.rh;
  value = ((p.c[3] * s + p.c[2]) * s + p.c[1]) * s + p.c[0];
  slope = ((3 * p.c[3] * s + 2 * p.c[2]) * s + p.c[1]) * p.rh;
  curvature = scaledBy(6 * p.c[3] * s + 2 * p.c[2], p.curvature);
}

// The second derivative of a half at its knot.
inline double knotCurvature(const CubicPieces::Half& p) {
  return scaledBy(2 * p.c[2], p.curvature);
}

// A knot interval [xl, xr] of a spline, with a point mid between its knots and
// rh = 1 / (xr - xl).
struct SplineSpan {
  double xl;
  double xr;
  double mid;
  double rh;
};

// Two doubles side by side, one per lane (in one SSE2 register where there is one).
using DoublePair = double __attribute__((vector_size(16)));

// The two doubles from p on, as a pair.
inline DoublePair pairAt(const double* p) {
  DoublePair pair;
  __builtin_memcpy(&pair, p, sizeof pair);
  return pair;
}

// The first lanes of x and y, as a pair; and their second lanes.
inline DoublePair firstLanes(DoublePair x, DoublePair y) {
  return __builtin_shufflevector(x, y, 0, 2);
}
inline DoublePair secondLanes(DoublePair x, DoublePair y) {
  return __builtin_shufflevector(x, y, 1, 3);
}

// The spline's cubic on a knot interval of width h, from the values e0, e1 at its ends
// and the second derivatives there in units of the values, p0 = M(xl) h^2 / 6 and
// p1 = M(xr) h^2 / 6. With the fractional distances a = (xr - x) / h and b = (x - xl) / h
// (a + b = 1) the value is
//   a e0 + b e1 - a b ((1 + a) p0 + (1 + b) p1),
// whose terms all vanish with a at the right knot and with b at the left one, so that near
// either knot the rounding is of the size of the value there; h times the first
// derivative is e1 - e0 - (3 a^2 - 1) p0 + (3 b^2 - 1) p1 and h^2 / 6 times the second
// derivative a p0 + b p1.
struct SplineWeights {
  double a;
  double b;
  double rh;
};

// a and b at x (inside the interval or not): the one that is small near its own knot
// from the distance to that knot, the other as its complement, so that both are accurate
// where they are small and a = 1, b = 0 exactly at xl (a = 0, b = 1 at xr). The side is
// chosen without a branch (as a pair of lanes, by a compare mask), since no branch
// predictor can foresee it.
inline SplineWeights splineWeights(const SplineSpan& s, double x) {
  const double b = (x - s.xl) * s.rh;
  const double a = (s.xr - x) * s.rh;
  const DoublePair nearLeft = {1 - b, b};
  const DoublePair nearRight = {a, 1 - a};
  const DoublePair xx = {x, x};
  const DoublePair mid = {s.mid, s.mid};
  const DoublePair w = xx <= mid ? nearLeft : nearRight;
  return {w[0], w[1], s.rh};
}

// The same weights for two splines at once, each lane in both (the gridded spline's rows).
struct SplineWeightPair {
  DoublePair a;
  DoublePair b;
};

inline SplineWeightPair bothLanes(const SplineWeights& w) {
  return {DoublePair{w.a, w.a}, DoublePair{w.b, w.b}};
}

// The value, the rise and the bend of the cubic, for one spline (double) or two at once
// (DoublePair, the weights in SplineWeightPair): each lane takes the operations of one.
template <class W, class T>
inline T splineValue(const W& w, T e0, T e1, T p0, T p1) {
  return w.a * e0 + w.b * e1 - w.a * w.b * ((1 + w.a) * p0 + (1 + w.b) * p1);
}

// h times the first derivative, with the part that does not depend on x apart.
template <class W, class T>
inline T splineRise(const W& w, T e0, T e1, T p0, T p1) {
  return ((e1 - e0) + (p0 - p1)) + (w.b * w.b * (3 * p1) - w.a * w.a * (3 * p0));
}

// h^2 / 6 times the second derivative.
template <class W, class T>
inline T splineBend(const W& w, T p0, T p1) {
  return w.a * p0 + w.b * p1;
}

// The derivatives from the rise and the bend along an interval with reciprocal width rh.
inline double slopeOfRise(double rise, double rh) { return rise * rh; }
inline double curvatureOfBend(double bend, double rh) { return scaledTwice(bend, rh, rh) * 6; }

}  // namespace vorn
