#include "numerics/pchmono.h"

#include "core/messages.h"
#include "numerics/pchic.h"

namespace vorn {
namespace {

// 2 * (1024 - 1) entries are needed for the largest knot list.
constexpr int workCapacity = 2048;

// The piece k in 1..n-1 whose cubic serves x: the last k with x >= X(k), counting every
// x below X(2) (and a NaN) to piece 1 and every x at or above X(n-1) to piece n-1. The
// binary search picks the same piece as a scan upward from piece 1.
int findPiece(const double* X, int n, double x) {
  int low = 1;
  int high = n - 1;
  while (low < high) {
    const int mid = low + (high - low + 1) / 2;
    if (x >= X[mid]) {
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  return low;
}

}  // namespace

void PCHSET(const double* X, const double* F, int n, double* D) {
  if (n < 4) fatal("[VORN] Input data must be 1-dimensional with at least 4 points.");
  const double direction = F[2] > F[1] ? 1.0 : -1.0;
  bool monotone = true;
  for (int i = 2; i <= n; ++i) {
    if (!((F[i] - F[i - 1]) * direction > 0)) monotone = false;
  }
  if (!monotone) fatal("[VORN] Input function values are not strictly monotone.");

  // No end conditions, and strictly monotone data leave the direction-change adjustments
  // without effect. Passing the capacity of the work vector (rather than 2 * (n - 1))
  // lets PCHIC refuse a knot count the vector cannot serve.
  const int IC[2] = {0, 0};
  const double VC[2] = {0, 0};
  double WK[workCapacity + 1];
  int IERR = 0;
  PCHIC(IC, VC, 1.0, n, X, F + 1, D + 1, 1, WK, workCapacity, IERR);
}

void PCHEVAL(const double* X, const double* F, int n, const double* D, double x, double& value,
             double& firstDerivative, double& secondDerivative) {
  const int k = findPiece(X, n, x);
  PCHCELL(X[k], X[k + 1], F[k], F[k + 1], D[k], D[k + 1], x, value, firstDerivative,
          secondDerivative);
  if (k > 1 && x == X[k]) {
    // On an interior knot the second derivative jumps; take the mean of both sides.
    double belowValue = 0;
    double belowFirst = 0;
    double belowSecond = 0;
    PCHCELL(X[k - 1], X[k], F[k - 1], F[k], D[k - 1], D[k], x, belowValue, belowFirst, belowSecond);
    secondDerivative = (secondDerivative + belowSecond) / 2;
  }
}

void PCHCELL(double X1, double X2, double F1, double F2, double D1, double D2, double x,
             double& value, double& firstDerivative, double& secondDerivative) {
  const double h = X2 - X1;
  const double hd1 = h * D1;
  const double hd2 = h * D2;
  // The cubic in t = (x - X1) / h.
  const double c0 = F1;
  const double c1 = hd1;
  const double c2 = -2 * hd1 - hd2 + 3 * F2 - 3 * F1;
  const double c3 = hd1 + hd2 - 2 * F2 + 2 * F1;
  const double t = (x - X1) / h;
  value = ((c3 * t + c2) * t + c1) * t + c0;
  firstDerivative = ((2 * c2 + t * 3 * c3) * t + c1) / h;
  const double curvature = 2 * c2 + t * 6 * c3;
  secondDerivative = curvature / (h * h);
}

}  // namespace vorn
