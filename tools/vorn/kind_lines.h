// Which kind lines of the parameter file lead to a method, found by asking the
// coldstart's own choice rather than by a list of the tool's.
#pragma once

#include <vector>

#include "store/function_store.h"

namespace vorn::tool {

// The kind lines (1 to 5) on which a function of the method's dimension is prepared by
// `method` when it is listed on no other line, in ascending order.
std::vector<int> kindLinesOf(Method method);

}  // namespace vorn::tool
