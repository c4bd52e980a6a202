// The colour scale of the two-dimensional plots: dark blue through green to yellow, light
// to dark readable and distinguishable without colour vision of red and green.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace vorn::tool {

// The colour at t from 0 (lowest value) to 1 (highest), as "#rrggbb"; t is clamped.
inline std::string colourAt(double t) {
  struct Rgb {
    double r, g, b;
  };
  static constexpr Rgb stops[] = {{68, 1, 84},    {59, 82, 139},  {33, 145, 140},
                                  {94, 201, 98},  {253, 231, 37}};
  constexpr int last = sizeof stops / sizeof stops[0] - 1;
  const double s = std::clamp(std::isnan(t) ? 0.0 : t, 0.0, 1.0) * last;
  const int k = std::min(static_cast<int>(s), last - 1);
  const double f = s - k;
  auto channel = [&](double a, double b) {
    return static_cast<int>(std::lround(a + f * (b - a)));
  };
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", channel(stops[k].r, stops[k + 1].r),
                channel(stops[k].g, stops[k + 1].g), channel(stops[k].b, stops[k + 1].b));
  return text;
}

}  // namespace vorn::tool
