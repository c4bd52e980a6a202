#include "numerics/pchic.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>

#include "numerics/f2p.h"

namespace vorn {
namespace {

// THIRD is deliberately a little less than 1/3.
constexpr double THIRD = 0.33333;
constexpr double FUDGE = 4;
constexpr double FACT = 100;
constexpr double HALF = 0.5;
constexpr double TWO = 2;
constexpr double THREE = 3;

// Offset of the 1-based strided element i.
std::ptrdiff_t at(int i, int INCFD) {
  return static_cast<std::ptrdiff_t>(i - 1) * static_cast<std::ptrdiff_t>(INCFD);
}

// |code| > limit without forming abs() of the most negative integer.
bool beyond(int code, int limit) { return code < -limit || code > limit; }

// Makes the end derivative DEND compatible with monotonicity next to the end slope SEND;
// returns whether it had to change it.
bool limitEndDerivative(double& DEND, double SEND) {
  if (SEND == 0) {
    const bool changed = DEND != 0;
    DEND = 0;
    return changed;
  }
  if (PCHST(DEND, SEND) < 0) {
    DEND = 0;
    return true;
  }
  if (std::fabs(DEND) > THREE * std::fabs(SEND)) {
    DEND = THREE * SEND;
    return true;
  }
  return false;
}

}  // namespace

double PCHST(double A1, double A2) {
  if (A1 == 0 || A2 == 0) return 0;
  return SignTransfer(1, A1) * SignTransfer(1, A2);
}

double PCHSD(double S1, double S2, double H1, double H2) {
  const double HSUM = H1 + H2;
  return (H2 / HSUM) * S1 + (H1 / HSUM) * S2;
}

void PCHIC(const int (&IC)[2], const double (&VC)[2], double SWITCH, int N, const double* X,
           const double* F, double* D, int INCFD, double* WK, int NWK, int& IERR) {
  if (N < 2) {
    IERR = -1;
    return;
  }
  if (INCFD < 1) {
    IERR = -2;
    return;
  }
  for (int i = 2; i <= N; ++i) {
    if (!(X[i] > X[i - 1])) {
      IERR = -3;
      return;
    }
  }
  IERR = 0;
  if (beyond(IC[0], 5)) IERR -= 1;
  if (beyond(IC[1], 5)) IERR -= 2;
  if (IERR < 0) {
    IERR -= 3;
    return;
  }
  if (2 * (static_cast<long long>(N) - 1) > NWK) {
    IERR = -7;
    return;
  }

  double* const H = WK;
  double* const S = WK + (N - 1);
  for (int i = 1; i <= N - 1; ++i) {
    H[i] = X[i + 1] - X[i];
    S[i] = (F[at(i + 1, INCFD)] - F[at(i, INCFD)]) / H[i];
  }

  // Two points give the straight line; there is no direction change to adjust.
  PCHCI(N, H, S, D, INCFD);
  if (N > 2 && SWITCH != 0) {
    PCHCS(SWITCH, N, H, S, D, INCFD, IERR);
    if (IERR != 0) {
      IERR = IERR == -2 ? -10 : -8;
      return;
    }
  }

  if (IC[0] != 0 || IC[1] != 0) {
    PCHCE(IC, VC, N, X, H, S, D, INCFD, IERR);
    if (IERR < 0) IERR = -9;
  }
}

void PCHCI(int N, const double* H, const double* S, double* D, int INCFD) {
  auto d = [&](int i) -> double& { return D[at(i, INCFD)]; };
  if (N == 2) {
    d(1) = S[1];
    d(2) = S[1];
    return;
  }

  // First knot: the three-point formula, kept from crossing zero and, next to a change of
  // direction, from exceeding three times the first slope.
  double DEL1 = S[1];
  double DEL2 = S[2];
  double HSUM = H[1] + H[2];
  double W1 = (H[1] + HSUM) / HSUM;
  double W2 = -H[1] / HSUM;
  d(1) = W1 * DEL1 + W2 * DEL2;
  if (PCHST(d(1), DEL1) <= 0) {
    d(1) = 0;
  } else if (PCHST(DEL1, DEL2) < 0) {
    const double DMAX = THREE * DEL1;
    if (std::fabs(d(1)) > std::fabs(DMAX)) d(1) = DMAX;
  }

  // Interior knots: the weighted harmonic mean where the data are strictly monotone.
  for (int i = 2; i <= N - 1; ++i) {
    if (i > 2) {
      HSUM = H[i - 1] + H[i];
      DEL1 = DEL2;
      DEL2 = S[i];
    }
    d(i) = 0;
    if (PCHST(DEL1, DEL2) > 0) {
      const double HSUMT3 = HSUM + HSUM + HSUM;
      W1 = (HSUM + H[i - 1]) / HSUMT3;
      W2 = (HSUM + H[i]) / HSUMT3;
      const double DMAX = std::max(std::fabs(DEL1), std::fabs(DEL2));
      const double DMIN = std::min(std::fabs(DEL1), std::fabs(DEL2));
      const double DRAT1 = DEL1 / DMAX;
      const double DRAT2 = DEL2 / DMAX;
      d(i) = DMIN / (W1 * DRAT1 + W2 * DRAT2);
    }
  }

  // Last knot, mirrored.
  W1 = -H[N - 1] / HSUM;
  W2 = (H[N - 1] + HSUM) / HSUM;
  d(N) = W1 * DEL1 + W2 * DEL2;
  if (PCHST(d(N), DEL2) <= 0) {
    d(N) = 0;
  } else if (PCHST(DEL1, DEL2) < 0) {
    const double DMAX = THREE * DEL2;
    if (std::fabs(d(N)) > std::fabs(DMAX)) d(N) = DMAX;
  }
}

void PCHCS(double SWITCH, int N, const double* H, const double* S, double* D, int INCFD,
           int& IERR) {
  auto d = [&](int i) -> double& { return D[at(i, INCFD)]; };
  IERR = 0;
  for (int i = 2; i <= N - 1; ++i) {
    const double T = PCHST(S[i - 1], S[i]);
    if (T > 0) continue;

    // K is the interval that holds the extremum, WTAVE the slope averages at its ends.
    int K = 0;
    double WTAVE[3] = {};
    if (T == 0) {
      // A zero slope next to the knot: only a flat-topped extremum on (X(i), X(i+1))
      // needs attention.
      if (i == N - 1) continue;
      if (PCHST(S[i - 1], S[i + 1]) >= 0) continue;
      K = i;
      WTAVE[1] = PCHSD(S[K - 1], S[K], H[K - 1], H[K]);
      WTAVE[2] = PCHSD(S[K], S[K + 1], H[K], H[K + 1]);
    } else {
      // The slopes change sign at X(i); up-down-up and down-up-down are left alone.
      if (i > 2 && PCHST(S[i - 2], S[i]) > 0) continue;
      if (i < N - 1 && PCHST(S[i + 1], S[i - 1]) > 0) continue;
      const double DEXT = PCHSD(S[i - 1], S[i], H[i - 1], H[i]);
      const double U = PCHST(DEXT, S[i - 1]);
      if (U == 0) continue;
      if (U < 0) {
        K = i - 1;
        WTAVE[2] = DEXT;
        if (K > 1) WTAVE[1] = PCHSD(S[K - 1], S[K], H[K - 1], H[K]);
      } else {
        K = i;
        WTAVE[1] = DEXT;
        if (K < N - 1) WTAVE[2] = PCHSD(S[K], S[K + 1], H[K], H[K + 1]);
      }
    }

    double SLMAX = std::fabs(S[K]);
    if (K > 1) SLMAX = std::max(SLMAX, std::fabs(S[K - 1]));
    if (K < N - 1) SLMAX = std::max(SLMAX, std::fabs(S[K + 1]));
    double DEL[4] = {};
    if (K > 1) DEL[1] = S[K - 1] / SLMAX;
    DEL[2] = S[K] / SLMAX;
    if (K < N - 1) DEL[3] = S[K + 1] / SLMAX;

    if (K > 1 && K < N - 1) {
      const double FACT1 = FUDGE * std::fabs(DEL[3] * (DEL[1] - DEL[2]) * (WTAVE[2] / SLMAX));
      d(K) = d(K) + std::min(FACT1, 1.0) * (WTAVE[1] - d(K));
      const double FACT2 = FUDGE * std::fabs(DEL[1] * (DEL[3] - DEL[2]) * (WTAVE[1] / SLMAX));
      d(K + 1) = d(K + 1) + std::min(FACT2, 1.0) * (WTAVE[2] - d(K + 1));
    } else {
      d(i) = std::min(FUDGE * std::fabs(DEL[2]), 1.0) * WTAVE[i - K + 1];
    }

    if (SWITCH <= 0) continue;

    double DFLOC = H[K] * std::fabs(S[K]);
    if (K > 1) DFLOC = std::max(DFLOC, H[K - 1] * std::fabs(S[K - 1]));
    if (K < N - 1) DFLOC = std::max(DFLOC, H[K + 1] * std::fabs(S[K + 1]));
    PCHSW(SWITCH * DFLOC, i - K + 1, d(K), d(K + 1), H[K], S[K], IERR);
    if (IERR != 0) return;
  }
}

void PCHSW(double DFMAX, int IEXTRM, double& D1, double& D2, double H, double SLOPE, int& IERR) {
  const double SMALL = FACT * std::numeric_limits<double>::epsilon();

  if (D1 == 0) {
    // The cubic leaves the left end flat; its extremum is the one inside the interval.
    if (D2 == 0) {
      IERR = -1;
      return;
    }
    const double RHO = SLOPE / D2;
    if (RHO >= THIRD) {
      IERR = 0;
      return;
    }
    const double THAT = ((THREE * RHO - 1) * TWO) / ((TWO * RHO - 1) * THREE);
    double PHI = THAT * THAT * ((THREE * RHO - 1) / THREE);
    if (IEXTRM != 1) PHI = PHI - RHO;
    const double HPHI = std::fabs(PHI) * H;
    if (std::fabs(D2) * HPHI > DFMAX) D2 = SignTransfer(DFMAX / HPHI, D2);
  } else {
    const double RHO = SLOPE / D1;
    const double LAMBDA = -D2 / D1;
    double CP = 0;
    double NU = 0;
    double THAT = 0;
    if (D2 == 0) {
      if (RHO >= THIRD) {
        IERR = 0;
        return;
      }
      CP = TWO - THREE * RHO;
      NU = 1 - TWO * RHO;
      THAT = 1 / (THREE * NU);
    } else {
      if (LAMBDA <= 0) {
        IERR = -1;
        return;
      }
      NU = (1 - LAMBDA) - TWO * RHO;
      const double SIGMA = 1 - RHO;
      CP = NU + SIGMA;
      if (std::fabs(NU) > SMALL) {
        const double RADCAL = SIGMA * SIGMA + (NU - (TWO * RHO + 1)) * NU;
        if (RADCAL < 0) {
          IERR = -2;
          return;
        }
        THAT = (CP - std::sqrt(RADCAL)) / (THREE * NU);
      } else {
        THAT = 1 / (TWO * SIGMA);
      }
    }
    double PHI = ((NU * THAT - CP) * THAT + 1) * THAT;
    if (IEXTRM != 1) PHI = PHI - RHO;
    const double HPHI = std::fabs(PHI) * H;
    if (std::fabs(D1) * HPHI > DFMAX) {
      D1 = SignTransfer(DFMAX / HPHI, D1);
      D2 = -LAMBDA * D1;
    }
  }
  IERR = 0;
}

void PCHCE(const int (&IC)[2], const double (&VC)[2], int N, const double* X, const double* H,
           const double* S, double* D, int INCFD, int& IERR) {
  auto d = [&](int i) -> double& { return D[at(i, INCFD)]; };
  IERR = 0;
  const int IBEG = beyond(IC[0], N) ? 0 : IC[0];
  const int IEND = beyond(IC[1], N) ? 0 : IC[1];
  double XT[5] = {};
  double ST[5] = {};
  int IERF = 0;

  if (IBEG != 0) {
    const int K = std::abs(IBEG);
    if (K == 1) {
      d(1) = VC[0];
    } else if (K == 2) {
      d(1) = HALF * ((THREE * S[1] - d(2)) - HALF * VC[0] * H[1]);
    } else if (K < 5) {
      // The first K points in reverse order, so that the derivative is taken at XT(K).
      for (int j = 1; j <= K; ++j) XT[j] = X[K - j + 1];
      for (int j = 1; j < K; ++j) ST[j] = S[K - j];
      d(1) = PCHDF(K, XT, ST, IERF);
      if (IERF != 0) {
        IERR = -1;
        return;
      }
    } else {  // K = 5: the second derivative continuous at X(2)
      d(1) =
          (THREE * (H[1] * S[2] + H[2] * S[1]) - TWO * (H[1] + H[2]) * d(2) - H[1] * d(3)) / H[2];
    }
    if (IBEG < 0 && limitEndDerivative(d(1), S[1])) IERR += 1;
  }

  if (IEND != 0) {
    const int K = std::abs(IEND);
    if (K == 1) {
      d(N) = VC[1];
    } else if (K == 2) {
      d(N) = HALF * ((THREE * S[N - 1] - d(N - 1)) + HALF * VC[1] * H[N - 1]);
    } else if (K < 5) {
      for (int j = 1; j <= K; ++j) XT[j] = X[N - K + j];
      for (int j = 1; j < K; ++j) ST[j] = S[N - K + j];
      d(N) = PCHDF(K, XT, ST, IERF);
      if (IERF != 0) {
        IERR = -1;
        return;
      }
    } else {  // K = 5: the second derivative continuous at X(N-1)
      d(N) = (THREE * (H[N - 1] * S[N - 2] + H[N - 2] * S[N - 1]) -
              TWO * (H[N - 1] + H[N - 2]) * d(N - 1) - H[N - 1] * d(N - 2)) /
             H[N - 2];
    }
    if (IEND < 0 && limitEndDerivative(d(N), S[N - 1])) IERR += 2;
  }
}

double PCHDF(int K, const double* XT, double* ST, int& IERR) {
  if (K < 3) {
    IERR = -1;
    return 0;
  }
  // Divided differences of increasing order, in place.
  for (int j = 2; j <= K - 1; ++j) {
    for (int i = 1; i <= K - j; ++i) ST[i] = (ST[i + 1] - ST[i]) / (XT[i + j] - XT[i]);
  }
  // The Newton form differentiated at XT(K).
  double VALUE = ST[1];
  for (int i = 2; i <= K - 1; ++i) VALUE = ST[i] + VALUE * (XT[K] - XT[i]);
  IERR = 0;
  return VALUE;
}

}  // namespace vorn
