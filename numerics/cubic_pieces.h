// A one-dimensional piecewise cubic prepared piece by piece for fast evaluation: every
// piece keeps its cubic in the normalized variable of its knot interval, with the left
// knot and the reciprocal width, in one record.
#pragma once

#include "numerics/piece_search.h"

namespace vorn {

struct CubicPieces {
  // Piece k on [X(k), X(k+1)]: c[0] + c[1] t + c[2] t^2 + c[3] t^3 with
  // t = (x - x0) * rh, x0 = X(k) and rh = 1 / (X(k+1) - X(k)). A preparation may add, as
  // piece n, the last cubic expanded about its right end (x0 = X(n), t in [-1, 0]), so
  // that the last knot, too, gets its tabulated value exactly.
  struct Piece {
    double x0;
    double rh;
    double c[4];
  };
  Piece piece[1024 + 1];  // piece[k] for k = 1..n-1, or 1..n; piece[0] unused
  PieceIndex index;       // of the knots X(1..n)
};

// The cubic of piece k at x (inside the piece or not): value, first and second
// derivative.
inline void evalCubicPiece(const CubicPieces& pieces, int k, double x, double& value, double& slope,
                           double& curvature) {
  const CubicPieces::Piece& p = pieces.piece[k];
  const double t = (x - p.x0) * p.rh;
  value = ((p.c[3] * t + p.c[2]) * t + p.c[1]) * t + p.c[0];
  slope = ((3 * p.c[3] * t + 2 * p.c[2]) * t + p.c[1]) * p.rh;
  curvature = (6 * p.c[3] * t + 2 * p.c[2]) * (p.rh * p.rh);
}

// The second derivative of piece k at x.
inline double cubicPieceCurvature(const CubicPieces& pieces, int k, double x) {
  const CubicPieces::Piece& p = pieces.piece[k];
  const double t = (x - p.x0) * p.rh;
  return (6 * p.c[3] * t + 2 * p.c[2]) * (p.rh * p.rh);
}

}  // namespace vorn
