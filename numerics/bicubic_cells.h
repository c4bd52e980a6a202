// A bicubic surface on a grid of at most 32 x 32 knots prepared cell by cell for fast
// evaluation: every cell keeps its bicubic in the normalized coordinates of the cell, and
// every knot interval its reciprocal width.
#pragma once

#include "numerics/piece_search.h"

namespace vorn {

inline constexpr int bicubicSide = 32;  // knots along each axis, at most

struct BicubicCells {
  // Cell (i, j), the rectangle [X(i), X(i+1)] x [Y(j), Y(j+1)]: the sum of
  // C[b][a] u^b v^a with u = (x - x0[i]) * rhx[i] and v = (y - y0[j]) * rhy[j]. A
  // preparation may add, as cells (NX, j), (i, NY) and (NX, NY), the cells of the last
  // column and row expanded about their far edges (u or v in [-1, 0]), so that the nodes
  // on the last knot lines, too, get their tabulated values exactly.
  double x0[bicubicSide + 1];  // x0[i] = X(i), i = 1..NX
  double y0[bicubicSide + 1];
  double rhx[bicubicSide + 1];  // rhx[i] = 1 / (X(i+1) - X(i)), i < NX; rhx[NX] = rhx[NX-1]
  double rhy[bicubicSide + 1];
  PieceIndex xIndex;  // of the knots X(1..NX), to find the cell along X
  PieceIndex yIndex;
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
  HS[0] = p.Puu * (rx * rx);
  HS[1] = p.Puv * (rx * ry);
  HS[2] = HS[1];
  HS[3] = p.Pvv * (ry * ry);
}

}  // namespace vorn
