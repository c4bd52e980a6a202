// BIEVAL, the evaluation of a bicubic Hermite surface, and BICELL, the bicubic of one cell.
#include "numerics/bimond.h"

namespace vorn {
namespace {

// One-dimensional Hermite matrix: the coefficients of the powers 0..3 (rows) of the cubic
// with end values p0, p1 and scaled end slopes d0, d1 (columns).
constexpr double M[4][4] = {{1, 0, 0, 0}, {0, 0, 1, 0}, {-3, 3, -2, -1}, {2, -2, 1, 1}};

// Scratch results of a neighbouring cell, whose value and gradient are discarded.
struct CellResult {
  double value;
  double GR[2];
  double HS[4];
};

}  // namespace

int cellAlong(const double* X, int N, double x) {
  // The largest i in 1..N-1 with i = 1 or X(i) <= x; "x >= X(mid)" is false for NaN.
  int lo = 1, hi = N - 1;
  while (lo < hi) {
    const int mid = (lo + hi + 1) / 2;
    if (x >= X[mid])
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

void BICELL(int i, int j, const double* X, const double* Y, GridView F, GridView FX,
            GridView FY, GridView FXY, double x, double y, double& value, double (&GR)[2],
            double (&HS)[4]) {
  const double HX = X[i + 1] - X[i];
  const double HY = Y[j + 1] - Y[j];
  const double u = (x - X[i]) / HX;
  const double v = (y - Y[j]) / HY;

  // Q(r, s): values, then the slopes scaled to the unit square; r runs over the values
  // and the X slopes at the two X corners, s likewise along Y.
  double Q[4][4];
  for (int p = 0; p <= 1; ++p) {
    for (int q = 0; q <= 1; ++q) {
      Q[p][q] = F(i + p, j + q);
      Q[p][2 + q] = HY * FY(i + p, j + q);
      Q[2 + p][q] = HX * FX(i + p, j + q);
      Q[2 + p][2 + q] = HX * HY * FXY(i + p, j + q);
    }
  }
  // C(b, a) = sum over r, s of M(b, r) Q(r, s) M(a, s): b the power of u, a that of v.
  double MQ[4][4], C[4][4];
  for (int b = 0; b < 4; ++b) {
    for (int s = 0; s < 4; ++s) {
      MQ[b][s] = 0;
      for (int r = 0; r < 4; ++r) MQ[b][s] += M[b][r] * Q[r][s];
    }
  }
  for (int b = 0; b < 4; ++b) {
    for (int a = 0; a < 4; ++a) {
      C[b][a] = 0;
      for (int s = 0; s < 4; ++s) C[b][a] += MQ[b][s] * M[a][s];
    }
  }

  // Per power of u: the polynomial in v and its first two derivatives, by Horner.
  double c[4], cv[4], cvv[4];
  for (int b = 0; b < 4; ++b) {
    c[b] = ((C[b][3] * v + C[b][2]) * v + C[b][1]) * v + C[b][0];
    cv[b] = (3 * C[b][3] * v + 2 * C[b][2]) * v + C[b][1];
    cvv[b] = 6 * C[b][3] * v + 2 * C[b][2];
  }
  const double P = ((c[3] * u + c[2]) * u + c[1]) * u + c[0];
  const double Pu = (3 * c[3] * u + 2 * c[2]) * u + c[1];
  const double Pv = ((cv[3] * u + cv[2]) * u + cv[1]) * u + cv[0];
  const double Puu = 6 * c[3] * u + 2 * c[2];
  const double Puv = (3 * cv[3] * u + 2 * cv[2]) * u + cv[1];
  const double Pvv = ((cvv[3] * u + cvv[2]) * u + cvv[1]) * u + cvv[0];

  value = P;
  GR[0] = Pu / HX;
  GR[1] = Pv / HY;
  HS[0] = Puu / (HX * HX);
  HS[1] = Puv / HX / HY;
  HS[2] = HS[1];
  HS[3] = Pvv / (HY * HY);
}

void BIEVAL(const double* X, const double* Y, GridView F, int NX, int NY, GridView FX,
            GridView FY, GridView FXY, double x, double y, double& value, double (&GR)[2],
            double (&HS)[4]) {
  const int i = cellAlong(X, NX, x);
  const int j = cellAlong(Y, NY, y);
  BICELL(i, j, X, Y, F, FX, FY, FXY, x, y, value, GR, HS);

  // On an interior knot line the second derivatives may jump: average over the cells that
  // meet there. The cell found has the knot as its lower edge.
  const bool AX = i > 1 && x == X[i];
  const bool AY = j > 1 && y == Y[j];
  CellResult h1, h2, h3;
  if (AX && AY) {
    BICELL(i - 1, j, X, Y, F, FX, FY, FXY, x, y, h1.value, h1.GR, h1.HS);
    BICELL(i, j - 1, X, Y, F, FX, FY, FXY, x, y, h2.value, h2.GR, h2.HS);
    BICELL(i - 1, j - 1, X, Y, F, FX, FY, FXY, x, y, h3.value, h3.GR, h3.HS);
    for (int k = 0; k < 4; ++k) HS[k] = (HS[k] + h1.HS[k] + h2.HS[k] + h3.HS[k]) / 4;
  } else if (AX || AY) {
    BICELL(AX ? i - 1 : i, AY ? j - 1 : j, X, Y, F, FX, FY, FXY, x, y, h1.value, h1.GR,
           h1.HS);
    for (int k = 0; k < 4; ++k) HS[k] = (HS[k] + h1.HS[k]) / 2;
  }
}

}  // namespace vorn
