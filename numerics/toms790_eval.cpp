// The evaluation of the cubic Shepard interpolant, CS2HES: the weighted mean of the nodal
// cubics with its gradient and Hessian, in one pass over the cells near the point; and the
// same pass over the nodes gathered cell by cell (ShepardLayout).
#include <algorithm>
#include <cmath>
#include <limits>

#include "numerics/toms790.h"
#include "numerics/toms790_search.h"

namespace vorn {
namespace {

// The cells met by the square of half-width RMAX about P; every node whose radius can
// reach P lies in them. False when the square meets no cell (a NaN quotient, from a
// non-finite point, meets none).
bool cellsToSearch(double PX, double PY, int NR, double XMIN, double YMIN, double DX, double DY,
                   double RMAX, int& IMIN, int& IMAX, int& JMIN, int& JMAX) {
  const double QIMIN = (PX - XMIN - RMAX) / DX, QIMAX = (PX - XMIN + RMAX) / DX;
  const double QJMIN = (PY - YMIN - RMAX) / DY, QJMAX = (PY - YMIN + RMAX) / DY;
  if (std::isnan(QIMIN) || std::isnan(QIMAX) || std::isnan(QJMIN) || std::isnan(QJMAX))
    return false;
  IMIN = std::max(1, cellIndex(QIMIN));
  IMAX = std::min(NR, cellIndex(QIMAX));
  JMIN = std::max(1, cellIndex(QJMIN));
  JMAX = std::min(NR, cellIndex(QJMAX));
  return IMIN <= IMAX && JMIN <= JMAX;
}

// The twelve running sums and the results they give.
struct Sums {
  double SW = 0, SWX = 0, SWY = 0, SWXX = 0, SWXY = 0, SWYY = 0;
  double SWC = 0, SWCX = 0, SWCY = 0, SWCXX = 0, SWCXY = 0, SWCYY = 0;
};

struct Results {
  double C, CX, CY, CXX, CXY, CYY;
};

// One node at distance D from P (0 < D < R): its weight times its cubic, added to the
// sums. A holds the node's nine coefficients A(1..9) in A[1..9], FK its value.
inline void accumulate(double DELX, double DELY, double DXSQ, double DYSQ, double D, double R,
                       const double* A, double FK, Sums& s) {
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
  const double A1 = A[1], A2 = A[2], A3 = A[3], A4 = A[4], A5 = A[5];
  const double A6 = A[6], A7 = A[7], A8 = A[8], A9 = A[9];
  const double U1 = A1 * DELX + A2 * DELY + A5;
  const double U2 = U1 + U1 + A1 * DELX;
  const double U3 = A4 * DELY + A3 * DELX + A7;
  const double U4 = U3 + U3 + A4 * DELY;
  const double CK = (U1 * DELX + A6 * DELY + A8) * DELX + (U3 * DELY + A9) * DELY + FK;
  const double CKX = U2 * DELX + (A3 * DELY + A6) * DELY + A8;
  const double CKY = U4 * DELY + (A2 * DELX + A6) * DELX + A9;
  const double CKXX = 3.0 * A1 * DELX + U2;
  const double CKXY = 2.0 * (A2 * DELX + A3 * DELY) + A6;
  const double CKYY = 3.0 * A4 * DELY + U4;

  s.SW += W;
  s.SWX += WX;
  s.SWY += WY;
  s.SWXX += WXX;
  s.SWXY += WXY;
  s.SWYY += WYY;
  s.SWC += W * CK;
  s.SWCX += WX * CK + W * CKX;
  s.SWCY += WY * CK + W * CKY;
  s.SWCXX += W * CKXX + 2.0 * WX * CKX + CK * WXX;
  s.SWCXY += W * CKXY + WX * CKY + WY * CKX + CK * WXY;
  s.SWCYY += W * CKYY + 2.0 * WY * CKY + CK * WYY;
}

// P is the node with value FK and coefficients A: its value and cubic derivatives.
inline Results atNode(const double* A, double FK) {
  return {FK, A[8], A[9], 2.0 * A[5], A[6], 2.0 * A[7]};
}

// The results of the sums; false when no node has P inside its radius.
inline bool finish(const Sums& s, Results& r) {
  if (s.SW == 0.0) return false;
  const double SW = s.SW, SWS = SW * SW;
  r.C = s.SWC / SW;
  r.CX = (s.SWCX * SW - s.SWC * s.SWX) / SWS;
  r.CY = (s.SWCY * SW - s.SWC * s.SWY) / SWS;
  r.CXX = ((s.SWCXX - 2.0 * s.SWX * r.CX) * SW - s.SWC * s.SWXX) / SWS;
  r.CXY = ((s.SWCXY - s.SWY * r.CX - s.SWX * r.CY) * SW - s.SWC * s.SWXY) / SWS;
  r.CYY = ((s.SWCYY - 2.0 * s.SWY * r.CY) * SW - s.SWC * s.SWYY) / SWS;
  return true;
}

void write(const Results& r, double& C, double& CX, double& CY, double& CXX, double& CXY,
           double& CYY) {
  C = r.C;
  CX = r.CX;
  CY = r.CY;
  CXX = r.CXX;
  CXY = r.CXY;
  CYY = r.CYY;
}

}  // namespace

void CS2HES(double PX, double PY, int N, const double* X, const double* Y, const double* F, int NR,
            const ShepardCellGrid& LCELL, const int* LNEXT, double XMIN, double YMIN, double DX,
            double DY, double RMAX, const double* RW, const ShepardCoefficients& A, double& C,
            double& CX, double& CY, double& CXX, double& CXY, double& CYY, int& IER) {
  if (N < 10 || NR < 1 || DX <= 0.0 || DY <= 0.0 || RMAX < 0.0 || N > shepardMaxNodes ||
      NR > shepardMaxCells) {
    IER = 1;
    return;
  }
  Results r{};
  IER = 2;
  int IMIN, IMAX, JMIN, JMAX;
  if (cellsToSearch(PX, PY, NR, XMIN, YMIN, DX, DY, RMAX, IMIN, IMAX, JMIN, JMAX)) {
    Sums s;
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
            const double AK[10] = {0,       A[1][K], A[2][K], A[3][K], A[4][K],
                                   A[5][K], A[6][K], A[7][K], A[8][K], A[9][K]};
            if (D == 0.0) {
              write(atNode(AK, F[K]), C, CX, CY, CXX, CXY, CYY);
              IER = 0;
              return;
            }
            accumulate(DELX, DELY, DXSQ, DYSQ, D, R, AK, F[K], s);
          }
          if (LNEXT[K] == K) break;
        }
      }
    }
    if (finish(s, r)) IER = 0;
  }
  write(r, C, CX, CY, CXX, CXY, CYY);  // all 0 for code 2
}

void shepardLayout(const double* X, const double* Y, const double* F, int NR,
                   const ShepardCellGrid& LCELL, const int* LNEXT, const double* RW,
                   const ShepardCoefficients& A, ShepardLayout& layout) {
  int next = 0;
  for (int J = 1; J <= NR; ++J) {
    for (int I = 1; I <= NR; ++I) {
      layout.first[ShepardLayout::cell(NR, I, J)] = next;
      for (int K = LCELL[I][J]; K != 0; K = LNEXT[K] == K ? 0 : LNEXT[K]) {
        ShepardLayout::Node& node = layout.node[next++];
        node.x = X[K];
        node.y = Y[K];
        node.r = RW[K];
        // At and above this squared distance sqrt(DXSQ + DYSQ) >= R for certain: the bound
        // lies a few rounding steps above R * R. A square below the normal range has lost
        // its relative precision (or vanished), so such a node is always looked at.
        const double RSQ = RW[K] * RW[K];
        node.farSq = RSQ >= std::numeric_limits<double>::min()
                         ? RSQ * (1 + 1e-14)
                         : std::numeric_limits<double>::infinity();
        node.f = F[K];
        for (int i = 1; i <= 9; ++i) node.a[i] = A[i][K];
      }
    }
  }
  layout.first[ShepardLayout::cell(NR, NR, NR) + 1] = next;
}

void evalShepardLayout(double PX, double PY, int NR, double XMIN, double YMIN, double DX, double DY,
                       double RMAX, const ShepardLayout& layout, double& C, double& CX, double& CY,
                       double& CXX, double& CXY, double& CYY, int& IER) {
  Results r{};
  IER = 2;
  int IMIN, IMAX, JMIN, JMAX;
  if (cellsToSearch(PX, PY, NR, XMIN, YMIN, DX, DY, RMAX, IMIN, IMAX, JMIN, JMAX)) {
    Sums s;
    for (int J = JMIN; J <= JMAX; ++J) {
      // The cells IMIN..IMAX of row J lie side by side, each in its chain's order.
      const int end = layout.first[ShepardLayout::cell(NR, IMAX, J) + 1];
      for (int k = layout.first[ShepardLayout::cell(NR, IMIN, J)]; k < end; ++k) {
        const ShepardLayout::Node& node = layout.node[k];
        const double DELX = PX - node.x;
        const double DELY = PY - node.y;
        const double DXSQ = DELX * DELX;
        const double DYSQ = DELY * DELY;
        if (DXSQ + DYSQ >= node.farSq) continue;
        const double D = std::sqrt(DXSQ + DYSQ);
        const double R = node.r;
        if (D < R) {
          if (D == 0.0) {
            write(atNode(node.a, node.f), C, CX, CY, CXX, CXY, CYY);
            IER = 0;
            return;
          }
          accumulate(DELX, DELY, DXSQ, DYSQ, D, R, node.a, node.f, s);
        }
      }
    }
    if (finish(s, r)) IER = 0;
  }
  write(r, C, CX, CY, CXX, CXY, CYY);
}

}  // namespace vorn
