// The scaling of a second derivative by two reciprocal widths: chosen at the call
// (scaledTwice) or once in advance and kept with a piece or a cell (scaledTwiceFactors,
// scaledBy), the result is the same double, and it is finite wherever the scaled
// derivative is, also where the product of the widths overflows or underflows.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "numerics/cubic_pieces.h"

namespace vorn {
namespace {

struct Widths {
  const char* what;
  double r1, r2;
};

constexpr Widths widthCases[] = {
    {"ordinary", 1.0 / 3, 1.0 / 7},
    {"one each side of 1", 1e-3, 7e4},
    {"product near the largest double", 1.3e154, 1.3e154},
    {"product overflows", 1e200, 1e180},
    {"product near the smallest normal", 1.5e-154, 1.5e-154},
    {"product subnormal", 1e-160, 1e-160},
    {"product underflows to zero", 1e-200, 1e-200},
    {"large times small", 1e300, 1e-300},
};

TEST(ScalingFactors, ChosenInAdvanceGiveTheBitsOfTheScalingAtTheCall) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> mantissa(-1, 1);
  std::uniform_int_distribution<int> exponent(-300, 300);
  for (const Widths& w : widthCases) {
    const ScaleFactors factors = scaledTwiceFactors(w.r1, w.r2);
    for (int k = 0; k < 2000; ++k) {
      const double q = std::ldexp(mantissa(rng), exponent(rng));
      EXPECT_EQ(std::bit_cast<std::uint64_t>(scaledBy(q, factors)),
                std::bit_cast<std::uint64_t>(scaledTwice(q, w.r1, w.r2)))
          << w.what << ": q = " << q;
    }
  }
}

TEST(ScalingFactors, FiniteWhereTheScaledDerivativeIs) {
  struct Case {
    const char* what;
    double q, r1, r2, scaled;
  };
  const Case cases[] = {
      // r1 r2 = 1e320 overflows, q r1 r2 = 1e20 does not.
      {"gaps near 1e-160", 1e-300, 1e160, 1e160, 1e20},
      // r1 r2 = 1e-320 is subnormal, q r1 r2 = 1e-20 is not.
      {"gaps near 1e160", 1e300, 1e-160, 1e-160, 1e-20},
      {"ordinary gaps", 6, 0.5, 0.25, 0.75},
  };
  for (const Case& c : cases) {
    const double scaled = scaledBy(c.q, scaledTwiceFactors(c.r1, c.r2));
    EXPECT_TRUE(std::isfinite(scaled)) << c.what;
    EXPECT_NEAR(scaled, c.scaled, 1e-14 * std::fabs(c.scaled)) << c.what;
  }
}

}  // namespace
}  // namespace vorn
