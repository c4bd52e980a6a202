// What `vorn check` adds to the library's own checks: data that load but will fail or
// mislead inside the solve, and files that load nothing without a word.
#pragma once

#include <string>
#include <vector>

#include "store/function_store.h"
#include "tools/loader/library.h"
#include "tools/vorn/function_survey.h"

namespace vorn::tool {

// A number as `vorn check` shows it: six significant digits.
std::string checkNumber(double value);

// One line each, without the "warning: " in front. `store` is the tool's own copy of the
// loaded data (read in the data set's folder, the current folder); PCSXYS functions are
// prepared in it to learn their nodes' reach.
std::vector<std::string> checkWarnings(const LoadedLibrary& library, FunctionStore& store,
                                       const std::vector<FunctionInfo>& functions);

}  // namespace vorn::tool
