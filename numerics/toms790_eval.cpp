// The evaluation of the cubic Shepard interpolant, CS2HES: the weighted mean of the nodal
// cubics with its gradient and Hessian, in one pass over the cells near the point; and the
// same pass over the nodes gathered cell by cell (ShepardLayout).
#include <emmintrin.h>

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

// Two doubles side by side in one SSE2 register, with the arithmetic of plain doubles lane
// by lane: each operation rounds as its scalar form does.
struct Pack2 {
  __m128d v;
};
inline Pack2 operator+(Pack2 a, Pack2 b) { return {_mm_add_pd(a.v, b.v)}; }
inline Pack2 operator-(Pack2 a, Pack2 b) { return {_mm_sub_pd(a.v, b.v)}; }
inline Pack2 operator*(Pack2 a, Pack2 b) { return {_mm_mul_pd(a.v, b.v)}; }
inline Pack2 operator/(Pack2 a, Pack2 b) { return {_mm_div_pd(a.v, b.v)}; }
inline Pack2 operator+(double a, Pack2 b) { return Pack2{_mm_set1_pd(a)} + b; }
inline Pack2 operator*(double a, Pack2 b) { return Pack2{_mm_set1_pd(a)} * b; }
inline Pack2 operator/(double a, Pack2 b) { return Pack2{_mm_set1_pd(a)} / b; }

// What one node adds to each of the twelve sums: its weight and the weight's partials,
// and the weight times its cubic and the partials of that product.
template <class V>
struct NodeTerms {
  V W, WX, WY, WXX, WXY, WYY;
  V WC, WCX, WCY, WCXX, WCXY, WCYY;
};

// The terms of one node at distance D from P (0 < D < R), INVR = 1 / R. A holds the node's
// nine coefficients A(1..9) in A[1..9], FK its value. V is double, or Pack2 for two nodes
// at once with the same operations in the same order.
template <class V>
inline NodeTerms<V> nodeTerms(V DELX, V DELY, V DXSQ, V DYSQ, V D, V INVR, const V* A, V FK) {
  NodeTerms<V> t;
  // The weight (1/D - 1/R)^3 and its partials.
  V T1 = 1.0 / D - INVR;
  t.W = T1 * T1 * T1;
  const V D3 = D * D * D;
  const V T2 = -3.0 * T1 * T1 / D3;
  t.WX = DELX * T2;
  t.WY = DELY * T2;
  T1 = 3.0 * T1 * (2.0 + 3.0 * D * T1) / (D3 * D3);
  t.WXX = T1 * DXSQ + T2;
  t.WXY = T1 * DELX * DELY;
  t.WYY = T1 * DYSQ + T2;

  // The nodal cubic and its partials at P.
  const V A1 = A[1], A2 = A[2], A3 = A[3], A4 = A[4], A5 = A[5];
  const V A6 = A[6], A7 = A[7], A8 = A[8], A9 = A[9];
  const V U1 = A1 * DELX + A2 * DELY + A5;
  const V U2 = U1 + U1 + A1 * DELX;
  const V U3 = A4 * DELY + A3 * DELX + A7;
  const V U4 = U3 + U3 + A4 * DELY;
  const V CK = (U1 * DELX + A6 * DELY + A8) * DELX + (U3 * DELY + A9) * DELY + FK;
  const V CKX = U2 * DELX + (A3 * DELY + A6) * DELY + A8;
  const V CKY = U4 * DELY + (A2 * DELX + A6) * DELX + A9;
  const V CKXX = 3.0 * A1 * DELX + U2;
  const V CKXY = 2.0 * (A2 * DELX + A3 * DELY) + A6;
  const V CKYY = 3.0 * A4 * DELY + U4;

  const V W = t.W, WX = t.WX, WY = t.WY;
  t.WC = W * CK;
  t.WCX = WX * CK + W * CKX;
  t.WCY = WY * CK + W * CKY;
  t.WCXX = W * CKXX + 2.0 * WX * CKX + CK * t.WXX;
  t.WCXY = W * CKXY + WX * CKY + WY * CKX + CK * t.WXY;
  t.WCYY = W * CKYY + 2.0 * WY * CKY + CK * t.WYY;
  return t;
}

inline void accumulate(const NodeTerms<double>& t, Sums& s) {
  s.SW += t.W;
  s.SWX += t.WX;
  s.SWY += t.WY;
  s.SWXX += t.WXX;
  s.SWXY += t.WXY;
  s.SWYY += t.WYY;
  s.SWC += t.WC;
  s.SWCX += t.WCX;
  s.SWCY += t.WCY;
  s.SWCXX += t.WCXX;
  s.SWCXY += t.WCXY;
  s.SWCYY += t.WCYY;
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
            accumulate(nodeTerms(DELX, DELY, DXSQ, DYSQ, D, 1.0 / R, AK, F[K]), s);
          }
          if (LNEXT[K] == K) break;
        }
      }
    }
    if (finish(s, r)) IER = 0;
  }
  write(r, C, CX, CY, CXX, CXY, CYY);  // all 0 for code 2
}

namespace {

// At and above this squared distance sqrt(DXSQ + DYSQ) >= R for certain: the bound lies a
// few rounding steps above R * R. A square below the normal range has lost its relative
// precision (or vanished), so such a node is always looked at.
double farSquare(double R) {
  const double RSQ = R * R;
  return RSQ >= std::numeric_limits<double>::min() ? RSQ * (1 + 1e-14)
                                                   : std::numeric_limits<double>::infinity();
}

// The distance of P from the interval [lo, hi] of one axis, 0 inside it. Rounding is
// monotone, so no node in the interval has a smaller |DELX| (or |DELY|) than this.
inline double gap(double p, double lo, double hi) {
  return p < lo ? lo - p : p > hi ? p - hi : 0.0;
}

// True when no node of the cell can reach P: the squared gap to the cell's box is at least
// the cell's farSq. By the same monotony every node's DXSQ + DYSQ is at least the squared
// gap, and so at least its own farSq.
inline bool outOfReach(const ShepardLayout::Cell& cell, double PX, double PY) {
  const double GX = gap(PX, cell.xlo, cell.xhi), GY = gap(PY, cell.ylo, cell.yhi);
  return GX * GX + GY * GY >= cell.farSq;
}

// Appends to `list` the nodes first .. end - 1 whose squared distance from P does not rule
// them out (DXSQ + DYSQ >= farSq false), two at a time, in their order.
inline int nodesNotRuledOut(const ShepardLayout& layout, int first, int end, __m128d PX,
                            __m128d PY, int* list, int count) {
  int k = first;
  for (; k + 1 < end; k += 2) {
    const __m128d DELX = _mm_sub_pd(PX, _mm_loadu_pd(layout.x + k));
    const __m128d DELY = _mm_sub_pd(PY, _mm_loadu_pd(layout.y + k));
    const __m128d DSQ = _mm_add_pd(_mm_mul_pd(DELX, DELX), _mm_mul_pd(DELY, DELY));
    const int keep = _mm_movemask_pd(_mm_cmpnge_pd(DSQ, _mm_loadu_pd(layout.farSq + k)));
    list[count] = k;
    count += keep & 1;
    list[count] = k + 1;
    count += keep >> 1;
  }
  if (k < end) {
    const double DELX = _mm_cvtsd_f64(PX) - layout.x[k];
    const double DELY = _mm_cvtsd_f64(PY) - layout.y[k];
    list[count] = k;
    count += !(DELX * DELX + DELY * DELY >= layout.farSq[k]);
  }
  return count;
}

inline Pack2 pair(double a, double b) { return {_mm_set_pd(b, a)}; }

// Adds the terms of lane 0 (lane = 0) or lane 1 (lane = 1) to the sums, which are held in
// pairs: (SW, SWX), (SWY, SWXX), (SWXY, SWYY), (SWC, SWCX), (SWCY, SWCXX), (SWCXY, SWCYY).
template <int lane>
inline void accumulateLane(const NodeTerms<Pack2>& t, __m128d (&sums)[6]) {
  const auto join = [](Pack2 a, Pack2 b) {
    return lane == 0 ? _mm_unpacklo_pd(a.v, b.v) : _mm_unpackhi_pd(a.v, b.v);
  };
  sums[0] = _mm_add_pd(sums[0], join(t.W, t.WX));
  sums[1] = _mm_add_pd(sums[1], join(t.WY, t.WXX));
  sums[2] = _mm_add_pd(sums[2], join(t.WXY, t.WYY));
  sums[3] = _mm_add_pd(sums[3], join(t.WC, t.WCX));
  sums[4] = _mm_add_pd(sums[4], join(t.WCY, t.WCXX));
  sums[5] = _mm_add_pd(sums[5], join(t.WCXY, t.WCYY));
}

Sums unpack(const __m128d (&sums)[6]) {
  double v[12];
  for (int i = 0; i < 6; ++i) _mm_storeu_pd(v + 2 * i, sums[i]);
  return {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11]};
}

// The nodes of `list` (count of them, count >= 1 in layout order), two at a time: the
// sums of their terms, or false and the node's results in r when P is one of them.
bool sumNodes(const ShepardLayout& layout, double PX, double PY, const int* list, int count,
              Sums& s, Results& r) {
  __m128d sums[6];
  for (__m128d& sum : sums) sum = _mm_setzero_pd();
  for (int i = 0; i < count; i += 2) {
    const int k0 = list[i], k1 = list[i + 1 < count ? i + 1 : i];
    const ShepardLayout::Node& n0 = layout.node[k0];
    const ShepardLayout::Node& n1 = layout.node[k1];
    const Pack2 DELX = Pack2{_mm_set1_pd(PX)} - pair(layout.x[k0], layout.x[k1]);
    const Pack2 DELY = Pack2{_mm_set1_pd(PY)} - pair(layout.y[k0], layout.y[k1]);
    const Pack2 DXSQ = DELX * DELX, DYSQ = DELY * DELY;
    const Pack2 D{_mm_sqrt_pd((DXSQ + DYSQ).v)};
    const __m128d within = _mm_cmplt_pd(D.v, _mm_set_pd(n1.r, n0.r));
    // The second lane of a lone last node repeats the first and is not added.
    const int reach = _mm_movemask_pd(within) & (i + 1 < count ? 3 : 1);
    const int atNodes = _mm_movemask_pd(_mm_cmpeq_pd(D.v, _mm_setzero_pd())) & reach;
    if (atNodes != 0) {
      const ShepardLayout::Node& at = (atNodes & 1) ? n0 : n1;
      r = atNode(at.a, at.f);
      return false;
    }
    Pack2 A[10];
    for (int j = 1; j <= 9; ++j) A[j] = pair(n0.a[j], n1.a[j]);
    const NodeTerms<Pack2> t = nodeTerms(DELX, DELY, DXSQ, DYSQ, D, pair(n0.invR, n1.invR), A,
                                         pair(n0.f, n1.f));
    if (reach & 1) accumulateLane<0>(t, sums);
    if (reach & 2) accumulateLane<1>(t, sums);
  }
  s = unpack(sums);
  return true;
}

}  // namespace

void shepardLayout(const double* X, const double* Y, const double* F, int NR,
                   const ShepardCellGrid& LCELL, const int* LNEXT, const double* RW,
                   const ShepardCoefficients& A, ShepardLayout& layout) {
  int next = 0;
  for (int J = 1; J <= NR; ++J) {
    for (int I = 1; I <= NR; ++I) {
      ShepardLayout::Cell& cell = layout.cells[ShepardLayout::cell(NR, I, J)];
      cell = {next, 0.0, 0.0, 0.0, 0.0, 0.0};
      for (int K = LCELL[I][J]; K != 0; K = LNEXT[K] == K ? 0 : LNEXT[K]) {
        const bool firstOfCell = next == cell.first;
        cell.xlo = firstOfCell ? X[K] : std::min(cell.xlo, X[K]);
        cell.xhi = firstOfCell ? X[K] : std::max(cell.xhi, X[K]);
        cell.ylo = firstOfCell ? Y[K] : std::min(cell.ylo, Y[K]);
        cell.yhi = firstOfCell ? Y[K] : std::max(cell.yhi, Y[K]);
        layout.x[next] = X[K];
        layout.y[next] = Y[K];
        layout.farSq[next] = farSquare(RW[K]);
        cell.farSq = std::max(cell.farSq, layout.farSq[next]);
        ShepardLayout::Node& node = layout.node[next++];
        node.r = RW[K];
        node.invR = 1.0 / RW[K];
        node.f = F[K];
        node.a[0] = 0.0;
        for (int i = 1; i <= 9; ++i) node.a[i] = A[i][K];
      }
    }
  }
  layout.cells[ShepardLayout::cell(NR, NR, NR) + 1] = {next, 0.0, 0.0, 0.0, 0.0, 0.0};
}

void evalShepardLayout(double PX, double PY, int NR, double XMIN, double YMIN, double DX, double DY,
                       double RMAX, const ShepardLayout& layout, double& C, double& CX, double& CY,
                       double& CXX, double& CXY, double& CYY, int& IER) {
  Results r{};
  IER = 2;
  int IMIN, IMAX, JMIN, JMAX;
  if (cellsToSearch(PX, PY, NR, XMIN, YMIN, DX, DY, RMAX, IMIN, IMAX, JMIN, JMAX)) {
    // The nodes that may reach P, in the order CS2HES meets them.
    int list[shepardMaxNodes];
    int count = 0;
    const __m128d PX2 = _mm_set1_pd(PX), PY2 = _mm_set1_pd(PY);
    for (int J = JMIN; J <= JMAX; ++J) {
      // The cells IMIN..IMAX of row J lie side by side; those out of reach at either end
      // are left out.
      int I1 = IMIN, I2 = IMAX;
      while (I1 <= I2 && outOfReach(layout.cells[ShepardLayout::cell(NR, I1, J)], PX, PY)) ++I1;
      while (I2 > I1 && outOfReach(layout.cells[ShepardLayout::cell(NR, I2, J)], PX, PY)) --I2;
      if (I1 > I2) continue;
      count = nodesNotRuledOut(layout, layout.cells[ShepardLayout::cell(NR, I1, J)].first,
                               layout.cells[ShepardLayout::cell(NR, I2, J) + 1].first, PX2, PY2,
                               list, count);
    }
    Sums s;
    if (count > 0 && !sumNodes(layout, PX, PY, list, count, s, r)) {
      write(r, C, CX, CY, CXX, CXY, CYY);
      IER = 0;
      return;
    }
    if (finish(s, r)) IER = 0;
  }
  write(r, C, CX, CY, CXX, CXY, CYY);
}

}  // namespace vorn
