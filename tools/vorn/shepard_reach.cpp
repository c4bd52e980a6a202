#include "tools/vorn/shepard_reach.h"

#include <cmath>

#include "core/messages.h"
#include "methods/registry.h"
#include "tools/vorn/arguments.h"

namespace vorn::tool {

void prepareReach(FunctionStore& store, int n) {
  try {
    LineCapture ignored;
    preparePCSXYS(store, n);
  } catch (const FatalError& fatal) {
    throw ToolError(fatal.line(), 1);
  }
}

bool withinReach(const FunctionStore& store, int n, double x, double y) {
  constexpr double rim = 1 - 1e-9;
  const TshepardRec& shepard = *preparedAs<Method::PCSXYS>(store, n)->shepard;
  const double* xs = store.xKnots[n]->values;
  const double* ys = store.yKnots[n]->values;
  for (int k = 1; k <= countOf(store.xKnots[n]); ++k)
    if (std::hypot(x - xs[k], y - ys[k]) < shepard.RW[k] * rim) return true;
  return false;
}

}  // namespace vorn::tool
