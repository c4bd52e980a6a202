// The cell grid of the cubic Shepard interpolant (STORE2) and the nearest unmarked node
// search over it (GETNP2).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "numerics/toms790_search.h"

namespace vorn {

void STORE2(int N, const double* X, const double* Y, int NR, ShepardCellGrid& LCELL,
            int* LNEXT, double& XMIN, double& YMIN, double& DX, double& DY, int& IER) {
  if (N < 2 || NR < 1) {
    IER = 1;
    return;
  }
  double XMN = X[1], XMX = X[1], YMN = Y[1], YMX = Y[1];
  for (int K = 2; K <= N; ++K) {
    if (X[K] < XMN) XMN = X[K];
    if (X[K] > XMX) XMX = X[K];
    if (Y[K] < YMN) YMN = Y[K];
    if (Y[K] > YMX) YMX = Y[K];
  }
  XMIN = XMN;
  YMIN = YMN;
  DX = (XMX - XMN) / NR;
  DY = (YMX - YMN) / NR;
  if (DX == 0.0 || DY == 0.0) {
    IER = 2;
    return;
  }
  for (int I = 1; I <= NR; ++I)
    for (int J = 1; J <= NR; ++J) LCELL[I][J] = 0;
  // From the last node down, so that every chain ascends. No node lies left of XMIN or
  // below YMIN, so the quotients are never negative (a NaN one gives cell 1).
  for (int K = N; K >= 1; --K) {
    const int I = std::min(NR, cellIndex((X[K] - XMIN) / DX));
    const int J = std::min(NR, cellIndex((Y[K] - YMIN) / DY));
    const int L = LCELL[I][J];
    LNEXT[K] = L != 0 ? L : K;
    LCELL[I][J] = K;
  }
  IER = 0;
}

void GETNP2(double PX, double PY, const double* X, const double* Y, int NR,
            const ShepardCellGrid& LCELL, int* LNEXT, double XMIN, double YMIN, double DX,
            double DY, int& NP, double& DSQ) {
  NP = 0;
  DSQ = 0.0;
  if (NR < 1 || DX <= 0.0 || DY <= 0.0) return;

  // The cells still to be searched; the whole grid until the first candidate is found.
  int IMIN = 1, IMAX = NR, JMIN = 1, JMAX = NR;
  const double DELX = PX - XMIN;
  const double DELY = PY - YMIN;
  const int I0 = std::clamp(cellIndex(DELX / DX), 1, NR);
  const int J0 = std::clamp(cellIndex(DELY / DY), 1, NR);
  // The current layer: the border of the square I1..I2 x J1..J2 around the start cell.
  int I1 = I0, I2 = I0, J1 = J0, J2 = J0;
  bool found = false;
  int LMIN = 0;
  double RSMIN = 0.0;

  for (;;) {
    for (int J = J1; J <= J2; ++J) {
      if (J > JMAX) break;
      if (J < JMIN) continue;
      for (int I = I1; I <= I2; ++I) {
        if (I > IMAX) break;
        if (I < IMIN) continue;
        if (J != J1 && J != J2 && I != I1 && I != I2) continue;  // scanned in a layer before
        int L = LCELL[I][J];
        if (L == 0) continue;
        for (;;) {
          const int LN = LNEXT[L];
          if (LN >= 0) {
            const double RSQ = (X[L] - PX) * (X[L] - PX) + (Y[L] - PY) * (Y[L] - PY);
            if (!found) {
              // Only the cells that the circle through the first candidate meets can
              // hold a nearer node.
              found = true;
              LMIN = L;
              RSMIN = RSQ;
              const double R = std::sqrt(RSMIN);
              IMIN = std::max(1, cellIndex((DELX - R) / DX));
              IMAX = std::min(NR, cellIndex((DELX + R) / DX));
              JMIN = std::max(1, cellIndex((DELY - R) / DY));
              JMAX = std::min(NR, cellIndex((DELY + R) / DY));
            } else if (RSQ < RSMIN) {
              LMIN = L;
              RSMIN = RSQ;
            }
          }
          const int next = std::abs(LN);
          if (next == L) break;
          L = next;
        }
      }
    }
    if (I1 <= IMIN && I2 >= IMAX && J1 <= JMIN && J2 >= JMAX) break;
    --I1;
    ++I2;
    --J1;
    ++J2;
  }

  if (!found) return;
  LNEXT[LMIN] = -LNEXT[LMIN];
  NP = LMIN;
  DSQ = RSMIN;
}

}  // namespace vorn
