#include "tools/vorn/shepard_reach.h"

#include <cmath>
#include <utility>

#include "tools/vorn/arguments.h"

namespace vorn::tool {

std::vector<double> nodeRadii(const queries::FunctionLists& lists) {
  queries::NodeReach reach = queries::reachOf(lists);
  if (!reach.failure.empty()) throw ToolError(reach.failure, 1);
  return std::move(reach.radius);
}

bool withinReach(const queries::FunctionLists& lists, const std::vector<double>& radii, double x,
                 double y) {
  constexpr double rim = 1 - 1e-9;
  for (std::size_t k = 0; k < radii.size(); ++k)
    if (std::hypot(x - lists.x[k], y - lists.y[k]) < radii[k] * rim) return true;
  return false;
}

}  // namespace vorn::tool
