// The number syntax of the input files as the readers first checked it: the text checked
// character by character, then converted by std::from_chars. The yardstick for the
// readers' faster conversion, which must give the same results for every text.
#include "tests/reference/reference_syntax.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <system_error>

namespace vorn::reference {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isSign(char c) { return c == '+' || c == '-'; }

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

std::optional<long long> stepByStepParseInteger(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const std::string_view digits = isSign(text.front()) ? text.substr(1) : text;
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isDigit)) return std::nullopt;
  // std::from_chars takes a '-' but no '+'.
  const std::string_view number = text.front() == '+' ? digits : text;
  long long value = 0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec == std::errc::result_out_of_range)
    return text.front() == '-' ? LLONG_MIN : LLONG_MAX;
  return value;
}

RealSyntax stepByStepParseReal(std::string_view text, double& value) {
  std::size_t i = 0;
  if (i < text.size() && isSign(text[i])) ++i;
  const std::size_t mantissaStart = i;
  int points = 0;
  bool anyDigit = false;
  for (; i < text.size() && (isDigit(text[i]) || text[i] == '.'); ++i) {
    if (text[i] == '.')
      ++points;
    else
      anyDigit = true;
  }
  if (!anyDigit || points > 1) return RealSyntax::invalid;
  const std::string_view mantissa = text.substr(mantissaStart, i - mantissaStart);
  long long exponent = 0;
  if (i < text.size()) {
    if (text[i] != 'E' && text[i] != 'e') return RealSyntax::invalid;
    const auto parsed = stepByStepParseInteger(text.substr(i + 1));
    if (!parsed) return RealSyntax::invalid;
    exponent = *parsed;
  }

  // std::from_chars takes a '-' but no '+'.
  const std::string_view number = text.front() == '+' ? text.substr(1) : text;
  const char* const end = number.data() + number.size();
  double parsed = 0;
  const auto result = std::from_chars(number.data(), end, parsed, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    if (aboveRange(mantissa, exponent)) return RealSyntax::overflow;
    value = text.front() == '-' ? -0.0 : 0.0;
    return RealSyntax::ok;
  }
  if (result.ec != std::errc() || result.ptr != end) return RealSyntax::invalid;
  value = parsed;
  return RealSyntax::ok;
}

}  // namespace vorn::reference
