// `vorn plot` on data far from the origin (map coordinates, spreadsheet dates) and with
// small derivatives: the axes span the data and their margin, read back from the ticks of
// the SVG; the colour scale covers the surface drawn; tick labels stay clear of the axis
// titles and of each other, the value axes of a curve share one way of writing numbers,
// and level labels stay clear of the markers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/datasets.h"
#include "tests/support/svg_reading.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tool_runs.h"
#include "tools/vorn/axis_ticks.h"
#include "tools/vorn/contour_labels.h"
#include "tools/vorn/svg_writer.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

// A data folder: the parameter file with the function on `kindLine` and the records.
struct Fixture {
  const char* name;
  int kindLine;
  std::vector<double> x, y, f;  // y empty for one dimension
};

void writeFixture(const TempDir& dir, const Fixture& fixture) {
  std::vector<std::vector<int>> kindLines(fixture.kindLine);
  kindLines.back() = {1};
  writeInputFiles(dir, {{1, fixture.x, fixture.y, fixture.f}}, kindLines);
}

// The plane a x + b (y - y0) at the knots of a grid, in grid order.
std::vector<double> plane(const std::vector<double>& x, const std::vector<double>& y, double a,
                          double b) {
  return gridValues(x, y, [&](double u, double v) { return a * u + b * (v - y.front()); });
}

const std::vector<double> gridX{0, 10, 20, 30};
const std::vector<double> gridY{5400001, 5400005, 5400010, 5400020};
const std::vector<double> denseKnots{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// Survey points in map coordinates (UTM eastings and northings in m), heights in m.
const Fixture survey{"survey",
                     1,
                     {691203, 691580, 691250, 691420, 691310, 691500, 691380, 691270, 691450,
                      691540, 691330, 691470},
                     {5402300, 5402210, 5402118, 5402497, 5402400, 5402350, 5402180, 5402450,
                      5402260, 5402420, 5402330, 5402150},
                     {311, 314.5, 316, 322, 318.2, 313, 315.4, 319.9, 317, 312.6, 320.5, 314}};
const Fixture grid{"grid", 2, gridX, gridY, plane(gridX, gridY, 0.5, 0.3)};
// The level x + y = 10 runs through the knot in the middle of the picture.
const Fixture dense{"dense grid", 2, denseKnots, denseKnots,
                    plane(denseKnots, denseKnots, 1, 1)};
// Daily values over spreadsheet dates (days since 1899-12-30).
const Fixture dates{"dates",
                    1,
                    {45000, 45001, 45002, 45003, 45004, 45005, 45006, 45007, 45008, 45009},
                    {},
                    {10, 11.4, 12.5, 13, 12.7, 11.8, 10.4, 8.9, 7.7, 7.1}};
// A curve over a long span whose derivatives need scientific notation.
const Fixture slow{"slow",
                   1,
                   {0, 1e5, 2e5, 3e5, 4e5, 5e5, 6e5, 7e5, 8e5, 9e5},
                   {},
                   {1, 1.2, 1.5, 1.6, 1.8, 1.7, 1.9, 2.2, 2.1, 2.4}};
// A curve whose derivatives are of the order of 1e-5.
const Fixture small{
    "small derivatives",
    1,
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
    {},
    {0, 0.00005, 0.00009, 0.0001, 0.00009, 0.00006, 0.00002, -0.00002, -0.00005, -0.00006}};

// A plot of a fixture or of an example, as SVG text.
struct Plot {
  std::string name;
  std::string svg;
  std::vector<std::map<std::string, double>> frames;  // x, y, width, height of each panel
  int exitStatus = 0;                                  // of the run that drew it
};

// Function `ifun` drawn in the folder `work`, with `options` after the usual arguments.
Plot plotIn(const TempDir& work, const std::string& name, const std::string& ifun = "1",
            const std::vector<std::string>& options = {}) {
  std::vector<std::string> args{"plot", ifun, "-o", "p.svg"};
  args.insert(args.end(), options.begin(), options.end());
  const ProcessResult result = runTool(args, work.str());
  EXPECT_EQ(result.exitStatus, 0) << name;
  const std::string svg = readFile(work.path() / "p.svg");
  return {name, svg, elements(svg, "rect class=\"frame\""), result.exitStatus};
}

Plot plotOf(const Fixture& fixture) {
  TempDir dir;
  writeFixture(dir, fixture);
  return plotIn(dir, fixture.name);
}

// The tick marks and labels of one axis: the place of each tick along the axis (x for
// the x axis, y for the others), the value its label reads, and the axis title.
struct Axis {
  std::vector<double> at, value;
  std::vector<SvgText> labels;
  std::vector<SvgText> titles;
};

Axis axisOf(const std::string& body, bool horizontal) {
  Axis axis;
  for (const auto& line : elements(body, "line")) {
    // Tick marks stick out of the frame by 5; grid lines cross it.
    const double length =
        horizontal ? line.at("y2") - line.at("y1") : line.at("x2") - line.at("x1");
    if (std::fabs(length) == 5) axis.at.push_back(horizontal ? line.at("x1") : line.at("y1"));
  }
  for (const SvgText& text : textElements(body)) {
    if (text.attribute.count("class") != 0) {
      axis.titles.push_back(text);
    } else {
      axis.labels.push_back(text);
      axis.value.push_back(std::stod(text.text));
    }
  }
  EXPECT_EQ(axis.at.size(), axis.value.size());
  return axis;
}

// The first axis of a picture drawn as the group `group`.
Axis axisOf(const Plot& plot, const std::string& group) {
  const std::vector<std::string> groups = groupsOf(plot.svg, group);
  if (groups.empty()) {
    ADD_FAILURE() << "no " << group;
    return {};
  }
  return axisOf(groups.front(), group == "axis x-axis");
}

// The values at the places `from` and `to` along the axis, by the straight line through
// its first and last tick.
std::pair<double, double> valuesAt(const Axis& axis, double from, double to) {
  EXPECT_GE(axis.at.size(), 2u);
  if (axis.at.size() < 2) return {0, 0};
  const double slope =
      (axis.value.back() - axis.value.front()) / (axis.at.back() - axis.at.front());
  auto at = [&](double p) { return axis.value.front() + slope * (p - axis.at.front()); };
  return {at(from), at(to)};
}

std::pair<double, double> spanOf(const std::vector<double>& values) {
  return {*std::min_element(values.begin(), values.end()),
          *std::max_element(values.begin(), values.end())};
}

TEST(ToolPlotSpans, AxesSpanTheDataAndTheirMarginWhateverTheMagnitude) {
  struct Case {
    const Fixture* fixture;
    double margin;  // of the span, on either side, as the guide states
  };
  const Case cases[] = {{&survey, 0.02}, {&grid, 0.02}, {&dates, 0.1}, {&small, 0.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture->name);
    const Plot plot = plotOf(*c.fixture);
    ASSERT_FALSE(plot.frames.empty());
    const auto& frame = plot.frames.front();
    const auto [xLow, xHigh] = spanOf(c.fixture->x);
    const double xMargin = c.margin * (xHigh - xLow);
    const auto [shownLeft, shownRight] =
        valuesAt(axisOf(plot, "axis x-axis"), frame.at("x"), frame.at("x") + frame.at("width"));
    EXPECT_NEAR(shownLeft, xLow - xMargin, 1e-3 * (xHigh - xLow));
    EXPECT_NEAR(shownRight, xHigh + xMargin, 1e-3 * (xHigh - xLow));
    if (c.fixture->y.empty()) continue;
    const auto [yLow, yHigh] = spanOf(c.fixture->y);
    const double yMargin = c.margin * (yHigh - yLow);
    const auto [shownBottom, shownTop] =
        valuesAt(axisOf(plot, "axis y-axis"), frame.at("y") + frame.at("height"), frame.at("y"));
    EXPECT_NEAR(shownBottom, yLow - yMargin, 1e-3 * (yHigh - yLow));
    EXPECT_NEAR(shownTop, yHigh + yMargin, 1e-3 * (yHigh - yLow));
  }
}

TEST(ToolPlotSpans, GridKnotsInMapCoordinatesLieOnTheirOwnLines) {
  const Plot plot = plotOf(grid);
  std::vector<double> rows;
  for (const auto& knot : elements(plot.svg, "circle class=\"knot\""))
    rows.push_back(knot.at("cy"));
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  ASSERT_EQ(rows.size(), gridY.size());
  // From the bottom of the frame to its top, less the margins.
  const auto& frame = plot.frames.at(0);
  EXPECT_NEAR(rows.back() - rows.front(), frame.at("height") / (1 + 2 * 0.02), 0.02);
  // Spaced as the knots are: y = 5400001, 5400005, 5400010, 5400020 from the bottom.
  const double scale = (rows.back() - rows.front()) / (gridY.back() - gridY.front());
  for (std::size_t j = 0; j < gridY.size(); ++j)
    EXPECT_NEAR(rows[gridY.size() - 1 - j], rows.back() - scale * (gridY[j] - gridY.front()), 0.02);
}

// The colour bar's range, read from its level ticks at the top and bottom of the frame.
std::pair<double, double> colourRange(const Plot& plot) {
  const auto& frame = plot.frames.at(0);
  return valuesAt(axisOf(plot, "colour-bar"), frame.at("y") + frame.at("height"), frame.at("y"));
}

TEST(ToolPlotSpans, ColourScaleCoversTheSurfaceDrawn) {
  for (const Fixture* fixture : {&survey, &grid}) {
    SCOPED_TRACE(fixture->name);
    TempDir dir;
    writeFixture(dir, *fixture);
    const Plot plot = plotIn(dir, fixture->name);
    const auto& frame = plot.frames.at(0);
    const auto [x0, x1] =
        valuesAt(axisOf(plot, "axis x-axis"), frame.at("x"), frame.at("x") + frame.at("width"));
    const auto [y0, y1] =
        valuesAt(axisOf(plot, "axis y-axis"), frame.at("y") + frame.at("height"), frame.at("y"));
    // The surface over the box shown, through the export as the model calls it.
    std::ostringstream points;
    points.precision(17);
    constexpr int n = 25;
    for (int j = 0; j <= n; ++j)
      for (int i = 0; i <= n; ++i)
        points << x0 + (x1 - x0) * i / n << ',' << y0 + (y1 - y0) * j / n << '\n';
    dir.write("points.txt", points.str());
    const char* name = fixture->kindLine == 1 ? "pcsxys" : "pcsxyg";
    const ProcessResult eval = runTool({"eval", name, "1", "--points", "points.txt"}, dir.str());
    ASSERT_EQ(eval.exitStatus, 0);
    std::vector<double> z;
    for (const std::string& line : lines(eval.out)) {
      std::vector<std::string> fields;
      std::istringstream in(line);
      for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
      if (fields.size() >= 3 && fields[0] != "x" && !fields[2].empty())
        z.push_back(std::stod(fields[2]));
    }
    ASSERT_GT(z.size(), 100u);
    const auto [zLow, zHigh] = spanOf(z);
    const auto [barLow, barHigh] = colourRange(plot);
    const double range = zHigh - zLow;
    EXPECT_LE(barLow, zLow + 1e-3 * range);
    EXPECT_GE(barHigh, zHigh - 1e-3 * range);
    EXPECT_GE(barLow, zLow - 0.05 * range);
    EXPECT_LE(barHigh, zHigh + 0.05 * range);
  }
}

using tool::Box;

// The box of a tick label: anchored at x by its end (y axis), its start (right axis) or
// its middle (x axis), the base line at y.
Box labelBox(const SvgText& label, const std::string& anchor) {
  const double width = tool::labelWidth(label.text, 12);
  const double x = label.number.at("x");
  const double left = anchor == "end" ? x - width : anchor == "start" ? x : x - width / 2;
  const double y = label.number.at("y");
  return {left, y - 0.76 * 12, left + width, y + 0.24 * 12};
}

// A curve of four knots with the same value at each.
Fixture constantCurve(const char* name, double value) {
  return {name, 1, {0, 1, 2, 3}, {}, {value, value, value, value}};
}

TEST(ToolPlotSpans, AnAxisWithoutSpreadTakesItsMarginFromItsValue) {
  struct Case {
    double value, low, high;  // a tenth of the value on either side, or -1 .. 1 at zero
  };
  const Case cases[] = {{5, 4.5, 5.5}, {0, -1, 1}, {-2000, -2200, -1800}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const Plot plot = plotOf(constantCurve("constant", c.value));
    ASSERT_EQ(plot.frames.size(), 2u);
    const auto& frame = plot.frames.front();
    const auto [bottom, top] =
        valuesAt(axisOf(plot, "axis y-axis"), frame.at("y") + frame.at("height"), frame.at("y"));
    EXPECT_NEAR(bottom, c.low, 1e-3 * (c.high - c.low));
    EXPECT_NEAR(top, c.high, 1e-3 * (c.high - c.low));
  }
}

TEST(ToolPlotSpans, LevelLabelsReadTheLevelsTheyCarryAtAnyMagnitude) {
  const Fixture tiny{
      "tiny values", 2, gridX, {0, 1, 2, 3}, plane(gridX, {0, 1, 2, 3}, 2e-6, 1e-6)};
  for (const Fixture* fixture : {&tiny, &survey}) {
    SCOPED_TRACE(fixture->name);
    const Plot plot = plotOf(*fixture);
    const std::vector<SvgText> labels = textElements(groupsOf(plot.svg, "contour-labels").at(0));
    ASSERT_GE(labels.size(), 3u);
    const double step = std::fabs(std::stod(labels[1].text) - std::stod(labels[0].text));
    for (const SvgText& label : labels)
      EXPECT_NEAR(label.number.at("data-level"), std::stod(label.text), 1e-9 * step) << label.text;
  }
}

// The plots whose texts must stand apart: the fixtures and the shipped examples. Drawn
// once for all the tests that read them; each test still checks that every run succeeded.
const std::vector<Plot>& allPlots() {
  static const std::vector<Plot> plots = [] {
    std::vector<Plot> drawn;
    for (const Fixture* fixture : {&survey, &grid, &dense, &dates, &small, &slow})
      drawn.push_back(plotOf(*fixture));
    const std::pair<const char*, const char*> examples[] = {{"pump", "1"},
                                                            {"pump", "2"},
                                                            {"fuel-rate-map", "1"},
                                                            {"fuel-rate-map", "2"},
                                                            {"terrain", "1"}};
    for (const auto& [folder, ifun] : examples) {
      TempDir work;
      const std::string name = std::string(folder) + " " + ifun;
      drawn.push_back(plotIn(work, name, ifun, {"--dir", example(folder)}));
    }
    return drawn;
  }();
  for (const Plot& plot : plots) EXPECT_EQ(plot.exitStatus, 0) << plot.name;
  return plots;
}

// Whether the column `x` of the picture is free of ink from row `top` to row `bottom`.
bool blankColumn(const Pixels& image, double x, double top, double bottom) {
  const int column = static_cast<int>(std::lround(x));
  if (column < 0 || column >= image.width) return false;
  for (int row = std::max(0, static_cast<int>(top));
       row <= std::min(image.height - 1, static_cast<int>(bottom)); ++row)
    if (image.ink(column, row)) return false;
  return true;
}

TEST(ToolPlotSpans, TickLabelsStayClearOfAxisTitlesAndOfEachOther) {
  constexpr double ascent = 0.76 * 12, descent = 0.24 * 12;
  for (const Plot& plot : allPlots()) {
    SCOPED_TRACE(plot.name);
    // The pixels as rsvg-convert draws them, where it runs.
    TempDir work;
    work.write("p.svg", plot.svg);
#ifdef _WIN32
    const Pixels image;
#else
    const Pixels image = render(work.path() / "p.svg", work);
#endif
    for (const bool right : {false, true}) {
      for (const std::string& group :
           groupsOf(plot.svg, right ? "axis right-axis" : "axis y-axis")) {
        const Axis axis = axisOf(group, false);
        ASSERT_EQ(axis.titles.size(), 1u);
        ASSERT_FALSE(axis.labels.empty());
        const double title = axis.titles[0].number.at("x");  // the base line, turned upright
        double nearest = right ? 1e9 : -1e9;                 // the labels' edge towards the title
        double top = 1e9, bottom = -1e9;
        for (const SvgText& label : axis.labels) {
          const Box box = labelBox(label, right ? "start" : "end");
          nearest = right ? std::min(nearest, -box.right) : std::max(nearest, -box.left);
          top = std::min(top, box.top);
          bottom = std::max(bottom, box.bottom);
        }
        nearest = -nearest;
        // Turned left, the glyphs reach the descent to the right of the base line; turned
        // right, to the left of it.
        const double titleEdge = right ? title - descent : title + descent;
        if (right) {
          EXPECT_LT(nearest, titleEdge) << "the labels run into the title";
        } else {
          EXPECT_GT(nearest, titleEdge) << "the labels run into the title";
        }
        if (image.width > 0) {
          EXPECT_TRUE(blankColumn(image, (nearest + titleEdge) / 2, top, bottom))
              << "ink between the labels and the title at x = " << (nearest + titleEdge) / 2;
        }
        EXPECT_GE(right ? title - descent : title - ascent, 0);
        EXPECT_LE(right ? title + ascent : title + descent, 760);
      }
    }
    for (const std::string& group : groupsOf(plot.svg, "axis x-axis")) {
      const Axis axis = axisOf(group, true);
      ASSERT_EQ(axis.titles.size(), 1u);
      for (std::size_t k = 0; k < axis.labels.size(); ++k) {
        const Box box = labelBox(axis.labels[k], "middle");
        EXPECT_LT(box.bottom, axis.titles[0].number.at("y") - ascent);
        if (k > 0) {
          EXPECT_LT(labelBox(axis.labels[k - 1], "middle").right, box.left);
        }
      }
    }
  }
}

TEST(ToolPlotSpans, ValueAxesOfACurveShareOneNumberStyle) {
  for (const Plot& plot : allPlots()) {
    if (plot.frames.size() != 2) continue;  // a curve: the values and the derivatives
    SCOPED_TRACE(plot.name);
    std::vector<std::string> labels;
    for (const char* group : {"axis y-axis", "axis right-axis"})
      for (const std::string& body : groupsOf(plot.svg, group))
        for (const SvgText& label : axisOf(body, false).labels) labels.push_back(label.text);
    ASSERT_GE(labels.size(), 9u);
    const bool scientific = labels.front().find('e') != std::string::npos;
    for (const std::string& label : labels)
      EXPECT_EQ(label.find('e') != std::string::npos, scientific)
          << label << " beside " << labels.front();
  }
}

TEST(ToolPlotSpans, LevelLabelsStayClearOfTheMarkersAndOfEachOther) {
  for (const Plot& plot : allPlots()) {
    const std::vector<std::string> groups = groupsOf(plot.svg, "contour-labels");
    if (groups.empty()) continue;
    SCOPED_TRACE(plot.name);
    std::vector<Box> markers;
    for (const auto& c : elements(plot.svg, "circle"))
      markers.push_back({c.at("cx") - c.at("r"), c.at("cy") - c.at("r"), c.at("cx") + c.at("r"),
                         c.at("cy") + c.at("r")});
    ASSERT_FALSE(markers.empty());
    std::vector<Box> placed;
    for (const SvgText& label : textElements(groups.front())) {
      const Box box =
          tool::contourLabelBox(label.number.at("x"), label.number.at("y") - tool::contourLabelDrop,
                                tool::labelWidth(label.text, tool::contourLabelSize));
      for (const Box& marker : markers)
        EXPECT_FALSE(tool::overlap(box, marker))
            << label.text << " at " << label.number.at("x") << ", " << label.number.at("y");
      for (const Box& other : placed) EXPECT_FALSE(tool::overlap(box, other)) << label.text;
      placed.push_back(box);
    }
  }
}

// The estimate of a label's width that the layout uses is not below what rsvg-convert
// draws, at both sizes of the pictures' numbers.
TEST(ToolPlotSpans, LabelWidthsBoundTheDrawnWidths) {
#ifdef _WIN32
  GTEST_SKIP() << "rsvg-convert and pngtopnm are Linux programs";
#endif
  const std::string labels[] = {"-0.000035", "5402450", "-5.9998e-04", "1.02e+07", "45008", "322"};
  const double sizes[] = {12, tool::contourLabelSize};
  constexpr double left = 10, rowHeight = 30;
  tool::SvgWriter svg(300, rowHeight * (std::size(labels) * std::size(sizes) + 1));
  svg.element("rect", {{"width", "100%"}, {"height", "100%"}, {"fill", "#ffffff"}});
  int row = 1;
  for (const double size : sizes)
    for (const std::string& label : labels)
      svg.text(label, {{"x", left}, {"y", rowHeight * row++}, {"font-size", size}});
  TempDir work;
  work.write("widths.svg", svg.finish());
  const Pixels image = render(work.path() / "widths.svg", work);
  row = 1;
  for (const double size : sizes) {
    for (const std::string& label : labels) {
      const int baseline = static_cast<int>(rowHeight * row++);
      int rightmost = -1;
      for (int y = baseline - static_cast<int>(size); y <= baseline + 3; ++y)
        for (int x = 0; x < image.width; ++x)
          if (image.ink(x, y)) rightmost = std::max(rightmost, x);
      ASSERT_GT(rightmost, left) << label;
      EXPECT_LE(rightmost + 1 - left, tool::labelWidth(label, size)) << label << " at " << size;
    }
  }
}

}  // namespace
}  // namespace vorn::test
