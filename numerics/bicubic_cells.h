// Surfaces on a grid of at most 32 x 32 knots prepared cell by cell for fast evaluation:
// the Hermite surfaces keep every cell's bicubic in powers of the normalized distances
// from each of its four corners and every knot interval its reciprocal width; the gridded
// spline keeps every cell's corner data in the spline's own two-sided form.
#pragma once

#include "core/capacities.h"
#include "numerics/cubic_pieces.h"
#include "numerics/piece_search.h"

namespace vorn {

inline constexpr int bicubicSide = gridCapacity;  // knots along each axis, at most

// The index of the knots along one axis of a grid.
using GridIndex = PieceIndexOf<bicubicSide>;

// The gridded spline's cells, each in the spline's own two-sided form along the knot
// intervals of both axes (the tensor product of the one-dimensional form of SplineWeights):
// along each axis the weights of the values at the two ends of the interval are a and b,
// and those of the second derivatives in units of the values (times h^2 / 6) are
// -a b (1 + a) and -a b (1 + b).
//
// Cell (i, j), the rectangle [X(i), X(i+1)] x [Y(j), Y(j+1)]: Q[s][r] multiplies the
// product of the weight r along X and s along Y (the weight along Y first, so that the
// entries of neighbouring weights along X lie side by side, a pair of lanes), so Q[b][a] is
// the value F at the corner (lower or upper end a along X, b along Y), Q[2 + b][a] its
// second derivative along Y times hy^2 / 6, Q[b][2 + a] its second derivative along X times
// hx^2 / 6 and Q[2 + b][2 + a] the mixed Fxxyy times both.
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

// The Hermite surfaces' cells, each evaluated about its corner nearest to the point: in
// powers of the distances from that corner every term but the corner's value vanishes at
// the corner, so the surface returns its node values exactly, and near any corner the
// rounding is of the size of the data there (a form about one corner of the cell would
// round at the opposite corner in units of the data at its own).
//
// Cell (i, j), the rectangle [X(i), X(i+1)] x [Y(j), Y(j+1)], about its corner
// (X(i + p), Y(j + q)), p and q 0 or 1, is the sum of C[corner(p, q)][a][b] t^b s^a with
// t = (x - X(i + p)) / (X(i+1) - X(i)) and s = (y - Y(j + q)) / (Y(j+1) - Y(j)) (see
// bicubicCoefficients). Each axis in a pair of lanes, X first.
struct HermiteCell {
  double origin[4][2];   // origin[corner(p, q)] = X(i + p), Y(j + q)
  double reciprocal[2];  // 1 / (X(i+1) - X(i)), 1 / (Y(j+1) - Y(j))
  // The factors of the second derivatives d2/dx2, d2/dxdy and d2/dy2: hessian[0][k] and
  // hessian[1][k] are the two factors of scaledTwiceFactors for entry k.
  double hessian[2][3];
  double C[4][4][4];

  static int corner(int p, int q) { return p + 2 * q; }
};

// The half cells along one axis: the knots X(1..N) and the midpoints between them,
// X(1), between X(1) and X(2), X(2), ..., X(N), so that half cell m is the lower half
// (m = 2 i - 1) or the upper half (m = 2 i) of cell i.
using HalfCellIndex = PieceIndexOf<2 * bicubicSide>;

// The cell and its nearer knot along one axis of half cell m: cell (m + 1) / 2, and p = 1
// for its upper knot.
struct NearerKnot {
  int cell;
  int p;
};
inline NearerKnot nearerKnotOf(int m) { return {(m + 1) >> 1, (m + 1) & 1}; }

struct BicubicCells {
  HalfCellIndex xHalves;  // of the half cells along X, to find the cell and its nearer knot
  HalfCellIndex yHalves;
  HermiteCell cell[bicubicSide * bicubicSide];  // cell (i, j) at index(i, j)

  static int index(int i, int j) { return (i - 1) * bicubicSide + (j - 1); }
};

// C[a][b] = sum over r and s of L(b, r) Q(r, s) R(a, s): the coefficient of the power
// u^b v^a of the tensor-product cubic with the corner data Q, whose rows L and R map to
// powers along each axis. The power of v comes first, so that the coefficients of
// neighbouring powers of u lie side by side, a pair of lanes.
void bicubicCoefficients(const double (&L)[4][4], const double (&Q)[4][4], const double (&R)[4][4],
                         double (&C)[4][4]);

// The indexes of the half cells of the knots X[1..NX] and Y[1..NY],
// 2 <= NX, NY <= gridCapacity, and the corners and reciprocal widths of every cell.
void setCellGrid(const double* X, int NX, const double* Y, int NY, BicubicCells& cells);

// The bicubic with coefficients C at the normalized point (u, v): the value P and its
// partial derivatives in u and v, each by nested Horner steps. At u = v = 0 the value is
// C[0][0] exactly.
struct NormalizedBicubic {
  double P, Pu, Pv, Puu, Puv, Pvv;
};
inline NormalizedBicubic evalNormalizedBicubic(const double (&C)[4][4], double u, double v) {
  // Per power b of u: the polynomial in v and its first two derivatives, for two powers at
  // a time (b = 0, 1 and b = 2, 3).
  DoublePair c[2], cv[2], cvv[2];
  for (int h = 0; h < 2; ++h) {
    const DoublePair C0 = pairAt(&C[0][2 * h]), C1 = pairAt(&C[1][2 * h]),
                     C2 = pairAt(&C[2][2 * h]), C3 = pairAt(&C[3][2 * h]);
    c[h] = ((C3 * v + C2) * v + C1) * v + C0;
    cv[h] = (3 * C3 * v + 2 * C2) * v + C1;
    cvv[h] = 6 * C3 * v + 2 * C2;
  }
  // Along u, two at a time: lane 0 the polynomial in v, lane 1 its derivative in v; X0 to
  // X3 hold the coefficients of the powers 0 to 3 of u.
  const DoublePair X0 = firstLanes(c[0], cv[0]), X1 = secondLanes(c[0], cv[0]);
  const DoublePair X2 = firstLanes(c[1], cv[1]), X3 = secondLanes(c[1], cv[1]);
  const DoublePair values = ((X3 * u + X2) * u + X1) * u + X0;
  const DoublePair slopes = (3 * X3 * u + 2 * X2) * u + X1;
  return {values[0],
          slopes[0],
          values[1],
          6 * c[1][1] * u + 2 * c[1][0],
          slopes[1],
          ((cvv[1][1] * u + cvv[1][0]) * u + cvv[0][1]) * u + cvv[0][0]};
}

// The bicubic of cell (i, j) about its corner (p, q) at (x, y), which need not lie inside
// the cell: the value, the gradient (d/dx, d/dy) and the Hessian row by row
// (HS[1] = HS[2]).
inline void evalBicubicCell(const BicubicCells& cells, int i, int j, int p, int q, double x,
                            double y, double& value, double (&GR)[2], double (&HS)[4]) {
  const HermiteCell& cell = cells.cell[BicubicCells::index(i, j)];
  const int corner = HermiteCell::corner(p, q);
  const DoublePair reciprocal = pairAt(cell.reciprocal);
  const DoublePair t = (DoublePair{x, y} - pairAt(cell.origin[corner])) * reciprocal;
  const NormalizedBicubic P = evalNormalizedBicubic(cell.C[corner], t[0], t[1]);
  const DoublePair gradient = DoublePair{P.Pu, P.Pv} * reciprocal;
  const DoublePair upper =
      DoublePair{P.Puu, P.Puv} * pairAt(cell.hessian[0]) * pairAt(cell.hessian[1]);
  value = P.P;
  GR[0] = gradient[0];
  GR[1] = gradient[1];
  HS[0] = upper[0];
  HS[1] = upper[1];
  HS[2] = HS[1];
  HS[3] = P.Pvv * cell.hessian[0][2] * cell.hessian[1][2];
}

// The gridded spline of cell (i, j) at (x, y), which need not lie inside the cell: the
// value, the gradient (d/dx, d/dy) and the Hessian row by row (HS[1] = HS[2]).
inline void evalSplineCell(const SplineCells& cells, int i, int j, double x, double y,
                           double& value, double (&GR)[2], double (&HS)[4]) {
  const SplineWeights u = splineWeights(cells.x[i], x);
  const SplineWeights v = splineWeights(cells.y[j], y);
  const double(&Q)[4][4] = cells.cell[BicubicCells::index(i, j)].Q;
  // Per weight r along X: the spline along Y, its rise and its bend, for two weights at a
  // time (r = 0, 1 and r = 2, 3).
  const SplineWeightPair vv = bothLanes(v);
  DoublePair along[2], rise[2], bend[2];
  for (int h = 0; h < 2; ++h) {
    const DoublePair e0 = pairAt(&Q[0][2 * h]), e1 = pairAt(&Q[1][2 * h]),
                     p0 = pairAt(&Q[2][2 * h]), p1 = pairAt(&Q[3][2 * h]);
    along[h] = splineValue(vv, e0, e1, p0, p1);
    rise[h] = splineRise(vv, e0, e1, p0, p1);
    bend[h] = splineBend(vv, p0, p1);
  }
  // Along X, two at a time: lane 0 the spline of the values along Y, lane 1 that of their
  // rises; E0, E1, P0 and P1 hold the entries for the weights r = 0, 1, 2 and 3.
  const DoublePair E0 = firstLanes(along[0], rise[0]), E1 = secondLanes(along[0], rise[0]);
  const DoublePair P0 = firstLanes(along[1], rise[1]), P1 = secondLanes(along[1], rise[1]);
  const SplineWeightPair uu = bothLanes(u);
  const DoublePair values = splineValue(uu, E0, E1, P0, P1);
  const DoublePair rises = splineRise(uu, E0, E1, P0, P1);
  value = values[0];
  GR[0] = slopeOfRise(rises[0], u.rh);
  GR[1] = slopeOfRise(values[1], v.rh);
  HS[0] = curvatureOfBend(splineBend(u, along[1][0], along[1][1]), u.rh);
  HS[1] = scaledTwice(rises[1], u.rh, v.rh);
  HS[2] = HS[1];
  HS[3] = curvatureOfBend(splineValue(u, bend[0][0], bend[0][1], bend[1][0], bend[1][1]), v.rh);
}

}  // namespace vorn
