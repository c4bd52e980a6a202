// A plot panel: a rectangle of the picture that shows a rectangle of data, with its axes.
#pragma once

#include <string>

#include "tools/vorn/function_survey.h"
#include "tools/vorn/svg_writer.h"

namespace vorn::tool {

struct Frame {
  double left, top, width, height;  // in picture units
  Range x, y;                       // the data shown; each of non-zero width

  double px(double value) const { return left + (value - x.low) / (x.high - x.low) * width; }
  double py(double value) const {
    return top + height - (value - y.low) / (y.high - y.low) * height;
  }
  double right() const { return left + width; }
  double bottom() const { return top + height; }
};

// `range` widened by `fraction` of its width on both sides. A range narrower than a
// thousandth of its magnitude is first widened to that around its centre (or to width 1
// around 0), so that rounding noise of a nearly constant quantity is not magnified.
Range padded(Range range, double fraction);

// The range of a derivative panel: `range` padded by `fraction`, or [-scale, scale] when
// the whole range is zero up to rounding (within a billionth of `scale`, the size the
// quantity would have if the function changed by its whole range over the whole span),
// so that a flat panel gets a plain axis rather than ticks at 1e-17.
Range panelRange(Range range, double scale, double fraction);

// The frame's outline, its x axis below and its y axis on the left with ticks and
// labels, and light grid lines at the ticks when `gridLines` is set.
void drawAxes(SvgWriter& svg, const Frame& frame, const std::string& xLabel,
              const std::string& yLabel, bool gridLines);

// A second y axis on the right of the frame, for the data range `y`.
void drawRightAxis(SvgWriter& svg, const Frame& frame, Range y, const std::string& label,
                   const std::string& colour);

}  // namespace vorn::tool
