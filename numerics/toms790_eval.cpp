// The evaluation of the cubic Shepard interpolant, CS2HES: the weighted mean of the nodal
// cubics with its gradient and Hessian, in one pass over the cells near the point; and the
// same pass over the nodes gathered cell by cell (ShepardLayout).
#include <algorithm>
#include <cmath>
#include <limits>

#include "numerics/processor.h"
#include "numerics/toms790.h"
#include "numerics/toms790_search.h"
#include "numerics/toms790_terms.h"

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
// by lane: each operation rounds as its scalar form does. See sumShepardNodes.
struct Pack2 {
  __m128d v;

  static constexpr int width = 2;
  static __m128d add(__m128d a, __m128d b) { return _mm_add_pd(a, b); }
  static __m128d sub(__m128d a, __m128d b) { return _mm_sub_pd(a, b); }
  static __m128d mul(__m128d a, __m128d b) { return _mm_mul_pd(a, b); }
  static __m128d div(__m128d a, __m128d b) { return _mm_div_pd(a, b); }
  static Pack2 broadcast(double a) { return {_mm_set1_pd(a)}; }
  static Pack2 load(const double* p) { return {_mm_loadu_pd(p)}; }
  // out[i], lane l = v[l][i], i = 0..3: four fields of two (four) nodes.
  static void load4(const double* const (&v)[2], Pack2* out) {
    for (int i = 0; i < 4; i += 2) {
      const __m128d a = _mm_loadu_pd(v[0] + i), b = _mm_loadu_pd(v[1] + i);
      out[i] = {_mm_unpacklo_pd(a, b)};
      out[i + 1] = {_mm_unpackhi_pd(a, b)};
    }
  }
  static Pack2 sqrt(Pack2 a) { return {_mm_sqrt_pd(a.v)}; }
  static int lessMask(Pack2 a, Pack2 b) { return _mm_movemask_pd(_mm_cmplt_pd(a.v, b.v)); }
  static int notGreaterEqualMask(Pack2 a, Pack2 b) {
    return _mm_movemask_pd(_mm_cmpnge_pd(a.v, b.v));
  }
  static int zeroMask(Pack2 a) { return _mm_movemask_pd(_mm_cmpeq_pd(a.v, _mm_setzero_pd())); }
  // The sums in pairs: (SW, SWX), (SWY, SWXX), (SWXY, SWYY), (SWC, SWCX), (SWCY, SWCXX),
  // (SWCXY, SWCYY).
  struct Sums {
    __m128d v[6] = {};
    void add(const NodeTerms<Pack2>& t, int reach);
    void store(double (&sums)[12]) const {
      for (int j = 0; j < 6; ++j) _mm_storeu_pd(sums + 2 * j, v[j]);
    }
  };
};
void Pack2::Sums::add(const NodeTerms<Pack2>& t, int reach) {
  const auto order = t.inOrder();
  const auto& terms = order.term;
  if (reach & 1)
    for (int j = 0; j < 6; ++j)
      v[j] = _mm_add_pd(v[j], _mm_unpacklo_pd(terms[2 * j]->v, terms[2 * j + 1]->v));
  if (reach & 2)
    for (int j = 0; j < 6; ++j)
      v[j] = _mm_add_pd(v[j], _mm_unpackhi_pd(terms[2 * j]->v, terms[2 * j + 1]->v));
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
            NodeTerms<double> t;
            weightTerms(DELX, DELY, DXSQ, DYSQ, D, 1.0 / R, t);
            cubicTerms(DELX, DELY, AK, F[K], t);
            accumulate(t, s);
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

// Read once, so that an evaluation tests a constant.
const bool useAvx2 = processorRunsAvx2();

}  // namespace

void shepardLayout(const double* X, const double* Y, const double* F, int NR,
                   const ShepardCellGrid& LCELL, const int* LNEXT, const double* RW,
                   const ShepardCoefficients& A, ShepardLayout& layout) {
  int next = 0;
  for (int J = 1; J <= NR; ++J) {
    ShepardLayout::Row& row = layout.rows[J - 1];
    row = {{0.0, 0.0}, {0.0, 0.0}, 0.0};
    const int firstOfRow = next;
    for (int I = 1; I <= NR; ++I) {
      layout.first[ShepardLayout::cell(NR, I, J)] = next;
      for (int K = LCELL[I][J]; K != 0; K = LNEXT[K] == K ? 0 : LNEXT[K]) {
        const double at[2] = {X[K], Y[K]};
        for (int axis = 0; axis < 2; ++axis) {
          row.lo[axis] = next == firstOfRow ? at[axis] : std::min(row.lo[axis], at[axis]);
          row.hi[axis] = next == firstOfRow ? at[axis] : std::max(row.hi[axis], at[axis]);
        }
        layout.x[next] = X[K];
        layout.y[next] = Y[K];
        layout.farSq[next] = farSquare(RW[K]);
        row.farSq = std::max(row.farSq, layout.farSq[next]);
        using Node = ShepardLayout::Node;
        Node& node = layout.node[next++];
        node = {};
        node.v[Node::x] = X[K];
        node.v[Node::y] = Y[K];
        node.v[Node::r] = RW[K];
        node.v[Node::invR] = 1.0 / RW[K];
        node.v[Node::f] = F[K];
        for (int i = 1; i <= 9; ++i) node.v[Node::a + i] = A[i][K];
      }
    }
  }
  layout.first[ShepardLayout::cell(NR, NR, NR) + 1] = next;
}

void evalShepardLayout(double PX, double PY, int NR, double XMIN, double YMIN, double DX, double DY,
                       double RMAX, const ShepardLayout& layout, double& C, double& CX, double& CY,
                       double& CXX, double& CXY, double& CYY, int& IER, ShepardKernel kernel) {
  Results r{};
  IER = 2;
  int IMIN, IMAX, JMIN, JMAX;
  if (cellsToSearch(PX, PY, NR, XMIN, YMIN, DX, DY, RMAX, IMIN, IMAX, JMIN, JMAX)) {
    const ShepardSquare square{IMIN, IMAX, JMIN, JMAX, NR};
    double sums[12];
    const int at = useAvx2 && kernel == ShepardKernel::best
                       ? sumShepardLayoutAvx2(layout, square, PX, PY, sums)
                       : sumShepardLayout<Pack2>(layout, square, PX, PY, sums);
    if (at >= 0) {
      const double* v = layout.node[at].v;
      write(atNode(v + ShepardLayout::Node::a, v[ShepardLayout::Node::f]), C, CX, CY, CXX, CXY,
            CYY);
      IER = 0;
      return;
    }
    const Sums s{sums[0], sums[1], sums[2], sums[3], sums[4],  sums[5],
                 sums[6], sums[7], sums[8], sums[9], sums[10], sums[11]};
    if (finish(s, r)) IER = 0;
  }
  write(r, C, CX, CY, CXX, CXY, CYY);
}

}  // namespace vorn
