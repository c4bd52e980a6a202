// The modeller's tool `vorn plot`: the SVG it writes (well formed, with its parts, rendered
// without cut-offs), its texts and axes, the PNG beside it, and a function it cannot draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/svg_reading.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tool_runs.h"
#include "tools/loader/child_process.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

std::size_t occurrences(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++count;
  return count;
}

// The share of pixels that are not white.
double inkShare(const Pixels& image) {
  std::size_t ink = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) ink += image.ink(x, y) ? 1 : 0;
  return image.width == 0 ? 0 : static_cast<double>(ink) / (double(image.width) * image.height);
}

// Whether any pixel within `band` of the picture's edge has ink: something drawn there
// was cut off by the edge.
bool inkAtTheEdge(const Pixels& image, int band) {
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if ((x < band || y < band || x >= image.width - band || y >= image.height - band) &&
          image.ink(x, y))
        return true;
  return false;
}

struct PlotCase {
  const char* folder;
  int ifun;
  std::vector<std::pair<std::string, std::size_t>> marks;  // class="..." and how often, 0: any
  double minInk, maxInk;
};

TEST(ToolPlot, SvgIsWellFormedHoldsItsPartsAndRenders) {
#ifdef _WIN32
  GTEST_SKIP() << "xmllint, rsvg-convert and pngtopnm are Linux programs";
#endif
  const std::string xmllint = programPath("xmllint");
  ASSERT_FALSE(xmllint.empty()) << "checking the SVG needs xmllint (libxml2-utils)";
  const PlotCase cases[] = {
      {"pump", 1, {{"curve", 1}, {"knot", 10}, {"derivative", 1}, {"second-derivative", 1},
                   {"extrapolated", 2}, {"axis x-axis", 2}, {"axis y-axis", 2}},
       0.03, 0.5},
      {"pump", 2, {{"curve", 1}, {"knot", 10}, {"derivative", 1}}, 0.03, 0.5},
      {"fuel-rate-map", 1, {{"cell", 0}, {"contour", 0}, {"knot", 48}, {"colour-bar", 1},
                             {"axis x-axis", 1}, {"axis y-axis", 1}},
       0.5, 1.0},
      {"fuel-rate-map", 2, {{"cell", 0}, {"contour", 0}, {"knot", 48}}, 0.5, 1.0},
      {"terrain", 1, {{"cell", 0}, {"contour", 0}, {"node", 60}, {"colour-bar", 1}}, 0.5, 1.0},
  };
  for (const PlotCase& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + " " + std::to_string(c.ifun));
    TempDir work;
    const fs::path svg = work.path() / "plot.svg";
    const ProcessResult result = runTool(
        {"plot", std::to_string(c.ifun), "-o", "plot.svg", "--dir", example(c.folder)}, work.str());
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, "wrote " + svg.string() + "\n");
    EXPECT_EQ(runProcess(xmllint, {"--noout", svg.string()}, work.str()).exitStatus, 0);
    const std::string text = readFile(svg);
    for (const auto& [mark, count] : c.marks) {
      const std::size_t found = occurrences(text, "class=\"" + mark + "\"");
      if (count == 0) {
        EXPECT_GT(found, 0u) << mark;
      } else {
        EXPECT_EQ(found, count) << mark;
      }
    }
    const Pixels image = render(svg, work);
    const double ink = inkShare(image);
    EXPECT_FALSE(inkAtTheEdge(image, 2)) << "cut off at the picture's edge";
    // Every knot or node lies inside the frame of the function's values, whole.
    const std::map<std::string, double> frame = elements(text, "rect class=\"frame\"").at(0);
    for (const auto& circle : elements(text, "circle")) {
      EXPECT_GE(circle.at("cx") - circle.at("r"), frame.at("x"));
      EXPECT_LE(circle.at("cx") + circle.at("r"), frame.at("x") + frame.at("width"));
      EXPECT_GE(circle.at("cy") - circle.at("r"), frame.at("y"));
      EXPECT_LE(circle.at("cy") + circle.at("r"), frame.at("y") + frame.at("height"));
    }
    EXPECT_GT(ink, c.minInk);
    EXPECT_LT(ink, c.maxInk);
  }
}

TEST(ToolPlot, TextsNameTheFunctionOrWhatTheyAreGiven) {
  struct LabelCase {
    const char* folder;
    int ifun;
    std::vector<std::string> options;
    std::string title, x, value;  // the value axis (1D) or the colour bar (2D)
    std::string y;                // 2D only
  };
  const LabelCase cases[] = {
      {"pump", 2, {}, "PCHX function 2 (pump)", "x", "PCHX(x, 2)", ""},
      {"pump", 1, {"--title", "Pump head & flow", "--x-label", "flow Q [m3/h]", "--value-label",
                   "head H [m]"},
       "Pump head &amp; flow", "flow Q [m3/h]", "head H [m]", ""},
      {"fuel-rate-map", 2, {}, "PCHXYG function 2 (fuel-rate-map)", "x", "PCHXYG(x, y, 2)", "y"},
      {"fuel-rate-map", 1, {"--x-label", "load [kW]", "--y-label", "speed [rpm]",
                             "--value-label", "fuel [kg/h]"},
       "PCSXYG function 1 (fuel-rate-map)", "load [kW]", "fuel [kg/h]", "speed [rpm]"},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.title);
    TempDir work;
    std::vector<std::string> args{"plot", std::to_string(c.ifun), "-o", "p.svg", "--dir",
                                  example(c.folder)};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(runTool(args, work.str()).exitStatus, 0);
    const std::string svg = readFile(work.path() / "p.svg");
    EXPECT_EQ(textsWith(svg, "class=\"title\""), std::vector<std::string>{c.title});
    const std::vector<std::string> axisLabels = textsWith(svg, "class=\"axis-label\"");
    EXPECT_EQ(std::count(axisLabels.begin(), axisLabels.end(), c.x), c.y.empty() ? 2 : 1);
    EXPECT_EQ(std::count(axisLabels.begin(), axisLabels.end(), c.value), 1);
    if (!c.y.empty()) {
      EXPECT_EQ(std::count(axisLabels.begin(), axisLabels.end(), c.y), 1);
    }
  }
}

TEST(ToolPlot, FlatDerivativeGetsAPlainAxis) {
  // A straight line: the spline's second derivative is zero up to rounding.
  TempDir dir;
  dir.write("$vornfun.par", "d.gms\n1\n");
  dir.write("d.gms", "parameter fun_data_(*,fun_s_,*) /\n1.0.X 0\n1.1.X 1\n1.2.X 2\n1.3.X 3\n"
                     "1.0.F 1\n1.1.F 3\n1.2.F 5\n1.3.F 7\n/;\n");
  ASSERT_EQ(runTool({"plot", "1", "-o", "p.svg"}, dir.str()).exitStatus, 0);
  const std::string svg = readFile(dir.path() / "p.svg");
  const std::vector<std::string> right = groupsOf(svg, "axis right-axis");
  ASSERT_FALSE(right.empty());
  std::vector<std::string> ticks = textsWith(right.front(), "<text");
  ASSERT_EQ(ticks.back(), "second derivative");
  ticks.pop_back();
  ASSERT_GE(ticks.size(), 3u);
  double largest = 0;
  for (const std::string& tick : ticks) largest = std::max(largest, std::fabs(std::stod(tick)));
  EXPECT_GE(largest, 1e-3) << ticks.front() << " .. " << ticks.back();
}

TEST(ToolPlot, LevelLinesCarryTheirValues) {
  for (const char* folder : {"fuel-rate-map", "terrain"}) {
    SCOPED_TRACE(folder);
    TempDir work;
    ASSERT_EQ(runTool({"plot", "1", "-o", "p.svg", "--dir", example(folder)}, work.str()).exitStatus, 0);
    const std::string svg = readFile(work.path() / "p.svg");
    std::vector<double> levels;
    for (const auto& path : elements(svg, "path class=\"contour\"")) levels.push_back(path.at("data-level"));
    const std::vector<std::string> labels = textsWith(svg, "class=\"contour-label\"");
    ASSERT_EQ(labels.size(), levels.size());
    ASSERT_FALSE(labels.empty());
    for (std::size_t k = 0; k < labels.size(); ++k) EXPECT_DOUBLE_EQ(std::stod(labels[k]), levels[k]);
  }
}

TEST(ToolPlot, PngBesideTheSvg) {
#ifdef _WIN32
  GTEST_SKIP() << "rsvg-convert and pngtopnm are Linux programs";
#endif
  TempDir work;
  const ProcessResult result =
      runTool({"plot", "1", "-o", "p.svg", "--png", "--dir", example("terrain")}, work.str());
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.out, "wrote " + (work.path() / "p.svg").string() + "\nwrote " +
                            (work.path() / "p.png").string() + "\n");
  const Pixels image = pixelsOfPng((work.path() / "p.png").string(), work);
  EXPECT_EQ(image.width, 760);
  EXPECT_EQ(image.height, 580);
  EXPECT_GT(inkShare(image), 0.5);

  // Without rsvg-convert on the search path: the SVG, and a clear refusal of the PNG.
  TempDir bare;
  const ChildResult without = runChild(
      "/bin/sh", {"-c", "PATH=/nonexistent exec '" + toolPath() + "' plot 1 -o p.svg --png --dir '" +
                            example("terrain") + "'"},
      bare.str(), ChildStderr::merge);
  EXPECT_EQ(without.exitStatus, 1);
  EXPECT_EQ(without.out, "wrote " + (bare.path() / "p.svg").string() +
                             "\nvorn plot: --png needs rsvg-convert on the search path (Debian: "
                             "apt-get install librsvg2-bin); only the SVG was written\n");
  EXPECT_TRUE(fs::exists(bare.path() / "p.svg"));
  EXPECT_FALSE(fs::exists(bare.path() / "p.png"));
}

TEST(ToolPlot, FunctionThatCannotBeDrawnIsRefused) {
  TempDir dir;
  dir.write("$vornfun.par", "d.gms\n\n5\n");  // unprepared: unknown format
  dir.write("d.gms", "parameter fun_data_(*,fun_s_,*) /\n5.0.X 1\n5.1.X 2\n5.0.F 3\n5.1.F 4\n/;\n");
  EXPECT_EQ(runTool({"plot", "5", "--dir", dir.str()}, dir.str()).exitStatus, 1);
  EXPECT_EQ(runTool({"plot", "7", "--dir", dir.str()}, dir.str()).exitStatus, 1);
  EXPECT_FALSE(fs::exists(dir.path() / "function-5.svg"));
}

}  // namespace
}  // namespace vorn::test
