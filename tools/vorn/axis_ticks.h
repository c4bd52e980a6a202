// Round tick values for a plot axis and their labels. Header-only, so that the tests use
// exactly this code.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace vorn::tool {

// A step of 1, 2 or 5 times a power of ten, near span / target.
inline double niceStep(double span, int target) {
  const double raw = span / target;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double normal = raw / magnitude;
  const double factor = normal < 1.5 ? 1 : normal < 3.5 ? 2 : normal < 7.5 ? 5 : 10;
  return factor * magnitude;
}

// The multiples of the nice step for about `target` ticks that lie in [low, high].
// A range of zero width gets its one value; a non-finite range gets none.
inline std::vector<double> niceTicks(double low, double high, int target) {
  if (!std::isfinite(low) || !std::isfinite(high) || low > high) return {};
  if (low == high) return {low};
  const double step = niceStep(high - low, target);
  std::vector<double> ticks;
  const double first = std::ceil(low / step - 1e-9);
  const double last = std::floor(high / step + 1e-9);
  for (double k = first; k <= last; ++k) ticks.push_back(k == 0 ? 0.0 : k * step);
  return ticks;
}

// A tick value with as many digits as the step between ticks needs, so that the labels
// of neighbouring ticks differ.
inline std::string tickLabel(double value, double step) {
  char text[48];
  const int exponent = static_cast<int>(std::floor(std::log10(step) + 1e-9));
  const int magnitude =
      value == 0 ? exponent : static_cast<int>(std::floor(std::log10(std::fabs(value))));
  if (exponent >= -6 && magnitude < 7) {
    std::snprintf(text, sizeof text, "%.*f", exponent < 0 ? -exponent : 0, value);
  } else {
    const int digits = (magnitude > exponent ? magnitude : exponent) - exponent + 1;
    std::snprintf(text, sizeof text, "%.*g", digits, value);
  }
  return text;
}

}  // namespace vorn::tool
