// The readers' conversion of integers and reals gives, for every text, what the
// character-by-character check followed by std::from_chars gives: the same code and the
// same double, bit for bit. Millions of random texts: decimal numbers of every length up
// to 17 significant digits and beyond, denormals, values at and past the ends of the
// range, and texts with stray signs, points, exponents and other characters.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>

#include "store/input_syntax.h"
#include "tests/reference/reference_syntax.h"

namespace vorn {
namespace {

// A decimal number: optional sign, digits with a point somewhere (or none), an optional
// exponent; the digit count and the exponent drawn so that every magnitude from below the
// denormals to beyond the largest double occurs.
std::string randomDecimal(std::mt19937_64& rng) {
  std::uniform_int_distribution<int> pick(0, 99);
  std::string text;
  const int sign = pick(rng) % 3;
  if (sign == 1) text += '-';
  if (sign == 2) text += '+';
  const int digits = 1 + pick(rng) % 25;
  const int point = pick(rng) % (digits + 2) - 1;  // -1: no point
  for (int d = 0; d < digits; ++d) {
    if (d == point) text += '.';
    text += static_cast<char>('0' + (d == 0 && pick(rng) < 70 ? 1 + pick(rng) % 9 : pick(rng) % 10));
  }
  if (point == digits) text += '.';
  if (pick(rng) < 70) {
    text += pick(rng) % 2 ? 'e' : 'E';
    const int exponentSign = pick(rng) % 3;
    if (exponentSign == 1) text += '-';
    if (exponentSign == 2) text += '+';
    std::uniform_int_distribution<int> exponent(0, pick(rng) < 90 ? 340 : 100000);
    text += std::to_string(exponent(rng));
  }
  return text;
}

// The shortest and the 17-digit forms of random doubles of every binary exponent,
// denormals included.
std::string randomDouble(std::mt19937_64& rng) {
  const auto bits = rng() & ~(std::uint64_t{1} << 63);
  double v = std::bit_cast<double>(bits);
  if (!std::isfinite(v)) v = 1.0;
  if (rng() % 2) v = -v;
  char buffer[64];
  const auto result = rng() % 2 ? std::to_chars(buffer, buffer + sizeof buffer, v)
                                : std::to_chars(buffer, buffer + sizeof buffer, v,
                                                std::chars_format::scientific, 16);
  return std::string(buffer, result.ptr);
}

// Short texts over the characters the syntax is made of and a few it refuses.
std::string randomText(std::mt19937_64& rng) {
  static constexpr char alphabet[] = "0123456789..++--eEeE xinfa,\t";
  std::uniform_int_distribution<std::size_t> pick(0, sizeof alphabet - 2);
  std::string text;
  const auto length = rng() % 9;
  for (std::uint64_t i = 0; i < length; ++i) text += alphabet[pick(rng)];
  return text;
}

void expectSameReal(const std::string& text) {
  double expected = 0.125, actual = 0.125;
  const RealSyntax expectedCode = reference::stepByStepParseReal(text, expected);
  const RealSyntax actualCode = parseReal(text, actual);
  ASSERT_EQ(actualCode, expectedCode) << "'" << text << "'";
  ASSERT_EQ(std::bit_cast<std::uint64_t>(actual), std::bit_cast<std::uint64_t>(expected))
      << "'" << text << "'";
}

void expectSameInteger(const std::string& text) {
  ASSERT_EQ(parseInteger(text), reference::stepByStepParseInteger(text)) << "'" << text << "'";
}

TEST(NumberSyntax, RealsAsTheStepByStepConversionGivesThem) {
  for (const char* text : {"", "+", "-", ".", "+.", "-.", "+-1", "-+1", "++1", "--1", "inf",
                           "-inf", "nan", "+nan", "infinity", "1e", "1e+", "1e-", "1e+-5", ".e5",
                           "1.5.", "1..5", "0x10", "1e5000", "-1e5000", "1e-5000", "-1e-5000",
                           "4.9406564584124654e-324", "2.4703282292062327e-324",
                           "2.4703282292062328e-324", "1.7976931348623157e308",
                           "1.7976931348623159e308", "0000000000000000000000.1e-323", "1 ", " 1",
                           "1e99999999999999999999", "1e-99999999999999999999", "5.", ".5",
                           "-0", "+0.0e0"})
    expectSameReal(text);
  std::mt19937_64 rng(790);
  for (int i = 0; i < 1000000; ++i) expectSameReal(randomDecimal(rng));
  for (int i = 0; i < 1000000; ++i) expectSameReal(randomDouble(rng));
  for (int i = 0; i < 1000000; ++i) expectSameReal(randomText(rng));
}

TEST(NumberSyntax, IntegersAsTheStepByStepConversionGivesThem) {
  for (const char* text : {"", "+", "-", "0", "-0", "+0", "007", "9223372036854775807",
                           "9223372036854775808", "-9223372036854775808", "-9223372036854775809",
                           "99999999999999999999999", "-99999999999999999999x", "1-", "+-1", " 1",
                           "1 ", "1.0", "1e3"})
    expectSameInteger(text);
  std::mt19937_64 rng(64);
  for (int i = 0; i < 1000000; ++i) {
    std::string text = randomText(rng);
    if (i % 2) {
      text = (i % 3 ? "" : "-") + std::to_string(rng() >> (rng() % 64));
      if (i % 5 == 0) text += std::to_string(rng() % 1000);
    }
    expectSameInteger(text);
  }
}

}  // namespace
}  // namespace vorn
