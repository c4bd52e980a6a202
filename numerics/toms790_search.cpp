// The cell grid of the cubic Shepard interpolant (STORE2) and the nearest unmarked node
// search over it (GETNP2).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "numerics/toms790_search.h"

namespace vorn {

void STORE2(int N, const double* X, const double* Y, int NR, ShepardCellGrid& LCELL,
            int* LNEXT, double& XMIN, double& YMIN, double& DX, double& DY, int& IER) {
  if (N < 2 || NR < 1) {
    IER = 1;
    return;
  }
  double XMN = X[1], XMX = X[1], YMN = Y[1], YMX = Y[1];
  for (int K = 2; K <= N; ++K) {
    if (X[K] < XMN) XMN = X[K];
    if (X[K] > XMX) XMX = X[K];
    if (Y[K] < YMN) YMN = Y[K];
    if (Y[K] > YMX) YMX = Y[K];
  }
  XMIN = XMN;
  YMIN = YMN;
  DX = (XMX - XMN) / NR;
  DY = (YMX - YMN) / NR;
  if (DX == 0.0 || DY == 0.0) {
    IER = 2;
    return;
  }
  for (int I = 1; I <= NR; ++I)
    for (int J = 1; J <= NR; ++J) LCELL[I][J] = 0;
  // From the last node down, so that every chain ascends. No node lies left of XMIN or
  // below YMIN, so the quotients are never negative (a NaN one gives cell 1).
  for (int K = N; K >= 1; --K) {
    const int I = std::min(NR, cellIndex((X[K] - XMIN) / DX));
    const int J = std::min(NR, cellIndex((Y[K] - YMIN) / DY));
    const int L = LCELL[I][J];
    LNEXT[K] = L != 0 ? L : K;
    LCELL[I][J] = K;
  }
  IER = 0;
}

void GETNP2(double PX, double PY, const double* X, const double* Y, int NR,
            const ShepardCellGrid& LCELL, int* LNEXT, double XMIN, double YMIN, double DX,
            double DY, int& NP, double& DSQ) {
  NP = 0;
  DSQ = 0.0;
  if (NR < 1 || DX <= 0.0 || DY <= 0.0) return;

  // The cells still to be searched; the whole grid until the first candidate is found.
  int IMIN = 1, IMAX = NR, JMIN = 1, JMAX = NR;
  const double DELX = PX - XMIN;
  const double DELY = PY - YMIN;
  const int I0 = std::clamp(cellIndex(DELX / DX), 1, NR);
  const int J0 = std::clamp(cellIndex(DELY / DY), 1, NR);
  // The current layer: the border of the square I1..I2 x J1..J2 around the start cell.
  int I1 = I0, I2 = I0, J1 = J0, J2 = J0;
  bool found = false;
  int LMIN = 0;
  double RSMIN = 0.0;

  for (;;) {
    for (int J = J1; J <= J2; ++J) {
      if (J > JMAX) break;
      if (J < JMIN) continue;
      for (int I = I1; I <= I2; ++I) {
        if (I > IMAX) break;
        if (I < IMIN) continue;
        if (J != J1 && J != J2 && I != I1 && I != I2) continue;  // scanned in a layer before
        int L = LCELL[I][J];
        if (L == 0) continue;
        for (;;) {
          const int LN = LNEXT[L];
          if (LN >= 0) {
            const double RSQ = (X[L] - PX) * (X[L] - PX) + (Y[L] - PY) * (Y[L] - PY);
            if (!found) {
              // Only the cells that the circle through the first candidate meets can
              // hold a nearer node.
              found = true;
              LMIN = L;
              RSMIN = RSQ;
              const double R = std::sqrt(RSMIN);
              IMIN = std::max(1, cellIndex((DELX - R) / DX));
              IMAX = std::min(NR, cellIndex((DELX + R) / DX));
              JMIN = std::max(1, cellIndex((DELY - R) / DY));
              JMAX = std::min(NR, cellIndex((DELY + R) / DY));
            } else if (RSQ < RSMIN) {
              LMIN = L;
              RSMIN = RSQ;
            }
          }
          const int next = std::abs(LN);
          if (next == L) break;
          L = next;
        }
      }
    }
    if (I1 <= IMIN && I2 >= IMAX && J1 <= JMIN && J2 >= JMAX) break;
    --I1;
    ++I2;
    --J1;
    ++J2;
  }

  if (!found) return;
  LNEXT[LMIN] = -LNEXT[LMIN];
  NP = LMIN;
  DSQ = RSMIN;
}

}  // namespace vorn

namespace vorn {

NeighbourSearch::NeighbourSearch(const double* X, const double* Y, int NR,
                                 const ShepardCellGrid& LCELL, const int* LNEXT, double XMIN,
                                 double YMIN, double DX, double DY)
    : X_(X), Y_(Y), NR_(NR), XMIN_(XMIN), YMIN_(YMIN), DX_(DX), DY_(DY) {
  int next = 0;
  for (int J = 1; J <= NR; ++J)
    for (int I = 1; I <= NR; ++I) {
      cellFirst_[cellOf(I, J)] = next;
      int L = LCELL[I][J];
      if (L == 0) continue;
      for (;;) {
        cellNode_[next] = L;
        cellX_[next] = X[L];
        cellY_[next] = Y[L];
        ++next;
        const int following = std::abs(LNEXT[L]);
        if (following == L) break;
        L = following;
      }
    }
  cellFirst_[NR * NR] = next;
}

void NeighbourSearch::about(int K) {
  PX_ = X_[K];
  PY_ = Y_[K];
  DELX_ = PX_ - XMIN_;
  DELY_ = PY_ - YMIN_;
  I0_ = std::clamp(cellIndex(DELX_ / DX_), 1, NR_);
  J0_ = std::clamp(cellIndex(DELY_ / DY_), 1, NR_);
  layer_ = -1;
  count_ = 0;
  sortedCount_ = 0;
  pendingCount_ = 0;
  firstUnmarked_ = 0;
  sortedUnmarked_ = 0;
  rangeOf_ = -1;
  // With about three nodes per cell, the 5 x 5 cells of layers 0 to 2 hold some 75 nodes,
  // enough for most nodes' neighbours; the others gather more layers as they need them.
  gatherTo(2);
}

bool NeighbourSearch::covered() const {
  return I0_ - layer_ <= 1 && I0_ + layer_ >= NR_ && J0_ - layer_ <= 1 && J0_ + layer_ >= NR_;
}

// A lower bound of the squared distance of every node in the cells beyond the gathered
// layers, with a margin far wider than the rounding of the cell indexes: a node in a
// column right of I0 + layer has (x - XMIN) / DX >= I0 + layer, one left of I0 - layer
// has (x - XMIN) / DX < I0 - layer - 1; rows likewise. 0 when nothing can be said.
double NeighbourSearch::nearestUngathered() const {
  double gap = std::numeric_limits<double>::infinity();
  if (I0_ + layer_ < NR_) gap = std::min(gap, (I0_ + layer_) * DX_ - DELX_);
  if (I0_ - layer_ > 1) gap = std::min(gap, DELX_ - (I0_ - layer_ - 1) * DX_);
  if (J0_ + layer_ < NR_) gap = std::min(gap, (J0_ + layer_) * DY_ - DELY_);
  if (J0_ - layer_ > 1) gap = std::min(gap, DELY_ - (J0_ - layer_ - 1) * DY_);
  const double scale = std::abs(PX_) + std::abs(PY_) + std::abs(XMIN_) + std::abs(YMIN_) +
                       (NR_ + 1) * (DX_ + DY_);
  const double safe = gap - 1e-12 * scale;
  // NaN (from infinite cell sizes) is not > 0 either.
  return safe > 0 ? safe * safe * (1 - 1e-12) : 0.0;
}

// The nodes of cell (I, J) in chain order, with their squared distances from the point.
void NeighbourSearch::gatherCell(int I, int J) {
  const int c = cellOf(I, J);
  for (int e = cellFirst_[c]; e < cellFirst_[c + 1]; ++e) {
    const double DXL = cellX_[e] - PX_, DYL = cellY_[e] - PY_;
    entry_[count_++] = {DXL * DXL + DYL * DYL, cellNode_[e], c};
  }
}

// Gathers the layers up to `last` (or up to the whole grid): the border cells of each,
// rows ascending, columns ascending within a row. Then the entries nearer than every node
// not gathered yet, the only ones that can be answers now, are sorted after the sorted
// entries; at equal distances the entry met earlier comes first.
void NeighbourSearch::gatherTo(int last) {
  const int first = count_;
  while (layer_ < last && !(layer_ >= 0 && covered())) {
    ++layer_;
    const int I1 = I0_ - layer_, I2 = I0_ + layer_, J1 = J0_ - layer_, J2 = J0_ + layer_;
    for (int J = std::max(J1, 1); J <= std::min(J2, NR_); ++J) {
      if (J == J1 || J == J2) {
        for (int I = std::max(I1, 1); I <= std::min(I2, NR_); ++I) gatherCell(I, J);
      } else {
        if (I1 >= 1) gatherCell(I1, J);
        if (I2 <= NR_) gatherCell(I2, J);
      }
    }
  }
  const bool all = covered();
  bound_ = all ? std::numeric_limits<double>::infinity() : nearestUngathered();
  // The waiting entries, met before the new ones, then the new ones: each is written to
  // both lists and kept by one, without a branch on the distance.
  int fresh = 0, waiting = 0;
  const auto sortOut = [&](int e) {
    const bool near = all || entry_[e].rsq < bound_;
    fresh_[fresh] = e;
    pending_[waiting] = e;
    fresh += near;
    waiting += !near;
  };
  for (int w = 0; w < pendingCount_; ++w) sortOut(pending_[w]);
  for (int e = first; e < count_; ++e) sortOut(e);
  pendingCount_ = waiting;
  sortFresh(fresh);
}

// Sorts fresh_[0..count-1], entries in the order met, by distance into the places after
// the sorted entries, ties in the order met, with few comparisons between entries: a
// counting sort into buckets of distance, then an insertion pass that orders the entries
// that share a bucket. The bucket never decreases as the distance grows, so equal distances
// share one, and the counting sort keeps their order.
void NeighbourSearch::sortFresh(int count) {
  if (count == 0) return;
  double largest = 0.0;
  for (int f = 0; f < count; ++f) largest = std::max(largest, entry_[fresh_[f]].rsq);
  // Bucket trunc(min(top, rsq * scale)): 0..top for the distances up to the largest. A
  // NaN product goes to top: a zero distance times an infinite scale (the largest distance
  // is 0 or too small to divide by: every product is NaN or infinite, all go to top), or
  // an infinite distance times a zero scale (the largest is infinite: the finite distances
  // go to 0).
  const int buckets = bucketsPerEntry * count;
  const double top = buckets - 1;
  const double scale = top / largest;
  int* start = bucketStart_;
  std::fill(start, start + buckets + 1, 0);
  for (int f = 0; f < count; ++f) {
    bucket_[f] = static_cast<int>(std::min(top, entry_[fresh_[f]].rsq * scale));
    ++start[bucket_[f] + 1];
  }
  for (int b = 1; b < buckets; ++b) start[b] += start[b - 1];
  int* sorted = sorted_ + sortedCount_;
  for (int f = 0; f < count; ++f) sorted[start[bucket_[f]]++] = fresh_[f];
  for (int s = 1; s < count; ++s) {
    const int e = sorted[s];
    int t = s;
    for (; t > 0 && entry_[sorted[t - 1]].rsq > entry_[e].rsq; --t) sorted[t] = sorted[t - 1];
    sorted[t] = e;
  }
  sortedCount_ += count;
}

// Whether GETNP2 would weigh entry e, given F = the first unmarked entry met.
bool NeighbourSearch::eligible(int e) {
  const int F = firstUnmarked_;
  if (e == F || entry_[e].cell == entry_[F].cell) return true;
  if (rangeOf_ != F) {
    rangeOf_ = F;
    const double R = std::sqrt(entry_[F].rsq);
    IMIN_ = std::max(1, cellIndex((DELX_ - R) / DX_));
    IMAX_ = std::min(NR_, cellIndex((DELX_ + R) / DX_));
    JMIN_ = std::max(1, cellIndex((DELY_ - R) / DY_));
    JMAX_ = std::min(NR_, cellIndex((DELY_ + R) / DY_));
  }
  const int I = entry_[e].cell % NR_ + 1;
  const int J = entry_[e].cell / NR_ + 1;
  return I >= IMIN_ && I <= IMAX_ && J >= JMIN_ && J <= JMAX_;
}

void NeighbourSearch::next(int* LNEXT, int& NP, double& DSQ) {
  for (;;) {
    while (firstUnmarked_ < count_ && LNEXT[entry_[firstUnmarked_].node] < 0) ++firstUnmarked_;
    if (firstUnmarked_ == count_) {
      if (covered()) {
        NP = 0;
        DSQ = 0.0;
        return;
      }
      gatherTo(layer_ + 1);
      continue;
    }
    while (sortedUnmarked_ < sortedCount_ && LNEXT[entry_[sorted_[sortedUnmarked_]].node] < 0)
      ++sortedUnmarked_;
    int chosen = -1;
    for (int s = sortedUnmarked_; s < sortedCount_; ++s) {
      const int e = sorted_[s];
      if (LNEXT[entry_[e].node] >= 0 && eligible(e)) {
        chosen = e;
        break;
      }
    }
    // Once every cell is gathered, F itself is among the sorted entries and eligible.
    if (chosen < 0) {
      gatherTo(layer_ + 1);
      continue;
    }
    NP = entry_[chosen].node;
    DSQ = entry_[chosen].rsq;
    LNEXT[NP] = -LNEXT[NP];
    return;
  }
}

}  // namespace vorn
