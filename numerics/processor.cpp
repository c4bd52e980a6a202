/*
 * Queries the CPU on the first call and caches the answer.
 */
#include "numerics/processor.h"

namespace vorn {

bool processorRunsAvx2() {
  static const bool runs = [] {
    // Needed as static initializers, such as useAvx2, may run this early.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return runs;
}

}  // namespace vorn
