// The nodes near a point four at a time in AVX2 registers, for the processors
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
  static __m256d add(__m256d a, __m256d b) { return _mm256_add_pd(a, b); }
  static __m256d sub(__m256d a, __m256d b) { return _mm256_sub_pd(a, b); }
  static __m256d mul(__m256d a, __m256d b) { return _mm256_mul_pd(a, b); }
  static __m256d div(__m256d a, __m256d b) { return _mm256_div_pd(a, b); }
  static Pack4 broadcast(double a) { return {_mm256_set1_pd(a)}; }
  static Pack4 load(const double* p) { return {_mm256_loadu_pd(p)}; }
  // out[i], lane l = v[l][i], i = 0..3: four fields of two (four) nodes.
  static void load4(const double* const (&v)[4], Pack4* out) {
    const __m256d r0 = _mm256_loadu_pd(v[0]), r1 = _mm256_loadu_pd(v[1]);
    const __m256d r2 = _mm256_loadu_pd(v[2]), r3 = _mm256_loadu_pd(v[3]);
    const __m256d t0 = _mm256_unpacklo_pd(r0, r1), t1 = _mm256_unpackhi_pd(r0, r1);
    const __m256d t2 = _mm256_unpacklo_pd(r2, r3), t3 = _mm256_unpackhi_pd(r2, r3);
    out[0] = {_mm256_permute2f128_pd(t0, t2, 0x20)};
    out[1] = {_mm256_permute2f128_pd(t1, t3, 0x20)};
    out[2] = {_mm256_permute2f128_pd(t0, t2, 0x31)};
    out[3] = {_mm256_permute2f128_pd(t1, t3, 0x31)};
  }
  static Pack4 sqrt(Pack4 a) { return {_mm256_sqrt_pd(a.v)}; }
  static int notGreaterEqualMask(Pack4 a, Pack4 b) {
    return _mm256_movemask_pd(_mm256_cmp_pd(a.v, b.v, _CMP_NGE_UQ));
  }
  static int lessMask(Pack4 a, Pack4 b) {
    return _mm256_movemask_pd(_mm256_cmp_pd(a.v, b.v, _CMP_LT_OQ));
  }
  static int zeroMask(Pack4 a) {
    return _mm256_movemask_pd(_mm256_cmp_pd(a.v, _mm256_setzero_pd(), _CMP_EQ_OQ));
  }
  // The sums in fours: (SW, SWX, SWY, SWXX), (SWXY, SWYY, SWC, SWCX),
  // (SWCY, SWCXX, SWCXY, SWCYY).
  struct Sums {
    __m256d v[3] = {};
    void add(const NodeTerms<Pack4>& t, int reach);
    void store(double (&sums)[12]) const {
      for (int g = 0; g < 3; ++g) _mm256_storeu_pd(sums + 4 * g, v[g]);
    }
  };
};
void Pack4::Sums::add(const NodeTerms<Pack4>& t, int reach) {
  const auto order = t.inOrder();
  const auto& terms = order.term;
  // node[g][lane]: the four terms of group g of the lane's node side by side.
  __m256d node[3][4];
  for (int g = 0; g < 3; ++g) {
    const __m256d a = terms[4 * g]->v, b = terms[4 * g + 1]->v;
    const __m256d c = terms[4 * g + 2]->v, d = terms[4 * g + 3]->v;
    const __m256d ab02 = _mm256_unpacklo_pd(a, b), ab13 = _mm256_unpackhi_pd(a, b);
    const __m256d cd02 = _mm256_unpacklo_pd(c, d), cd13 = _mm256_unpackhi_pd(c, d);
    node[g][0] = _mm256_permute2f128_pd(ab02, cd02, 0x20);
    node[g][1] = _mm256_permute2f128_pd(ab13, cd13, 0x20);
    node[g][2] = _mm256_permute2f128_pd(ab02, cd02, 0x31);
    node[g][3] = _mm256_permute2f128_pd(ab13, cd13, 0x31);
  }
  for (int lane = 0; lane < 4; ++lane)
    if (reach & (1 << lane))
      for (int g = 0; g < 3; ++g) v[g] = _mm256_add_pd(v[g], node[g][lane]);
}

}  // namespace

int sumShepardLayoutAvx2(const ShepardLayout& layout, const ShepardSquare& square, double PX,
                         double PY, double (&sums)[12]) {
  return sumShepardLayout<Pack4>(layout, square, PX, PY, sums);
}

}  // namespace vorn
