#include "store/side_by_side.h"

#include <algorithm>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace vorn {

int availableProcessors() {
#ifdef __linux__
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
  return static_cast<int>(std::thread::hardware_concurrency());
}

void runSideBySide(int threads, void (*work)(void*), void* context) {
  std::vector<std::thread> started;
  try {
    const auto others = static_cast<std::size_t>(std::max(threads - 1, 0));
    started.reserve(others);
    for (std::size_t t = 0; t < others; ++t) started.emplace_back(work, context);
  } catch (...) {
    // Fewer threads share the work.
  }
  work(context);
  for (std::thread& thread : started) thread.join();
}

}  // namespace vorn
