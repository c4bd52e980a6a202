// The cell grid of the cubic Shepard interpolant and the nearest-node search over it,
// shared by the set-up and the evaluation. Internal to the toms790 unit.
#pragma once

#include <algorithm>

#include "numerics/f2p.h"
#include "numerics/toms790.h"

namespace vorn {

// trunc(q) + 1: the 1-based cell index that the quotient q = offset / cell size falls in.
// The truncation saturates for huge and infinite quotients, which then still give an
// index outside 1..NR on their own side; the cap keeps the + 1 from overflowing. NaN
// truncates to 0 and gives 1; the evaluation refuses NaN quotients before it gets here.
inline int cellIndex(double q) {
  constexpr int cap = 1 << 30;
  return std::min(TruncToInt(q), cap) + 1;
}

// Builds the cell grid of the N nodes: XMIN, YMIN, DX = (max x - min x) / NR and
// DY = (max y - min y) / NR, and the ascending chains LCELL / LNEXT of the nodes of each
// of the NR x NR cells. IER: 0; 1 if N < 2 or NR < 1 (nothing written); 2 if DX or DY is 0
// (XMIN, YMIN, DX, DY written, the chains not). NR must not exceed shepardMaxCells.
void STORE2(int N, const double* X, const double* Y, int NR, ShepardCellGrid& LCELL,
            int* LNEXT, double& XMIN, double& YMIN, double& DX, double& DY, int& IER);

// Finds the unmarked node nearest to (PX, PY) (a node is marked by a negative LNEXT
// entry), marks it, and gives its index NP and squared distance DSQ. Ties go to the node
// met first: layers of cells from the point's cell outward, rows ascending, columns
// ascending, nodes ascending. NP = 0 and DSQ = 0 if NR < 1, DX <= 0, DY <= 0 or no
// unmarked node is left. NR must not exceed shepardMaxCells.
void GETNP2(double PX, double PY, const double* X, const double* Y, int NR,
            const ShepardCellGrid& LCELL, int* LNEXT, double XMIN, double YMIN, double DX,
            double DY, int& NP, double& DSQ);

}  // namespace vorn
