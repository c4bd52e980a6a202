// The number syntax of the input files converted step by step (the text checked
// character by character, then std::from_chars): the results the readers' own conversion
// must give for every text.
#pragma once

#include <optional>
#include <string_view>

#include "store/input_syntax.h"

namespace vorn::reference {

// parseInteger and parseReal (store/input_syntax.h), the same results for every text.
std::optional<long long> stepByStepParseInteger(std::string_view text);
RealSyntax stepByStepParseReal(std::string_view text, double& value);

}  // namespace vorn::reference
