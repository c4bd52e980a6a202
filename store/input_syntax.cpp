#include "store/input_syntax.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <system_error>

#include "core/messages.h"
#include "core/printable.h"

namespace vorn {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// For a well-formed real that std::from_chars found out of range: true when its magnitude
// lies above the range of a double, false when below. A double spans about 1e-324 to
// 1e308, so the decimal exponent of the leading nonzero digit decides: an out-of-range
// value with a magnitude of at least 1 is far above the range, any other far below it.
bool aboveRange(std::string_view mantissa, long long exponent) {
  const std::size_t first = mantissa.find_first_not_of("0.");
  if (first == std::string_view::npos) return false;  // zero is never out of range
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const long long lead = first < point ? static_cast<long long>(point - first) - 1
                                       : -static_cast<long long>(first - point);
  // Both terms are far from overflow once the exponent is held within +-2^50.
  constexpr long long exponentBound = 1LL << 50;
  return lead + std::clamp(exponent, -exponentBound, exponentBound) >= 0;
}

}  // namespace

RealSyntax parseReal(std::string_view text, double& value) {
  // std::from_chars takes a '-' but no '+'.
  std::string_view number = text;
  if (!number.empty() && number.front() == '+') {
    number.remove_prefix(1);
    if (!number.empty() && number.front() == '-') return RealSyntax::invalid;
  }
  // After the sign a digit or the decimal point: std::from_chars would also take "inf" and
  // "nan". From there its syntax is the files' syntax.
  const std::size_t lead = !number.empty() && number.front() == '-' ? 1 : 0;
  if (number.size() <= lead || !(isDigit(number[lead]) || number[lead] == '.'))
    return RealSyntax::invalid;
  const char* const end = number.data() + number.size();
  double parsed = 0;
  const auto result = std::from_chars(number.data(), end, parsed, std::chars_format::general);
  if (result.ptr != end) return RealSyntax::invalid;
  if (result.ec == std::errc::result_out_of_range) {
    const std::string_view mantissa = number.substr(lead, number.find_first_of("eE") - lead);
    const std::size_t e = number.find_first_of("eE");
    const long long exponent = e == std::string_view::npos ? 0 : *parseInteger(number.substr(e + 1));
    if (aboveRange(mantissa, exponent)) return RealSyntax::overflow;
    value = number.front() == '-' ? -0.0 : 0.0;
    return RealSyntax::ok;
  }
  if (result.ec != std::errc()) return RealSyntax::invalid;
  value = parsed;
  return RealSyntax::ok;
}

std::string atLine(std::string_view fileName, long long lineNumber) {
  return " in file '" + printable(fileName) + "' at line " + formatInt(lineNumber) + ".";
}

std::string quoted(std::string_view text) {
  constexpr std::size_t shown = 40;
  if (text.size() <= shown) return "'" + printable(text) + "'";
  return "'" + printable(text.substr(0, shown)) + "...'";
}

}  // namespace vorn
