// Surfaces on a grid of at most 32 x 32 knots prepared cell by cell for fast evaluation:
// the Hermite surfaces keep every cell's bicubic in the normalized coordinates of the cell
// and every knot interval its reciprocal width; the gridded spline keeps every cell's
// corner data in the spline's own two-sided form.
#pragma once

#include "numerics/cubic_pieces.h"
#include "numerics/piece_search.h"

namespace vorn {

inline constexpr int bicubicSide = 32;  // knots along each axis, at most

// The index of the knots along one axis of a grid.
using GridIndex = PieceIndexOf<bicubicSide>;

// The gridded spline's cells, each in the spline's own two-sided form along the knot
// intervals of both axes (the tensor product of the one-dimensional form of SplineWeights):
// along each axis the weights of the values at the two ends of the interval are a and b,
// and those of the second derivatives in units of the values (times h^2 / 6) are
// -a b (1 + a) and -a b (1 + b).
//
// Cell (i, j), the rectangle [X(i), X(i+1)] x [Y(j), Y(j+1)]: Q[r][s] multiplies the
// product of the weight r along X and s along Y, so Q[a][b] is the value F at the corner
// (lower or upper end a along X, b along Y), Q[a][2 + b] its second derivative along Y
// times hy^2 / 6, Q[2 + a][b] its second derivative along X times hx^2 / 6 and
// Q[2 + a][2 + b] the mixed Fxxyy times both.
struct SplineCell {
  double Q[4][4];
};

struct SplineCells {
  GridIndex xIndex;  // of the knots X(1..NX), to find the interval along X
  GridIndex yIndex;
  SplineSpan x[bicubicSide];  // intervals 1..NX-1
  SplineSpan y[bicubicSide];
  SplineCell cell[bicubicSide * bicubicSide];  // cell (i, j) at BicubicCells::index(i, j)
};

struct BicubicCells {
  double x0[bicubicSide + 1];  // x0[i] = X(i), i = 1..NX
  double y0[bicubicSide + 1];
  double rhx[bicubicSide + 1];  // rhx[i] = 1 / (X(i+1) - X(i)), i < NX
  double rhy[bicubicSide + 1];
  GridIndex xIndex;  // of the knots X(1..NX), to find the cell along X
  GridIndex yIndex;
  // Cell (i, j), the rectangle [X(i), X(i+1)] x [Y(j), Y(j+1)], is the sum of
  // C[b][a] u^b v^a with u = (x - x0[i]) * rhx[i] and v = (y - y0[j]) * rhy[j].
  double C[bicubicSide * bicubicSide][4][4];

  static int index(int i, int j) { return (i - 1) * bicubicSide + (j - 1); }
};

// C(b, a) = sum over r and s of L(b, r) Q(r, s) R(a, s): the coefficients of the powers
// u^b v^a of the tensor-product cubic with the corner data Q, whose rows L and R map to
// powers along each axis.
void bicubicCoefficients(const double (&L)[4][4], const double (&Q)[4][4], const double (&R)[4][4],
                         double (&C)[4][4]);

// The knots, the reciprocal widths of their intervals and the indexes of X[1..NX] and
// Y[1..NY], 2 <= NX, NY <= 32.
void setCellGrid(const double* X, int NX, const double* Y, int NY, BicubicCells& cells);

// The bicubic with coefficients C at the normalized point (u, v): the value P and its
// partial derivatives in u and v, each by nested Horner steps.
struct NormalizedBicubic {
  double P, Pu, Pv, Puu, Puv, Pvv;
};
inline NormalizedBicubic evalNormalizedBicubic(const double (&C)[4][4], double u, double v) {
  // Per power of u: the polynomial in v and its first two derivatives.
  double c[4], cv[4], cvv[4];
  for (int b = 0; b < 4; ++b) {
    c[b] = ((C[b][3] * v + C[b][2]) * v + C[b][1]) * v + C[b][0];
    cv[b] = (3 * C[b][3] * v + 2 * C[b][2]) * v + C[b][1];
    cvv[b] = 6 * C[b][3] * v + 2 * C[b][2];
  }
  return {((c[3] * u + c[2]) * u + c[1]) * u + c[0],
          (3 * c[3] * u + 2 * c[2]) * u + c[1],
          ((cv[3] * u + cv[2]) * u + cv[1]) * u + cv[0],
          6 * c[3] * u + 2 * c[2],
          (3 * cv[3] * u + 2 * cv[2]) * u + cv[1],
          ((cvv[3] * u + cvv[2]) * u + cvv[1]) * u + cvv[0]};
}

// The bicubic of cell (i, j) at (x, y), which need not lie inside the cell: the value,
// the gradient (d/dx, d/dy) and the Hessian row by row (HS[1] = HS[2]).
inline void evalBicubicCell(const BicubicCells& cells, int i, int j, double x, double y,
                            double& value, double (&GR)[2], double (&HS)[4]) {
  const double rx = cells.rhx[i];
  const double ry = cells.rhy[j];
  const NormalizedBicubic p = evalNormalizedBicubic(cells.C[BicubicCells::index(i, j)],
                                                    (x - cells.x0[i]) * rx, (y - cells.y0[j]) * ry);
  value = p.P;
  GR[0] = p.Pu * rx;
  GR[1] = p.Pv * ry;
  HS[0] = scaledTwice(p.Puu, rx, rx);
  HS[1] = scaledTwice(p.Puv, rx, ry);
  HS[2] = HS[1];
  HS[3] = scaledTwice(p.Pvv, ry, ry);
}

// The gridded spline of cell (i, j) at (x, y), which need not lie inside the cell: the
// value, the gradient (d/dx, d/dy) and the Hessian row by row (HS[1] = HS[2]).
inline void evalSplineCell(const SplineCells& cells, int i, int j, double x, double y,
                           double& value, double (&GR)[2], double (&HS)[4]) {
  const SplineWeights u = splineWeights(cells.x[i], x);
  const SplineWeights v = splineWeights(cells.y[j], y);
  const double(&Q)[4][4] = cells.cell[BicubicCells::index(i, j)].Q;
  // Per weight along X: the spline along Y, its rise and its bend.
  double c[4], cy[4], cyy[4];
  for (int r = 0; r < 4; ++r) {
    c[r] = splineValue(v, Q[r][0], Q[r][1], Q[r][2], Q[r][3]);
    cy[r] = splineRise(v, Q[r][0], Q[r][1], Q[r][2], Q[r][3]);
    cyy[r] = splineBend(v, Q[r][2], Q[r][3]);
  }
  value = splineValue(u, c[0], c[1], c[2], c[3]);
  GR[0] = slopeOfRise(splineRise(u, c[0], c[1], c[2], c[3]), u.rh);
  GR[1] = slopeOfRise(splineValue(u, cy[0], cy[1], cy[2], cy[3]), v.rh);
  HS[0] = curvatureOfBend(splineBend(u, c[2], c[3]), u.rh);
  HS[1] = scaledTwice(splineRise(u, cy[0], cy[1], cy[2], cy[3]), u.rh, v.rh);
  HS[2] = HS[1];
  HS[3] = curvatureOfBend(splineValue(u, cyy[0], cyy[1], cyy[2], cyy[3]), v.rh);
}

}  // namespace vorn
