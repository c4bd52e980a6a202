// What each node within reach adds to the sums of the cubic Shepard evaluation, written
// once for a number type V: double for CS2HES, or a pack of doubles that computes several
// nodes at once with the same operations in the same order (each lane rounds as the
// scalar does). Internal to the toms790 unit; included by the evaluation and by its AVX2
// variant, which is compiled for another instruction set, so everything here is a
// template or a type.
#pragma once

#include <emmintrin.h>

#include "numerics/toms790.h"

namespace vorn {

// What one node adds to each of the twelve sums: its weight and the weight's partials,
// and the weight times its cubic and the partials of that product.
template <class V>
struct NodeTerms {
  V W, WX, WY, WXX, WXY, WYY;
  V WC, WCX, WCY, WCXX, WCXY, WCYY;
};

// The weight (1/D - 1/R)^3 of one node at distance D from P (0 < D < R), INVR = 1 / R, and
// its partials.
template <class V>
inline void weightTerms(V DELX, V DELY, V DXSQ, V DYSQ, V D, V INVR, NodeTerms<V>& t) {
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
}

// The node's cubic and its partials at P, and their products with the weight terms that
// weightTerms gave. A holds the node's nine coefficients A(1..9) in A[1..9], FK its value.
template <class V>
inline void cubicTerms(V DELX, V DELY, const V* A, V FK, NodeTerms<V>& t) {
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
}

// The twelve terms of one node in six pairs, in the order of the sums: (SW, SWX),
// (SWY, SWXX), (SWXY, SWYY), (SWC, SWCX), (SWCY, SWCXX), (SWCXY, SWCYY).
struct PairedTerms {
  __m128d v[6];
};

// The nodes of `list` (count >= 1 of them, in layout order), Pack::width at a time. Pack
// gives the arithmetic of V and:
//   Pack::width; Pack::broadcast(double); Pack::make(f) with lane i = f(i);
//   Pack::sqrt(p); Pack::lessMask(a, b), Pack::zeroMask(p): a bit per lane;
//   Pack::pairLanes(t, reach, out): the paired terms of the lanes in `reach`, lane by lane.
// Returns -1 with the twelve sums in `sums`, in the order of PairedTerms, added node by
// node in the order of the list; or, when P is one of the nodes, that node's position in
// the list. A run of nodes goes in three passes, the weights, the cubics and the sums, so
// that the divisions of many nodes are under way at once and the sums stay in registers.
template <class Pack>
int sumShepardNodes(const ShepardLayout& layout, double PX, double PY, const int* list,
                    int count, double (&sums)[12]) {
  constexpr int width = Pack::width;
  constexpr int run = 32 / width;  // packs per run
  struct Packed {
    Pack DELX, DELY;
    NodeTerms<Pack> t;
    int k[width];
    int reach;  // a bit per lane: the lane's node reaches P
  };
  Packed packs[run];
  PairedTerms terms[run * width];
  __m128d paired[6];
  for (__m128d& sum : paired) sum = _mm_setzero_pd();
  const Pack PXV = Pack::broadcast(PX), PYV = Pack::broadcast(PY);
  for (int start = 0; start < count; start += run * width) {
    const int end = start + run * width < count ? start + run * width : count;
    Packed* p = packs;
    for (int i = start; i < end; i += width, ++p) {
      // Lanes past the end repeat the last node and are not added.
      for (int lane = 0; lane < width; ++lane) p->k[lane] = list[i + lane < end ? i + lane : end - 1];
      const int lanes = end - i < width ? end - i : width;
      const int* k = p->k;
      p->DELX = PXV - Pack::make([&](int lane) { return layout.x[k[lane]]; });
      p->DELY = PYV - Pack::make([&](int lane) { return layout.y[k[lane]]; });
      const Pack DXSQ = p->DELX * p->DELX, DYSQ = p->DELY * p->DELY;
      const Pack D = Pack::sqrt(DXSQ + DYSQ);
      p->reach = Pack::lessMask(D, Pack::make([&](int lane) { return layout.node[k[lane]].r; })) &
                 ((1 << lanes) - 1);
      const int atNodes = Pack::zeroMask(D) & p->reach;
      if (atNodes != 0) {
        int lane = 0;
        while (!(atNodes & (1 << lane))) ++lane;
        return i + lane;
      }
      weightTerms(p->DELX, p->DELY, DXSQ, DYSQ, D,
                  Pack::make([&](int lane) { return layout.node[k[lane]].invR; }), p->t);
    }
    PairedTerms* added = terms;
    for (Packed* q = packs; q < p; ++q) {
      const int* k = q->k;
      Pack A[10];
      for (int j = 1; j <= 9; ++j) A[j] = Pack::make([&](int lane) { return layout.node[k[lane]].a[j]; });
      cubicTerms(q->DELX, q->DELY, A, Pack::make([&](int lane) { return layout.node[k[lane]].f; }),
                 q->t);
      Pack::pairLanes(q->t, q->reach, added);
    }
    for (const PairedTerms* t = terms; t < added; ++t)
      for (int j = 0; j < 6; ++j) paired[j] = _mm_add_pd(paired[j], t->v[j]);
  }
  for (int j = 0; j < 6; ++j) _mm_storeu_pd(sums + 2 * j, paired[j]);
  return -1;
}

// The same with four nodes at once in AVX2 registers; only where the processor has AVX2.
int sumShepardNodesAvx2(const ShepardLayout& layout, double PX, double PY, const int* list,
                        int count, double (&sums)[12]);

}  // namespace vorn
