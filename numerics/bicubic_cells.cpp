#include "numerics/bicubic_cells.h"

namespace vorn {

void bicubicCoefficients(const double (&L)[4][4], const double (&Q)[4][4], const double (&R)[4][4],
                         double (&C)[4][4]) {
  // Summing over r first, then over s, takes 128 products instead of a double sum for every
  // coefficient.
  double LQ[4][4];
  for (int b = 0; b < 4; ++b) {
    for (int s = 0; s < 4; ++s) {
      LQ[b][s] = 0;
      for (int r = 0; r < 4; ++r) LQ[b][s] += L[b][r] * Q[r][s];
    }
  }
  for (int b = 0; b < 4; ++b) {
    for (int a = 0; a < 4; ++a) {
      C[a][b] = 0;
      for (int s = 0; s < 4; ++s) C[a][b] += LQ[b][s] * R[a][s];
    }
  }
}

namespace {

// The index of the half cells of the knots T[1..N]: the knots and the midpoints between
// them. A midpoint that rounds onto the lower knot (of two neighbouring doubles) is
// moved to the upper one, so that a knot always starts the lower half of its cell.
void buildHalfCellIndex(const double* T, int N, HalfCellIndex& index) {
  double halves[2 * bicubicSide];  // halves[1..2N-1]
  for (int k = 1; k < N; ++k) {
    const double middle = T[k] + (T[k + 1] - T[k]) / 2;
    halves[2 * k - 1] = T[k];
    halves[2 * k] = middle > T[k] ? middle : T[k + 1];
  }
  halves[2 * N - 1] = T[N];
  buildPieceIndex(halves, 2 * N - 1, index);
}

}  // namespace

void setCellGrid(const double* X, int NX, const double* Y, int NY, BicubicCells& cells) {
  buildHalfCellIndex(X, NX, cells.xHalves);
  buildHalfCellIndex(Y, NY, cells.yHalves);
  for (int i = 1; i < NX; ++i) {
    for (int j = 1; j < NY; ++j) {
      HermiteCell& cell = cells.cell[BicubicCells::index(i, j)];
      for (int p = 0; p <= 1; ++p) {
        for (int q = 0; q <= 1; ++q) {
          cell.origin[HermiteCell::corner(p, q)][0] = X[i + p];
          cell.origin[HermiteCell::corner(p, q)][1] = Y[j + q];
        }
      }
      const double rx = 1 / (X[i + 1] - X[i]);
      const double ry = 1 / (Y[j + 1] - Y[j]);
      cell.reciprocal[0] = rx;
      cell.reciprocal[1] = ry;
      const ScaleFactors hessian[3] = {scaledTwiceFactors(rx, rx), scaledTwiceFactors(rx, ry),
                                       scaledTwiceFactors(ry, ry)};
      for (int k = 0; k < 3; ++k) {
        cell.hessian[0][k] = hessian[k].first;
        cell.hessian[1][k] = hessian[k].second;
      }
    }
  }
}

}  // namespace vorn
