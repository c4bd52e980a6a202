// The pictures of `vorn plot`, each a complete SVG document.
#pragma once

#include <string>

#include "methods/queries.h"
#include "tools/loader/library.h"
#include "tools/vorn/function_survey.h"

namespace vorn::tool {

// The texts of a picture: its title and the names of its axes and of the values.
struct PlotLabels {
  std::string title, x, y, value;
};

// A one-dimensional function: the curve over its knots and a margin on either side
// (extrapolated), the knots marked, and a second panel with the first derivative (left
// axis) and the second derivative (right axis).
std::string plotCurve(const LoadedLibrary& library, const queries::FunctionLists& lists,
                      const FunctionInfo& info, const PlotLabels& labels);

// A two-dimensional function: a colour map with level lines over the grid or the nodes'
// bounding box, the knots or nodes marked, and a colour bar. The nodes' reach of a PCSXYS
// function comes from the query interface.
std::string plotMap(const LoadedLibrary& library, const queries::FunctionLists& lists,
                    const FunctionInfo& info, const PlotLabels& labels);

}  // namespace vorn::tool
