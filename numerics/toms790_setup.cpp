// The set-up of the cubic Shepard interpolant, CSHEP2: for every node the radius of
// influence and the nodal cubic, a weighted least-squares fit to the nearest neighbours
// solved by Givens rotations one equation at a time.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "numerics/processor.h"
#include "numerics/toms790.h"
#include "numerics/toms790_rotation.h"
#include "numerics/toms790_search.h"

namespace vorn {
namespace {

constexpr double RTOL = 0.00001;  // squared distances within this relative gap are tied
constexpr double DTOL = 0.01;     // least acceptable DMIN * RC of a nodal fit
constexpr double beyondFactor = 1.1;  // squares the last distance when a radius must pass it
constexpr int dampingEquations = 4;

// One weighted equation of the fit of node k (XK, YK, FK) to the neighbour (XI, YI, FI):
// the nine monomials of the nodal cubic in coordinates scaled by SF, and the difference
// of the values, all weighted by 1/D - 1/RC. Zero outside the radius RC.
void SETUP2(double XK, double YK, double FK, double XI, double YI, double FI, double SF,
            double SFS, double SFC, double RC, double* ROW) {
  const double DX = XI - XK;
  const double DY = YI - YK;
  const double DXSQ = DX * DX;
  const double DYSQ = DY * DY;
  const double D = std::sqrt(DXSQ + DYSQ);
  if (D <= 0.0 || D >= RC) {
    for (int I = 1; I <= 10; ++I) ROW[I] = 0.0;
    return;
  }
  const double W = ((RC - D) / RC) / D;
  const double W1 = SF * W;
  const double W2 = SFS * W;
  const double W3 = SFC * W;
  ROW[1] = DXSQ * DX * W3;
  ROW[2] = DXSQ * DY * W3;
  ROW[3] = DX * DYSQ * W3;
  ROW[4] = DYSQ * DY * W3;
  ROW[5] = DXSQ * W2;
  ROW[6] = DX * DY * W2;
  ROW[7] = DYSQ * W2;
  ROW[8] = DX * W1;
  ROW[9] = DY * W1;
  ROW[10] = (FI - FK) * W;
}

static_assert(dampingEquations <= rotatedTogether, "the damping equations go in together");

// The rotation of equations into a fit's triangle (rotateIn), on the registers chosen for
// the set-up.
using RotateInFn = void (*)(WorkMatrix& B, int count, const int* E, const int* first,
                            const int* last);

// The smallest absolute pivot among equations first..9.
double smallestPivot(const WorkMatrix& B, int first) {
  double DMIN = std::abs(B[first][first]);
  for (int I = first + 1; I <= 9; ++I) DMIN = std::min(DMIN, std::abs(B[I][I]));
  return DMIN;
}

double squaredDistance(const double* X, const double* Y, int K, int L) {
  return (X[L] - X[K]) * (X[L] - X[K]) + (Y[L] - Y[K]) * (Y[L] - Y[K]);
}

// The neighbours of one node in order of distance, and the radii of its fit as far as
// they are chosen: NPTS(1..LNP) the neighbours found so far, NEQ the equations of the fit,
// RS the squared distance of the last neighbour found, RWS the squared radius of
// influence, RC the radius of the fit and SFS the squared scale of the coordinates.
struct NodeFit {
  int NPTS[shepardMaxNeighbours + 1];
  int LNP = 0;
  int NEQ = 0;
  double RS = 0.0;
  double RWS = 0.0;
  double RC = 0.0;
  double SFS = 0.0;
};

// The limits on the neighbours of one node: LMAX in all, NC for the fit, NW for the
// radius of influence.
struct NeighbourLimits {
  int LMAX;
  int NC;
  int NW;
  int NCWMAX;  // max(NC, NW)
};

// Gathers the neighbours in order of distance and chooses the radii: RW(K) and RC pass
// through the first neighbour after the NW-th (NC-th) that is not tied with the one
// before it. False for a duplicate node (a neighbour at distance zero).
template <class Nearest>
bool gatherNeighbours(int K, const Nearest& nearest, const NeighbourLimits& limits,
                      NodeFit& fit) {
  double RSOLD = 0.0, SUM = 0.0;
  for (;;) {
    SUM += fit.RS;
    if (fit.LNP == limits.LMAX) {
      // No untied neighbour within LMAX: the radii reach just beyond the last one.
      if (fit.RWS == 0.0) fit.RWS = beyondFactor * fit.RS;
      if (fit.RC == 0.0) {
        fit.NEQ = limits.LMAX;
        fit.RC = std::sqrt(beyondFactor * fit.RS);
        fit.SFS = fit.NEQ / SUM;
      }
      return true;
    }
    ++fit.LNP;
    RSOLD = fit.RS;
    int NP;
    nearest(K, NP, fit.RS);
    if (fit.RS == 0.0) return false;
    fit.NPTS[fit.LNP] = NP;
    if ((fit.RS - RSOLD) / fit.RS < RTOL) continue;
    if (fit.RWS == 0.0 && fit.LNP > limits.NW) fit.RWS = fit.RS;
    if (fit.RC == 0.0 && fit.LNP > limits.NC) {
      fit.NEQ = fit.LNP - 1;
      fit.RC = std::sqrt(fit.RS);
      fit.SFS = fit.NEQ / SUM;
    }
    if (fit.LNP > limits.NCWMAX) return true;
  }
}

// The node's scaled coordinates: SF, SFS = SF^2 and SFC = SF^3.
struct Scales {
  double SF;
  double SFS;
  double SFC;
};

// Accumulates equations I+1..NEQ of node K into the triangular factor, all at the same
// time: equation I <= 9 goes into row I, the later ones through the scratch slots. A
// widening only adds the newly included neighbours.
void accumulateEquations(const double* X, const double* Y, const double* F, int K,
                         const NodeFit& fit, const Scales& scales, RotateInFn rotations,
                         WorkMatrix& B, int& I) {
  int count = 0, E[rotatedTogether], first[rotatedTogether], last[rotatedTogether];
  while (I < fit.NEQ) {
    ++I;
    const int NP = fit.NPTS[I];
    E[count] = I <= 9 ? I : firstScratch + count;
    SETUP2(X[K], Y[K], F[K], X[NP], Y[NP], F[NP], scales.SF, scales.SFS, scales.SFC, fit.RC,
           B[E[count]]);
    first[count] = 1;
    last[count] = std::min(I, 10) - 1;
    ++count;
  }
  rotations(B, count, E, first, last);
}

// Still ill-conditioned with every neighbour: damps the cubic coefficients toward zero
// with four equations of weight 1/RC. False when the fit stays ill-conditioned.
bool dampCubicTerms(double RC, RotateInFn rotations, WorkMatrix& B) {
  const double STF = 1.0 / RC;
  int E[dampingEquations], first[dampingEquations], last[dampingEquations];
  for (int D = 1; D <= dampingEquations; ++D) {
    const int slot = firstScratch + D - 1;
    B[slot][D] = STF;
    for (int J = D + 1; J <= 10; ++J) B[slot][J] = 0.0;
    E[D - 1] = slot;
    first[D - 1] = D;
    last[D - 1] = 9;
  }
  rotations(B, dampingEquations, E, first, last);
  // Written as the refusal's test, which a NaN pivot fails.
  return !(smallestPivot(B, dampingEquations + 1) * RC < DTOL);
}

// Widens RC to the next neighbour that is not tied with the one before it. False when the
// search runs out of nodes.
template <class Nearest>
bool widenFit(const double* X, const double* Y, int K, const Nearest& nearest, int LMAX,
              NodeFit& fit) {
  for (;;) {
    const double RSOLD = fit.RS;
    ++fit.NEQ;
    if (fit.NEQ == LMAX) {
      fit.RC = std::sqrt(beyondFactor * fit.RS);
      return true;
    }
    int NP;
    if (fit.NEQ < fit.LNP) {
      NP = fit.NPTS[fit.NEQ + 1];
      fit.RS = squaredDistance(X, Y, K, NP);
    } else {
      ++fit.LNP;
      nearest(K, NP, fit.RS);
      if (NP == 0) return false;
      fit.NPTS[fit.LNP] = NP;
    }
    if ((fit.RS - RSOLD) / fit.RS < RTOL) continue;
    fit.RC = std::sqrt(fit.RS);
    return true;
  }
}

// Factors the weighted least-squares system of node K, widening RC while the fit is
// ill-conditioned: 0, or the IER of the failure (2: the search ran out of nodes, 3: the
// fit stays ill-conditioned with every neighbour).
template <class Nearest>
int factorNodalFit(const double* X, const double* Y, const double* F, int K,
                   const Nearest& nearest, int LMAX, const Scales& scales, RotateInFn rotations,
                   NodeFit& fit, WorkMatrix& B) {
  int I = 0;
  for (;;) {
    accumulateEquations(X, Y, F, K, fit, scales, rotations, B, I);
    if (smallestPivot(B, 1) * fit.RC >= DTOL) return 0;
    if (fit.NEQ == LMAX) return dampCubicTerms(fit.RC, rotations, B) ? 0 : 3;
    if (!widenFit(X, Y, K, nearest, LMAX, fit)) return 2;
  }
}

// Back substitution into the nodal cubic of node K, then the column scaling undone.
void solveNodalCubic(const WorkMatrix& B, const Scales& scales, int K, ShepardCoefficients& A) {
  for (int R = 9; R >= 1; --R) {
    double T = 0.0;
    for (int J = R + 1; J <= 9; ++J) T += B[R][J] * A[J][K];
    A[R][K] = (B[R][10] - T) / B[R][R];
  }
  for (int R = 1; R <= 4; ++R) A[R][K] *= scales.SFC;
  for (int R = 5; R <= 7; ++R) A[R][K] *= scales.SFS;
  for (int R = 8; R <= 9; ++R) A[R][K] *= scales.SF;
}

// GETNP2 about a node, by the faster search where every coordinate is finite.
class Neighbours {
 public:
  Neighbours(int N, const double* X, const double* Y, int NR, const ShepardCellGrid& LCELL,
             int* LNEXT, double XMIN, double YMIN, double DX, double DY)
      : X_(X), Y_(Y), NR_(NR), LCELL_(LCELL), LNEXT_(LNEXT), XMIN_(XMIN), YMIN_(YMIN), DX_(DX),
        DY_(DY) {
    const auto isFinite = [](double v) { return std::isfinite(v); };
    if (std::all_of(X + 1, X + N + 1, isFinite) && std::all_of(Y + 1, Y + N + 1, isFinite))
      search_.emplace(X, Y, NR, LCELL, LNEXT, XMIN, YMIN, DX, DY);
  }

  // Starts the search about node K.
  void about(int K) const {
    if (search_) search_->about(K);
  }

  // The nearest unmarked node NP to node K, now marked, and its squared distance RS.
  void operator()(int K, int& NP, double& RS) const {
    if (search_)
      search_->next(LNEXT_, NP, RS);
    else
      GETNP2(X_[K], Y_[K], X_, Y_, NR_, LCELL_, LNEXT_, XMIN_, YMIN_, DX_, DY_, NP, RS);
  }

 private:
  const double* X_;
  const double* Y_;
  int NR_;
  const ShepardCellGrid& LCELL_;
  int* LNEXT_;
  double XMIN_, YMIN_, DX_, DY_;
  mutable std::optional<NeighbourSearch> search_;
};

}  // namespace

void CSHEP2(int N, const double* X, const double* Y, const double* F, int NC, int NW, int NR,
            ShepardCellGrid& LCELL, int* LNEXT, double& XMIN, double& YMIN, double& DX,
            double& DY, double& RMAX, double* RW, ShepardCoefficients& A, int& IER) {
  CSHEP2With(N, X, Y, F, NC, NW, NR, LCELL, LNEXT, XMIN, YMIN, DX, DY, RMAX, RW, A, IER,
             ShepardKernel::best);
}

void CSHEP2With(int N, const double* X, const double* Y, const double* F, int NC, int NW,
                int NR, ShepardCellGrid& LCELL, int* LNEXT, double& XMIN, double& YMIN,
                double& DX, double& DY, double& RMAX, double* RW, ShepardCoefficients& A,
                int& IER, ShepardKernel kernel) {
  // Fewer than ten nodes fail the test on NC below; testing N's range first only keeps
  // N - 1 from overflowing.
  if (N < 1 || N > shepardMaxNodes) {
    IER = 1;
    return;
  }
  const NeighbourLimits limits{std::min(shepardMaxNeighbours, N - 1), NC, NW, std::max(NC, NW)};
  if (NC < 9 || NW < 1 || limits.NCWMAX > limits.LMAX || NR < 1 || NR > shepardMaxCells) {
    IER = 1;
    return;
  }

  double XMN, YMN, DXG, DYG;
  int storeCode;
  STORE2(N, X, Y, NR, LCELL, LNEXT, XMN, YMN, DXG, DYG, storeCode);
  const auto writeGrid = [&] {
    XMIN = XMN;
    YMIN = YMN;
    DX = DXG;
    DY = DYG;
  };
  if (storeCode != 0) {
    writeGrid();
    IER = 3;
    return;
  }

  const Neighbours nearest(N, X, Y, NR, LCELL, LNEXT, XMN, YMN, DXG, DYG);
  // Four entries at a time where the processor runs AVX2.
  const RotateInFn rotations = kernel == ShepardKernel::best && processorRunsAvx2()
                                   ? &rotateInAvx2
                                   : &rotateIn<BaselineLanes>;
  WorkMatrix B = {};
  double RSMX = 0.0;
  for (int K = 1; K <= N; ++K) {
    LNEXT[K] = -LNEXT[K];
    nearest.about(K);
    NodeFit fit;
    if (!gatherNeighbours(K, nearest, limits, fit)) {
      IER = 2;
      return;
    }
    RW[K] = std::sqrt(fit.RWS);
    if (fit.RWS > RSMX) RSMX = fit.RWS;
    const double SF = std::sqrt(fit.SFS);
    const Scales scales{SF, fit.SFS, SF * fit.SFS};

    const int failure =
        factorNodalFit(X, Y, F, K, nearest, limits.LMAX, scales, rotations, fit, B);
    if (failure == 3) writeGrid();
    if (failure != 0) {
      IER = failure;
      return;
    }
    solveNodalCubic(B, scales, K, A);

    LNEXT[K] = std::abs(LNEXT[K]);
    for (int L = 1; L <= fit.LNP; ++L) LNEXT[fit.NPTS[L]] = std::abs(LNEXT[fit.NPTS[L]]);
  }

  writeGrid();
  RMAX = std::sqrt(RSMX);
  IER = 0;
}

}  // namespace vorn
