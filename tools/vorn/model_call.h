// The calls of `vorn eval` in the words of the model: "PCHX(75, 2)" or, positionally,
// "PCHX 75 2", the point first and the function number last, names in any case.
#pragma once

#include <string>
#include <vector>

#include "methods/registry.h"

namespace vorn::tool {

struct ModelCall {
  std::string text;  // the call as written, for the heading of its output
  Method method = Method::none;
  double x = 0, y = 0;  // y only for a two-dimensional method
  double ifun = 0;
};

// Every call in `text`: NAME(ARG, ARG[, ARG]) one after another, separated by spaces,
// commas or semicolons. Throws UsageError for anything else.
std::vector<ModelCall> parseModelCalls(const std::string& text);

// One call from the words NAME X [Y] IFUN. Throws UsageError for a wrong count or a
// word that is not a number.
ModelCall positionalCall(const std::vector<std::string>& words);

// The method named `name` in any case, or a UsageError that lists the names.
Method methodOrRefusal(const std::string& name);

}  // namespace vorn::tool
