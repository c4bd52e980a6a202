#include "tools/vorn/plot_frame.h"

#include <algorithm>
#include <cmath>

#include "tools/vorn/axis_ticks.h"

namespace vorn::tool {
namespace {

constexpr int tickTarget = 6;
constexpr double tickLength = 5;

double stepOf(const std::vector<double>& ticks, Range range) {
  return ticks.size() >= 2 ? ticks[1] - ticks[0] : niceStep(range.high - range.low, tickTarget);
}

}  // namespace

Range padded(Range range, double fraction) {
  const double magnitude = std::max(std::fabs(range.low), std::fabs(range.high));
  const double least = magnitude > 0 ? 1e-3 * magnitude : 1.0;
  if (!(range.high - range.low >= least)) {
    const double centre = range.low / 2 + range.high / 2;
    range = {centre - least / 2, centre + least / 2};
  }
  const double width = range.high - range.low;
  return {range.low - fraction * width, range.high + fraction * width};
}

Range panelRange(Range range, double scale, double fraction) {
  const double magnitude = std::max(std::fabs(range.low), std::fabs(range.high));
  if (scale > 0 && magnitude <= 1e-9 * scale) return {-scale, scale};
  return padded(range, fraction);
}

void drawAxes(SvgWriter& svg, const Frame& frame, const std::string& xLabel,
              const std::string& yLabel, bool gridLines) {
  svg.open("g", {{"class", "axis"}, {"stroke", "#000000"}, {"fill", "none"}});
  svg.element("rect", {{"class", "frame"}, {"x", frame.left}, {"y", frame.top},
                       {"width", frame.width}, {"height", frame.height}});
  svg.close();

  svg.open("g", {{"class", "axis x-axis"}, {"text-anchor", "middle"}});
  const std::vector<double> xTicks = niceTicks(frame.x.low, frame.x.high, tickTarget);
  for (const double t : xTicks) {
    const double x = frame.px(t);
    if (gridLines)
      svg.element("line", {{"x1", x}, {"y1", frame.top}, {"x2", x}, {"y2", frame.bottom()},
                           {"stroke", "#e0e0e0"}});
    svg.element("line", {{"x1", x}, {"y1", frame.bottom()}, {"x2", x},
                         {"y2", frame.bottom() + tickLength}, {"stroke", "#000000"}});
    svg.text(tickLabel(t, stepOf(xTicks, frame.x)), {{"x", x}, {"y", frame.bottom() + 18}});
  }
  svg.text(xLabel, {{"x", frame.left + frame.width / 2}, {"y", frame.bottom() + 36},
                    {"class", "axis-label"}});
  svg.close();

  svg.open("g", {{"class", "axis y-axis"}, {"text-anchor", "end"}});
  const std::vector<double> yTicks = niceTicks(frame.y.low, frame.y.high, tickTarget);
  for (const double t : yTicks) {
    const double y = frame.py(t);
    if (gridLines)
      svg.element("line", {{"x1", frame.left}, {"y1", y}, {"x2", frame.right()}, {"y2", y},
                           {"stroke", "#e0e0e0"}});
    svg.element("line", {{"x1", frame.left - tickLength}, {"y1", y}, {"x2", frame.left},
                         {"y2", y}, {"stroke", "#000000"}});
    svg.text(tickLabel(t, stepOf(yTicks, frame.y)), {{"x", frame.left - 8}, {"y", y + 4}});
  }
  const double labelX = frame.left - 62;
  const double labelY = frame.top + frame.height / 2;
  svg.text(yLabel, {{"x", labelX}, {"y", labelY}, {"text-anchor", "middle"},
                    {"transform", "rotate(-90 " + svgNumber(labelX) + " " + svgNumber(labelY) + ")"},
                    {"class", "axis-label"}});
  svg.close();
}

void drawRightAxis(SvgWriter& svg, const Frame& frame, Range y, const std::string& label,
                   const std::string& colour) {
  const Frame right{frame.left, frame.top, frame.width, frame.height, frame.x, y};
  svg.open("g", {{"class", "axis right-axis"}, {"fill", colour}});
  const std::vector<double> ticks = niceTicks(y.low, y.high, tickTarget);
  for (const double t : ticks) {
    const double py = right.py(t);
    svg.element("line", {{"x1", frame.right()}, {"y1", py}, {"x2", frame.right() + tickLength},
                         {"y2", py}, {"stroke", colour}});
    svg.text(tickLabel(t, stepOf(ticks, y)), {{"x", frame.right() + 8}, {"y", py + 4}});
  }
  const double labelX = frame.right() + 80;
  const double labelY = frame.top + frame.height / 2;
  svg.text(label, {{"x", labelX}, {"y", labelY}, {"text-anchor", "middle"},
                   {"transform", "rotate(90 " + svgNumber(labelX) + " " + svgNumber(labelY) + ")"},
                   {"class", "axis-label"}});
  svg.close();
}

}  // namespace vorn::tool
