// The nodes within reach of a point four at a time in AVX2 registers, for the processors
// that have them: the same operations in the same order as two at a time or one at a time.
// This file alone is compiled for AVX2 (see CMakeLists.txt) and is called only after the
// processor was found to run it. It includes only headers of types and templates and
// defines nothing outside its anonymous namespace but the one entry point, so that no
// AVX2 code can stand in for a function of the other files.
#include <immintrin.h>

#include "numerics/toms790_terms.h"

namespace vorn {
namespace {

struct Pack4 {
  __m256d v;

  static constexpr int width = 4;
  static Pack4 broadcast(double a) { return {_mm256_set1_pd(a)}; }
  template <class Fn>
  static Pack4 make(Fn f) {
    return {_mm256_set_pd(f(3), f(2), f(1), f(0))};
  }
  static Pack4 sqrt(Pack4 a) { return {_mm256_sqrt_pd(a.v)}; }
  static int lessMask(Pack4 a, Pack4 b) {
    return _mm256_movemask_pd(_mm256_cmp_pd(a.v, b.v, _CMP_LT_OQ));
  }
  static int zeroMask(Pack4 a) {
    return _mm256_movemask_pd(_mm256_cmp_pd(a.v, _mm256_setzero_pd(), _CMP_EQ_OQ));
  }
  static void pairLanes(const NodeTerms<Pack4>& t, int reach, PairedTerms*& out);
};
inline Pack4 operator+(Pack4 a, Pack4 b) { return {_mm256_add_pd(a.v, b.v)}; }
inline Pack4 operator-(Pack4 a, Pack4 b) { return {_mm256_sub_pd(a.v, b.v)}; }
inline Pack4 operator*(Pack4 a, Pack4 b) { return {_mm256_mul_pd(a.v, b.v)}; }
inline Pack4 operator/(Pack4 a, Pack4 b) { return {_mm256_div_pd(a.v, b.v)}; }
inline Pack4 operator+(double a, Pack4 b) { return Pack4{_mm256_set1_pd(a)} + b; }
inline Pack4 operator*(double a, Pack4 b) { return Pack4{_mm256_set1_pd(a)} * b; }
inline Pack4 operator/(double a, Pack4 b) { return Pack4{_mm256_set1_pd(a)} / b; }

void Pack4::pairLanes(const NodeTerms<Pack4>& t, int reach, PairedTerms*& out) {
  const Pack4* terms[12] = {&t.W,  &t.WX,  &t.WY,  &t.WXX,  &t.WXY,  &t.WYY,
                            &t.WC, &t.WCX, &t.WCY, &t.WCXX, &t.WCXY, &t.WCYY};
  // lo holds lanes 0 and 2 of a pair of terms side by side, hi lanes 1 and 3.
  __m256d lo[6], hi[6];
  for (int j = 0; j < 6; ++j) {
    lo[j] = _mm256_unpacklo_pd(terms[2 * j]->v, terms[2 * j + 1]->v);
    hi[j] = _mm256_unpackhi_pd(terms[2 * j]->v, terms[2 * j + 1]->v);
  }
  if (reach & 1) {
    for (int j = 0; j < 6; ++j) out->v[j] = _mm256_castpd256_pd128(lo[j]);
    ++out;
  }
  if (reach & 2) {
    for (int j = 0; j < 6; ++j) out->v[j] = _mm256_castpd256_pd128(hi[j]);
    ++out;
  }
  if (reach & 4) {
    for (int j = 0; j < 6; ++j) out->v[j] = _mm256_extractf128_pd(lo[j], 1);
    ++out;
  }
  if (reach & 8) {
    for (int j = 0; j < 6; ++j) out->v[j] = _mm256_extractf128_pd(hi[j], 1);
    ++out;
  }
}

}  // namespace

int sumShepardNodesAvx2(const ShepardLayout& layout, double PX, double PY, const int* list,
                        int count, double (&sums)[12]) {
  return sumShepardNodes<Pack4>(layout, PX, PY, list, count, sums);
}

}  // namespace vorn
