// What the two input-file readers share: converting the integers and reals of a file, and
// naming the place of a problem in a message line.
//
// Numbers are converted by the files' own syntax, checked here character by character,
// and then by std::from_chars, so the decimal separator is always '.' whatever the
// locale of the host process.
#pragma once

#include <climits>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// An integer: an optional sign and at least one decimal digit, nothing else. Empty when
// the text has any other form. A magnitude beyond long long saturates to the nearest end
// of its range, so that it still fails every range check of the caller.
// Inline: the readers call it for every record, twice.
inline std::optional<long long> parseInteger(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  const std::size_t first = !text.empty() && (text.front() == '+' || negative) ? 1 : 0;
  if (first == text.size()) return std::nullopt;
  // The magnitude, held at most at 2^63 (the magnitude of the most negative value); past
  // that the value saturates, though every further character must still be a digit. The
  // first 18 digits stay below 10^18 < 2^63 and need no check.
  constexpr unsigned long long limit = 1ULL << 63;
  constexpr std::size_t uncheckedDigits = 18;
  unsigned long long magnitude = 0;
  bool saturated = false;
  for (std::size_t i = first; i < text.size(); ++i) {
    const unsigned digit = static_cast<unsigned char>(text[i]) - static_cast<unsigned>('0');
    if (digit > 9) return std::nullopt;
    if (i - first >= uncheckedDigits && magnitude > (limit - digit) / 10)
      saturated = true;
    else
      magnitude = magnitude * 10 + digit;
  }
  if (negative)
    return saturated || magnitude == limit ? LLONG_MIN : -static_cast<long long>(magnitude);
  return saturated || magnitude > static_cast<unsigned long long>(LLONG_MAX)
             ? LLONG_MAX
             : static_cast<long long>(magnitude);
}

enum class RealSyntax { ok, invalid, overflow };

// A real: an optional sign, digits with at most one '.', at least one digit, and an
// optional exponent ('E' or 'e', an optional sign, at least one digit). Nothing else:
// no spaces, "nan", "inf" or hexadecimal forms. A magnitude too large for a double is
// `overflow`; one too small gives a zero of the text's sign. `value` is set only on ok.
RealSyntax parseReal(std::string_view text, double& value);

// " in file '<fileName>' at line <lineNumber>.": the end of a message line about a line
// of an input file. Here and in quoted(), control bytes of the input read as printable()
// writes them.
std::string atLine(std::string_view fileName, long long lineNumber);

// `text` in single quotes, for a message line; text longer than 40 characters is cut
// there and "..." marks the cut.
std::string quoted(std::string_view text);

}  // namespace vorn
