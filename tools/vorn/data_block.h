// The blocks of records in a data file as the library's reader finds them: a line that
// starts with exactly queries::dataBlockStart opens one, a line that starts with
// queries::dataBlockEnd closes it, a line starting with '$' inside it is skipped, every
// other line is a record.
#pragma once

#include <string_view>

#include "methods/queries.h"

namespace vorn::tool {

inline bool opensBlock(std::string_view line) { return line.starts_with(queries::dataBlockStart); }
inline bool closesBlock(std::string_view line) { return line.starts_with(queries::dataBlockEnd); }

}  // namespace vorn::tool
