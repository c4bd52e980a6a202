/*
 * Reads the function number in front of the first dot of a record, so 12.0.X 5 gives 12.
 */
#include "tools/vorn/data_block.h"

#include <algorithm>

#include "store/input_syntax.h"

namespace vorn::tool {

std::optional<int> recordFunction(std::string_view line) {
  const std::size_t dot = line.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  std::string_view number = line.substr(0, dot);
  // With nothing but spaces the search returns npos, which min cuts to the length.
  number.remove_prefix(std::min(number.find_first_not_of(' '), number.size()));
  const std::optional<long long> n = parseInteger(number);
  if (!n || *n < -1000000 || *n > 1000000) return std::nullopt;
  return static_cast<int>(*n);
}

}  // namespace vorn::tool
