// The cubic Shepard set-up in its plainest form: a fresh GETNP2 for every neighbour and one
// Givens rotation at a time. The library's set-up finds the neighbours and applies the
// rotations in faster ways; it must match this one bit for bit.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "numerics/toms790_search.h"
#include "tests/reference/reference_setup.h"

namespace vorn::reference {

namespace {

constexpr int maxNeighbours = 40;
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

// The plane rotation (C, S) that zeroes B against A: A becomes the rotated pivot, B a
// value from which the rotation could be rebuilt.
void GIVENS(double& A, double& B, double& C, double& S) {
  if (std::abs(A) > std::abs(B)) {
    const double U = A + A;
    const double V = B / U;
    const double R = std::sqrt(0.25 + V * V) * U;
    C = A / R;
    S = V * (C + C);
    B = S;
    A = R;
  } else if (B != 0.0) {
    const double U = B + B;
    const double V = A / U;
    A = std::sqrt(0.25 + V * V) * U;
    S = B / A;
    C = V * (S + S);
    B = 1.0;
    if (C != 0.0) B = 1.0 / C;
  } else {
    C = 1.0;
    S = 0.0;
  }
}

// Applies the rotation (C, S) to the pairs (X(i), Y(i)), i = 1..N.
void ROTATE(int N, double C, double S, double* X, double* Y) {
  for (int I = 1; I <= N; ++I) {
    const double XI = X[I];
    const double YI = Y[I];
    X[I] = C * XI + S * YI;
    Y[I] = -S * XI + C * YI;
  }
}

// Rotates the scratch equation E of B into the triangle of equations 1..last.
// B[e][i] is entry i of equation e; entries 1..9 multiply the scaled coefficients and
// entry 10 is the right-hand side.
void rotateIn(double (&B)[11][11], int first, int last, int E) {
  for (int J = first; J <= last; ++J) {
    double C, S;
    GIVENS(B[J][J], B[E][J], C, S);
    ROTATE(10 - J, C, S, &B[J][J], &B[E][J]);
  }
}

// The smallest absolute pivot among equations first..9.
double smallestPivot(const double (&B)[11][11], int first) {
  double DMIN = std::abs(B[first][first]);
  for (int I = first + 1; I <= 9; ++I) DMIN = std::min(DMIN, std::abs(B[I][I]));
  return DMIN;
}

double squaredDistance(const double* X, const double* Y, int K, int L) {
  return (X[L] - X[K]) * (X[L] - X[K]) + (Y[L] - Y[K]) * (Y[L] - Y[K]);
}

}  // namespace

void stepByStepCSHEP2(int N, const double* X, const double* Y, const double* F, int NC, int NW,
                      int NR, ShepardCellGrid& LCELL, int* LNEXT, double& XMIN, double& YMIN,
                      double& DX, double& DY, double& RMAX, double* RW, ShepardCoefficients& A,
                      int& IER) {
  // Fewer than ten nodes fail the test on NC below; testing N's range first only keeps
  // N - 1 from overflowing.
  if (N < 1 || N > shepardMaxNodes) {
    IER = 1;
    return;
  }
  const int LMAX = std::min(maxNeighbours, N - 1);
  const int NCWMAX = std::max(NC, NW);
  if (NC < 9 || NW < 1 || NCWMAX > LMAX || NR < 1 || NR > shepardMaxCells) {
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

  int NPTS[maxNeighbours + 1];
  double B[11][11];
  double RSMX = 0.0;
  for (int K = 1; K <= N; ++K) {
    // Gather the neighbours in order of distance and choose the radii: RW(K) and RC pass
    // through the first neighbour after the NW-th (NC-th) that is not tied with the one
    // before it.
    LNEXT[K] = -LNEXT[K];
    double RS = 0.0, RSOLD = 0.0, SUM = 0.0, RWS = 0.0, RC = 0.0, SFS = 0.0;
    int LNP = 0, NEQ = 0;
    for (;;) {
      SUM += RS;
      if (LNP == LMAX) {
        // No untied neighbour within LMAX: the radii reach just beyond the last one.
        if (RWS == 0.0) RWS = beyondFactor * RS;
        if (RC == 0.0) {
          NEQ = LMAX;
          RC = std::sqrt(beyondFactor * RS);
          SFS = NEQ / SUM;
        }
        break;
      }
      ++LNP;
      RSOLD = RS;
      int NP;
      GETNP2(X[K], Y[K], X, Y, NR, LCELL, LNEXT, XMN, YMN, DXG, DYG, NP, RS);
      if (RS == 0.0) {
        IER = 2;
        return;
      }
      NPTS[LNP] = NP;
      if ((RS - RSOLD) / RS < RTOL) continue;
      if (RWS == 0.0 && LNP > NW) RWS = RS;
      if (RC == 0.0 && LNP > NC) {
        NEQ = LNP - 1;
        RC = std::sqrt(RS);
        SFS = NEQ / SUM;
      }
      if (LNP > NCWMAX) break;
    }

    RW[K] = std::sqrt(RWS);
    if (RWS > RSMX) RSMX = RWS;
    const double SF = std::sqrt(SFS);
    const double SFC = SF * SFS;

    // Accumulate the triangular factor; equation 10 is the scratch slot for the
    // equations beyond the ninth. A widening only adds the newly included neighbours.
    int I = 0;
    for (;;) {
      while (I < NEQ) {
        ++I;
        const int NP = NPTS[I];
        const int IROW = std::min(I, 10);
        SETUP2(X[K], Y[K], F[K], X[NP], Y[NP], F[NP], SF, SFS, SFC, RC, B[IROW]);
        if (I > 1) rotateIn(B, 1, IROW - 1, IROW);
      }
      if (smallestPivot(B, 1) * RC >= DTOL) break;

      if (NEQ == LMAX) {
        // Still ill-conditioned with every neighbour: damp the cubic coefficients
        // toward zero with four equations of weight 1/RC.
        const double STF = 1.0 / RC;
        for (int D = 1; D <= dampingEquations; ++D) {
          B[10][D] = STF;
          for (int J = D + 1; J <= 10; ++J) B[10][J] = 0.0;
          rotateIn(B, D, 9, 10);
        }
        if (smallestPivot(B, dampingEquations + 1) * RC < DTOL) {
          writeGrid();
          IER = 3;
          return;
        }
        break;
      }

      // Widen RC to the next neighbour that is not tied with the one before it.
      for (;;) {
        RSOLD = RS;
        ++NEQ;
        if (NEQ == LMAX) {
          RC = std::sqrt(beyondFactor * RS);
          break;
        }
        int NP;
        if (NEQ < LNP) {
          NP = NPTS[NEQ + 1];
          RS = squaredDistance(X, Y, K, NP);
        } else {
          ++LNP;
          GETNP2(X[K], Y[K], X, Y, NR, LCELL, LNEXT, XMN, YMN, DXG, DYG, NP, RS);
          if (NP == 0) {
            IER = 2;
            return;
          }
          NPTS[LNP] = NP;
        }
        if ((RS - RSOLD) / RS < RTOL) continue;
        RC = std::sqrt(RS);
        break;
      }
    }

    // Back substitution, then undo the column scaling.
    for (int R = 9; R >= 1; --R) {
      double T = 0.0;
      for (int J = R + 1; J <= 9; ++J) T += B[R][J] * A[J][K];
      A[R][K] = (B[R][10] - T) / B[R][R];
    }
    for (int R = 1; R <= 4; ++R) A[R][K] *= SFC;
    for (int R = 5; R <= 7; ++R) A[R][K] *= SFS;
    for (int R = 8; R <= 9; ++R) A[R][K] *= SF;

    LNEXT[K] = std::abs(LNEXT[K]);
    for (int L = 1; L <= LNP; ++L) LNEXT[NPTS[L]] = std::abs(LNEXT[NPTS[L]]);
  }

  writeGrid();
  RMAX = std::sqrt(RSMX);
  IER = 0;
}

}  // namespace vorn::reference
