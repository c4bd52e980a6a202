// The rotations of the set-up's nodal fits four entries at a time in AVX2 registers, for
// the processors that have them: the same operations on every entry as two at a time or
// one at a time. This file alone is compiled for AVX2 (see CMakeLists.txt) and is called
// only after the processor was found to run it. It includes only the rotations' header
// and defines nothing outside its anonymous namespace but the one entry point.
#include <immintrin.h>

#include "numerics/toms790_rotation.h"

namespace vorn {
namespace {

struct Avx2Lanes {
  static constexpr int width = 4;
  using V = __m256d;
  static V broadcast(double a) { return _mm256_set1_pd(a); }
  static V load(const double* p) { return _mm256_loadu_pd(p); }
  static void store(double* p, V v) { _mm256_storeu_pd(p, v); }
  static V add(V a, V b) { return _mm256_add_pd(a, b); }
  static V mul(V a, V b) { return _mm256_mul_pd(a, b); }
};

}  // namespace

void rotateInAvx2(WorkMatrix& B, int count, const int* E, const int* first, const int* last) {
  rotateIn<Avx2Lanes>(B, count, E, first, last);
}

}  // namespace vorn
