// The blocks of records in a data file as the library's reader finds them: a line that
// starts with exactly `blockStart` opens one, a line that starts with `blockEnd` closes it,
// a line starting with '$' inside it is skipped, every other line is a record.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorn::tool {

inline constexpr std::string_view blockStart = "parameter fun_data_(*,fun_s_,*) /";
inline constexpr std::string_view blockEnd = "/;";

inline bool opensBlock(std::string_view line) { return line.starts_with(blockStart); }
inline bool closesBlock(std::string_view line) { return line.starts_with(blockEnd); }

// The function number of a record line, when it reads as one.
std::optional<int> recordFunction(std::string_view line);

}  // namespace vorn::tool
