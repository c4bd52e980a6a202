// The evaluation of the cubic Shepard interpolant, CS2HES: the weighted mean of the nodal
// cubics with its gradient and Hessian, in one pass over the cells near the point.
#include <algorithm>
#include <cmath>

#include "numerics/toms790.h"
#include "numerics/toms790_search.h"

namespace vorn {

void CS2HES(double PX, double PY, int N, const double* X, const double* Y, const double* F,
            int NR, const ShepardCellGrid& LCELL, const int* LNEXT, double XMIN, double YMIN,
            double DX, double DY, double RMAX, const double* RW, const ShepardCoefficients& A,
            double& C, double& CX, double& CY, double& CXX, double& CXY, double& CYY,
            int& IER) {
  if (N < 10 || NR < 1 || DX <= 0.0 || DY <= 0.0 || RMAX < 0.0 || N > shepardMaxNodes ||
      NR > shepardMaxCells) {
    IER = 1;
    return;
  }
  const auto noNodeInRange = [&] {
    C = CX = CY = CXX = CXY = CYY = 0.0;
    IER = 2;
  };

  // The cells met by the square of half-width RMAX about P; every node whose radius can
  // reach P lies in them. A NaN quotient (a non-finite point) meets no cell.
  const double QIMIN = (PX - XMIN - RMAX) / DX, QIMAX = (PX - XMIN + RMAX) / DX;
  const double QJMIN = (PY - YMIN - RMAX) / DY, QJMAX = (PY - YMIN + RMAX) / DY;
  if (std::isnan(QIMIN) || std::isnan(QIMAX) || std::isnan(QJMIN) || std::isnan(QJMAX)) {
    noNodeInRange();
    return;
  }
  const int IMIN = std::max(1, cellIndex(QIMIN));
  const int IMAX = std::min(NR, cellIndex(QIMAX));
  const int JMIN = std::max(1, cellIndex(QJMIN));
  const int JMAX = std::min(NR, cellIndex(QJMAX));
  if (IMIN > IMAX || JMIN > JMAX) {
    noNodeInRange();
    return;
  }

  double SW = 0, SWX = 0, SWY = 0, SWXX = 0, SWXY = 0, SWYY = 0;
  double SWC = 0, SWCX = 0, SWCY = 0, SWCXX = 0, SWCXY = 0, SWCYY = 0;
  for (int J = JMIN; J <= JMAX; ++J) {
    for (int I = IMIN; I <= IMAX; ++I) {
      int K = LCELL[I][J];
      if (K == 0) continue;
      for (;; K = LNEXT[K]) {
        const double DELX = PX - X[K];
        const double DELY = PY - Y[K];
        const double DXSQ = DELX * DELX;
        const double DYSQ = DELY * DELY;
        const double D = std::sqrt(DXSQ + DYSQ);
        const double R = RW[K];
        if (D < R) {
          const double A1 = A[1][K], A2 = A[2][K], A3 = A[3][K], A4 = A[4][K], A5 = A[5][K];
          const double A6 = A[6][K], A7 = A[7][K], A8 = A[8][K], A9 = A[9][K];
          if (D == 0.0) {
            // P is node K: the interpolant takes the node's value and cubic derivatives.
            C = F[K];
            CX = A8;
            CY = A9;
            CXX = 2.0 * A5;
            CXY = A6;
            CYY = 2.0 * A7;
            IER = 0;
            return;
          }

          // The weight (1/D - 1/R)^3 and its partials.
          double T1 = 1.0 / D - 1.0 / R;
          const double W = T1 * T1 * T1;
          const double D3 = D * D * D;
          const double T2 = -3.0 * T1 * T1 / D3;
          const double WX = DELX * T2;
          const double WY = DELY * T2;
          T1 = 3.0 * T1 * (2.0 + 3.0 * D * T1) / (D3 * D3);
          const double WXX = T1 * DXSQ + T2;
          const double WXY = T1 * DELX * DELY;
          const double WYY = T1 * DYSQ + T2;

          // The nodal cubic and its partials at P.
          const double U1 = A1 * DELX + A2 * DELY + A5;
          const double U2 = U1 + U1 + A1 * DELX;
          const double U3 = A4 * DELY + A3 * DELX + A7;
          const double U4 = U3 + U3 + A4 * DELY;
          const double CK = (U1 * DELX + A6 * DELY + A8) * DELX + (U3 * DELY + A9) * DELY + F[K];
          const double CKX = U2 * DELX + (A3 * DELY + A6) * DELY + A8;
          const double CKY = U4 * DELY + (A2 * DELX + A6) * DELX + A9;
          const double CKXX = 3.0 * A1 * DELX + U2;
          const double CKXY = 2.0 * (A2 * DELX + A3 * DELY) + A6;
          const double CKYY = 3.0 * A4 * DELY + U4;

          SW += W;
          SWX += WX;
          SWY += WY;
          SWXX += WXX;
          SWXY += WXY;
          SWYY += WYY;
          SWC += W * CK;
          SWCX += WX * CK + W * CKX;
          SWCY += WY * CK + W * CKY;
          SWCXX += W * CKXX + 2.0 * WX * CKX + CK * WXX;
          SWCXY += W * CKXY + WX * CKY + WY * CKX + CK * WXY;
          SWCYY += W * CKYY + 2.0 * WY * CKY + CK * WYY;
        }
        if (LNEXT[K] == K) break;
      }
    }
  }

  if (SW == 0.0) {
    noNodeInRange();
    return;
  }
  const double SWS = SW * SW;
  C = SWC / SW;
  CX = (SWCX * SW - SWC * SWX) / SWS;
  CY = (SWCY * SW - SWC * SWY) / SWS;
  CXX = ((SWCXX - 2.0 * SWX * CX) * SW - SWC * SWXX) / SWS;
  CXY = ((SWCXY - SWY * CX - SWX * CY) * SW - SWC * SWXY) / SWS;
  CYY = ((SWCYY - 2.0 * SWY * CY) * SW - SWC * SWYY) / SWS;
  IER = 0;
}

}  // namespace vorn
