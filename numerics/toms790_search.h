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

// The searches of one set-up: GETNP2 called again and again about the same node, with
// the nodes found so far marked, gives the nodes in order of distance. This gives every
// call's answer, ties and all, while visiting every cell around the node only once:
// the nodes of the layers of cells around the node are gathered once, with their
// squared distances, in the order GETNP2 meets them, and kept sorted by distance (ties in
// that order); each call takes the first of them that GETNP2 would take, as long as no
// node of the layers not gathered yet can lie nearer.
//
// What GETNP2 takes: the first unmarked node it meets (F) fixes the range of cells it
// searches further (the cells that the circle through F meets); among F, the nodes after
// F in F's cell and the unmarked nodes of the range, the nearest, ties to the first met.
//
// Works for nodes with finite coordinates (the set-up's data); other nodes need GETNP2.
class NeighbourSearch {
 public:
  // The cell grid that STORE2 built (code 0) for the N nodes.
  NeighbourSearch(const double* X, const double* Y, int NR, const ShepardCellGrid& LCELL,
                  const int* LNEXT, double XMIN, double YMIN, double DX, double DY);

  // The following searches are about node K.
  void about(int K);
  // GETNP2 at node K with the same LNEXT: the nearest unmarked node NP, now marked, and
  // its squared distance DSQ; NP = 0 and DSQ = 0 when no unmarked node is left.
  void next(int* LNEXT, int& NP, double& DSQ);

 private:
  static constexpr int maxCells = shepardMaxCells * shepardMaxCells;
  static constexpr int bucketsPerEntry = 2;
  int cellOf(int I, int J) const { return (J - 1) * NR_ + (I - 1); }
  void gatherCell(int I, int J);
  void gatherTo(int last);
  void sortFresh(int count);
  bool covered() const;
  double nearestUngathered() const;
  bool eligible(int entry);

  const double* X_;
  const double* Y_;
  int NR_;
  double XMIN_, YMIN_, DX_, DY_;
  // The nodes of every cell in the order of its chain: cellNode[cellFirst[c] ..
  // cellFirst[c + 1] - 1] for cell c = cellOf(I, J), and their coordinates in the same
  // places, so that the nodes of neighbouring cells are read from neighbouring places.
  int cellFirst_[maxCells + 1];
  int cellNode_[shepardMaxNodes];
  double cellX_[shepardMaxNodes], cellY_[shepardMaxNodes];

  // About node K.
  double PX_ = 0, PY_ = 0, DELX_ = 0, DELY_ = 0;
  int I0_ = 1, J0_ = 1;
  int layer_ = -1;  // the layers 0..layer_ around the start cell are gathered
  double bound_ = 0;  // no node beyond them lies at a squared distance below this
  // The entries: the gathered nodes in the order GETNP2 meets them.
  struct Entry {
    double rsq;  // squared distance from the point
    int node;
    int cell;  // cellOf(I, J)
  };
  int count_ = 0;
  Entry entry_[shepardMaxNodes];
  // The gathered entries nearer than every node not gathered yet (all of them once every
  // cell is gathered), sorted by distance, ties by the order met; the others wait. Every
  // entry sorted later lies at or beyond the bound that the sorted ones lie below, so the
  // later ones go after them.
  int sortedCount_ = 0;
  int sorted_[shepardMaxNodes];
  int pendingCount_ = 0;
  int pending_[shepardMaxNodes];
  // The entries to be sorted next, in the order met, their buckets of distance, and the
  // first place of each bucket in the sorted order (sortFresh).
  int fresh_[shepardMaxNodes];
  int bucket_[shepardMaxNodes];
  int bucketStart_[bucketsPerEntry * shepardMaxNodes + 1];
  int firstUnmarked_ = 0;  // no unmarked entry is met before this one
  int sortedUnmarked_ = 0;  // nor sorted before this one
  // The cell range that F fixes, for the F it was computed for.
  int rangeOf_ = -1;
  int IMIN_ = 0, IMAX_ = 0, JMIN_ = 0, JMAX_ = 0;
};

}  // namespace vorn
