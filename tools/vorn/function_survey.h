// What the loaded data hold, function by function: the method each one was prepared by
// (asked of the exports themselves), its dimension, its counts and its ranges.
#pragma once

#include <vector>

#include "methods/queries.h"
#include "methods/registry.h"
#include "tools/loader/library.h"

namespace vorn::tool {

struct Range {
  double low = 0;
  double high = 0;
};

struct FunctionInfo {
  int number = 0;
  Method method = Method::none;  // none: left unprepared (unknown format)
  int dims = 1;
  int nx = 0, ny = 0, nf = 0;    // counts of the X, Y and F lists
  Range x, y, f;                 // y only for two dimensions
};

// The method that prepared function n in the library's store: the export of the
// function's dimension either evaluates (its own method) or refuses the function as
// prepared by another method or as not prepared. Evaluates PCSX or PCSXYG only, which
// cannot end the process.
Method preparedMethod(const LoadedLibrary& library, int n, int dims);

// Every function with values in `data`, in ascending order.
std::vector<FunctionInfo> surveyFunctions(const LoadedLibrary& library,
                                          const queries::DataSet& data);

// The entry of one function with values.
FunctionInfo surveyFunction(const LoadedLibrary& library, const queries::FunctionLists& lists);

}  // namespace vorn::tool
