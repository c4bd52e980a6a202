// Whether a point lies within reach of a scattered function's nodes. The library ends
// the process when PCSXYS is evaluated at a point outside the radius of influence of
// every node, so a plot asks this before it calls the export.
#pragma once

#include "store/function_store.h"

namespace vorn::tool {

// Prepares the scattered function n in the tool's own copy of the data (the same
// preparation that the library ran), so that its radii of influence are known. Throws
// ToolError if the preparation fails.
void prepareReach(FunctionStore& store, int n);

// True when (x, y) is strictly inside the radius of influence of at least one node, with
// a small safety margin against rounding at the rim.
bool withinReach(const FunctionStore& store, int n, double x, double y);

}  // namespace vorn::tool
