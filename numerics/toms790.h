// Cubic Shepard interpolation of scattered data in the plane (ACM TOMS Algorithm 790,
// package CSHEP2D): the set-up CSHEP2 and the evaluation CS2HES.
#pragma once

namespace vorn {

inline constexpr int shepardMaxNodes = 1024;
// The cell grid is NR x NR; NR = floor(sqrt(N / 3)) is at most 18 for N <= 1024.
inline constexpr int shepardMaxCells = 18;

// The prepared interpolant of one scattered function. Arrays are 1-based.
struct TshepardRec {
  int NR = 0;
  int LCELL[shepardMaxCells + 1][shepardMaxCells + 1] = {};  // LCELL[i][j], i along x
  int LNEXT[shepardMaxNodes + 1] = {};
  double XMIN = 0, YMIN = 0, DX = 0, DY = 0;
  double RMAX = 0;
  double RW[shepardMaxNodes + 1] = {};
  double A[9 + 1][shepardMaxNodes + 1] = {};  // A[i][k], coefficient i of node k
};

}  // namespace vorn
