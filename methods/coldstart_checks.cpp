#include "methods/coldstart_checks.h"

#include "core/messages.h"

namespace vorn {

void checkKnotsAscending(const FunctionStore& store, int n, Axis axis) {
  const auto& list = axis == Axis::X ? store.xKnots[n] : store.yKnots[n];
  const int count = countOf(list);
  for (int i = 2; i <= count; ++i) {
    // "not greater" rather than "less or equal", so that a NaN knot fails too.
    if (!(list->values[i] > list->values[i - 1])) {
      const char* axisName = axis == Axis::X ? "X" : "Y";
      fatal(std::string(axisName) + "-knots are not stricly ascending for function " +
            formatInt(n) + " at " + axisName + "= " + formatReal(list->values[i - 1]));
    }
  }
}

void checkGridSize(int nx, int ny) {
  if (nx > gridCapacity || ny > gridCapacity)
    fatal("Maximum number of knots is " + formatInt(gridCapacity) + " along X- and " +
          formatInt(gridCapacity) + " along Y-axes.");
}

}  // namespace vorn
