/*
 * Prepares what the benchmarks share: the loaded data set, two point sets per standard function
 * and the list of registered names.
 */
#include "bench/workload.h"

#include <cstring>
#include <stdexcept>

namespace vorn::bench {

Workload::Workload(const LoadedLibrary& library)
    : library_(library), data_(library, reference::standardDataSet()) {
  for (const StandardFunction& f : reference::standardFunctions()) {
    for (const bool outside : {false, true}) {
      // The last argument differs for every set: function 3 passes 6 and 7. store() reads data_,
      // which the initialiser list has already built.
      points_[{f.number, outside}] =
          reference::randomPoints(store(), f.number, f.method, pointCount, outside ? 0.1 : 0.0,
                                  static_cast<std::uint64_t>(f.number * 2 + outside));
    }
  }
}

std::vector<std::string>& registrationOrder() {
  static std::vector<std::string> names;
  return names;
}

const StandardFunction& Workload::function(Method method, const char* size) {
  for (const StandardFunction& f : reference::standardFunctions())
    if (f.method == method && std::strcmp(f.size, size) == 0) return f;
  throw std::logic_error(std::string("no standard function of size ") + size);
}

}  // namespace vorn::bench
