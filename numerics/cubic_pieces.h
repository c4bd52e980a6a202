// A one-dimensional piecewise cubic prepared piece by piece for fast evaluation: every
// piece keeps its cubic in the normalized variable of its knot interval, with the left
// knot and the reciprocal width, in one record.
#pragma once

#include "numerics/piece_search.h"

namespace vorn {

struct CubicPieces {
  // Piece k on [X(k), X(k+1)]: c[0] + c[1] t + c[2] t^2 + c[3] t^3 with
  // t = (x - x0) / (X(k+1) - X(k)); x0 = X(k) and rh = 1 / (X(k+1) - X(k)).
  struct Piece {
    double x0;
    double rh;
    double c[4];
  };
  Piece piece[1024];  // piece[k] for k = 1..n-1; piece[0] unused
};

// The cubic of piece k at x (inside the piece or not): value, first and second
// derivative.
inline void evalCubicPiece(const CubicPieces& pieces, int k, double x, double& value,
                           double& slope, double& curvature) {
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
