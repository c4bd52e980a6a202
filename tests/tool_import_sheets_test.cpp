// `vorn import` on tables as spreadsheets save them: separators, decimal commas, quotes,
// encodings and columns picked from a wider table; and the titles of a header, kept in
// the data file, on their way into the picture and past the library's reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/boundary.h"
#include "tests/support/process.h"
#include "tests/support/svg_reading.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tool_runs.h"
#include "tools/loader/export_call.h"

namespace vorn::test {
namespace {

const std::string blockLine = "parameter fun_data_(*,fun_s_,*) /";

// Latin-1 text (one byte a character) as UTF-16 with its byte order mark, the way a
// spreadsheet saves "Unicode text".
std::string utf16(const std::string& latin1, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char c : latin1) {
    if (bigEndian) out += '\0';
    out += c;
    if (!bigEndian) out += '\0';
  }
  return out;
}

// The title line that the tool keeps before the block.
std::string titles(int n, const std::string& list) {
  return "* vorn titles of function " + std::to_string(n) + ": " + list + "\n";
}

ProcessResult importInto(const TempDir& dir, const std::string& table,
                         const std::vector<std::string>& options) {
  dir.write("table.csv", table);
  std::vector<std::string> args{"import", "table.csv"};
  args.insert(args.end(), options.begin(), options.end());
  return runToolShown(args, dir.str());
}

TEST(ToolImportSheets, ReadsTablesAsSpreadsheetsSaveThem) {
  // x 0, 0.5, 2 and f 1.25, 2, 4 as function 1 of PCSX.
  const std::string curve = "1.0.X 0\n1.1.X 0.5\n1.2.X 2\n1.0.F 1.25\n1.1.F 2\n1.2.F 4\n/;\n";
  const std::string pcsx[] = {"--function", "1", "--method", "PCSX"};
  const std::vector<std::string> curveOptions(std::begin(pcsx), std::end(pcsx));
  const std::string flowHead = titles(1, "x \"flow m\xC2\xB3/h\", value \"head\"");
  const std::string wide = "flow;head;power;efficiency\n2;9;4;0,5\n0;8;1,25;0,25\n0,5;7;2;0,75\n";
  // Ten nodes (the scattered method's least) among columns that are not read.
  std::string nodes = "note;north;east;height\n", nodeRecords;
  for (int k = 0; k < 10; ++k) {
    const std::string x = std::to_string(k), y = std::to_string(k * 7 % 10) + ".5";
    const std::string f = std::to_string(300 + k * k);
    nodes += "n" + x + ";" + std::to_string(k * 7 % 10) + ",5;" + x + ";" + f + "\n";
    const std::string record = "5." + x + ".";
    nodeRecords += record + "X " + x + "\n" + record + "Y " + y + "\n" + record + "F " + f + "\n";
  }
  struct SheetCase {
    const char* what;
    std::string table;
    std::vector<std::string> options;
    std::string data;  // functions.gms afterwards
  };
  const SheetCase cases[] = {
      {"semicolons with decimal commas", "0;1,25\n0,5;2\n2;4\n", curveOptions,
       blockLine + "\n" + curve},
      {"tabs, as pasted from a spreadsheet", "x\tf\n0\t1,25\n0.5\t2\n2\t4\n", curveOptions,
       titles(1, "x \"x\", value \"f\"") + blockLine + "\n" + curve},
      {"a byte order mark, CR LF and empty rows below the data",
       "\xEF\xBB\xBFx;f\r\n0;1,25\r\n0,5;2\r\n2;4\r\n;\r\n;;\r\n", curveOptions,
       titles(1, "x \"x\", value \"f\"") + blockLine + "\n" + curve},
      {"commas with quoted fields that hold commas and quotes",
       "\"flow, m3/h\",\"head \"\"H\"\"\"\n\"0\",\"1,25\"\n0.5,2\n2,\"4\"\n,\n", curveOptions,
       titles(1, "x \"flow, m3/h\", value \"head \"\"H\"\"\"") + blockLine + "\n" + curve},
      {"tabs beside commas only pad the fields", "0,\t1.25\n0.5\t,2\n2 \t, 4\n", curveOptions,
       blockLine + "\n" + curve},
      {"tabs with empty fields", "0\t1,25\t\n0,5\t2\t\n2\t4\t\n\t\t\n", curveOptions,
       blockLine + "\n" + curve},
      {"header cells with line breaks, rows numbered from their first line",
       "\"flow\r\n[m3/h]\";\"head\n[m]\"\n0;1,25\n0,5;2\n2;4\n", curveOptions,
       titles(1, "x \"flow [m3/h]\", value \"head [m]\"") + blockLine + "\n" + curve},
      {"a column at the right that is empty in every row", "0,1.25,\n0.5,2,\n2,4,\n,,\n",
       curveOptions, blockLine + "\n" + curve},
      {"UTF-8 without a byte order mark", "flow m\xC2\xB3/h;head\n0;1,25\n0,5;2\n2;4\n",
       curveOptions, flowHead + blockLine + "\n" + curve},
      {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" "flow m\xC2\xB3/h;head\n0;1,25\n0,5;2\n2;4\n",
       curveOptions, flowHead + blockLine + "\n" + curve},
      {"UTF-16 little endian", utf16("flow m\xB3/h;head\r\n0;1,25\r\n0,5;2\r\n2;4\r\n", false),
       curveOptions, flowHead + blockLine + "\n" + curve},
      {"UTF-16 big endian", utf16("flow m\xB3/h;head\n0;1,25\n0,5;2\n2;4\n", true), curveOptions,
       flowHead + blockLine + "\n" + curve},
      {"Windows-1252", "flow m\xB3/h;head\n0;1,25\n0,5;2\n2;4\n", curveOptions,
       flowHead + blockLine + "\n" + curve},
      {"Windows-1252 where it differs from Latin-1", "cost \x80\x93" "a\x94;head\n0;1,25\n0,5;2\n2;4\n",
       curveOptions,
       titles(1, "x \"cost \xE2\x82\xAC\xE2\x80\x9C" "a\xE2\x80\x9D\", value \"head\"") +
           blockLine + "\n" + curve},
      {"--columns by header name, in any case", wide,
       {"--function", "1", "--method", "PCSX", "--columns", "flow,Power"},
       titles(1, "x \"flow\", value \"power\"") + blockLine + "\n" + curve},
      {"--columns by number", wide,
       {"--function", "1", "--method", "PCSX", "--columns", "1,3"},
       titles(1, "x \"flow\", value \"power\"") + blockLine + "\n" + curve},
      {"--columns x,y,f for nodes, by name and number", nodes,
       {"--function", "5", "--method", "PCSXYS", "--columns", "east,2,height"},
       titles(5, "x \"east\", y \"north\", value \"height\"") + blockLine + "\n" + nodeRecords +
           "/;\n"},
      {"a matrix with semicolons and decimal commas, monotone along x only",
       "m;1;2;3;4\n10;1;2;1;2\n20;2;3;2;3\n30;3;4;3;4\n40;4;5;4;5,5\n",
       {"--function", "2", "--method", "PCHXYG", "--monotone", "one"},
       blockLine + "\n2.0.X 10\n2.1.X 20\n2.2.X 30\n2.3.X 40\n2.0.Y 1\n2.1.Y 2\n2.2.Y 3\n"
                   "2.3.Y 4\n2.0.F 1\n2.1.F 2\n2.2.F 1\n2.3.F 2\n2.4.F 2\n2.5.F 3\n2.6.F 2\n"
                   "2.7.F 3\n2.8.F 3\n2.9.F 4\n2.10.F 3\n2.11.F 4\n2.12.F 4\n2.13.F 5\n2.14.F 4\n"
                   "2.15.F 5.5\n/;\n"},
  };
  for (const SheetCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const ProcessResult result = importInto(dir, c.table, c.options);
    EXPECT_EQ(result.exitStatus, 0) << result.out;
    EXPECT_EQ(readFile(dir.path() / "functions.gms"), c.data);
  }
}

TEST(ToolImportSheets, HeaderTitlesReachThePicture) {
  struct TitleCase {
    const char* what;
    std::string table;
    std::vector<std::string> importOptions, plotOptions;
    std::string x, value, y;  // as the SVG holds them; y for two dimensions only
  };
  const std::string pump = "flow Q [m\xB3/h];head <H> & more\n0;48\n30;47,5\n60;46,2\n90;44,1\n";
  const std::vector<std::string> pchx{"--function", "1", "--method", "PCHX"};
  const TitleCase cases[] = {
      {"a curve's header, in Windows-1252", pump, pchx, {}, "flow Q [m\xC2\xB3/h]",
       "head &lt;H&gt; &amp; more", ""},
      {"overridden on the command line", pump, pchx, {"--x-label", "Q", "--value-label", "H"},
       "Q", "H", ""},
      {"x, y and f picked from a wider table",
       "speed;load;note;fuel\n1;10;a;1\n1;20;b;2\n2;10;c;3\n2;20;d;5\n3;15;e;4\n3;25;f;6\n"
       "1,5;12;g;2,5\n2,5;18;h;4,5\n1,2;22;i;3\n2,8;11;j;3,5\n",
       {"--function", "1", "--method", "PCSXYS", "--columns", "load,speed,fuel"}, {}, "load",
       "fuel", "speed"},
  };
  for (const TitleCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ASSERT_EQ(importInto(dir, c.table, c.importOptions).exitStatus, 0);
    std::vector<std::string> plot{"plot", "1", "-o", "p.svg"};
    plot.insert(plot.end(), c.plotOptions.begin(), c.plotOptions.end());
    ASSERT_EQ(runTool(plot, dir.str()).exitStatus, 0);
    const std::string svg = readFile(dir.path() / "p.svg");
    const std::vector<std::string> labels = textsWith(svg, "class=\"axis-label\"");
    // A curve has its x axis twice, under the values and under the derivatives.
    EXPECT_EQ(std::count(labels.begin(), labels.end(), c.x), c.y.empty() ? 2 : 1);
    EXPECT_EQ(std::count(labels.begin(), labels.end(), c.value), 1);
    if (!c.y.empty()) {
      EXPECT_EQ(std::count(labels.begin(), labels.end(), c.y), 1);
    }
#ifndef _WIN32
    const ProcessResult lint = runProcess(programPath("xmllint"), {"--noout", "p.svg"}, dir.str());
    EXPECT_EQ(lint.exitStatus, 0) << lint.out;
#endif
  }
}

TEST(ToolImportSheets, ATableWithoutHeaderTakesTheOldTitlesAway) {
  TempDir dir;
  ASSERT_EQ(importInto(dir, "flow,head\n0,1\n1,2\n2,4\n", {"--function", "1", "--method", "PCSX"})
                .exitStatus,
            0);
  ASSERT_EQ(importInto(dir, "q,h\n0,1\n1,3\n2,5\n", {"--function", "2", "--method", "PCSX"})
                .exitStatus,
            0);
  ASSERT_EQ(importInto(dir, "0,2\n1,3\n2,5\n",
                       {"--function", "1", "--method", "PCSX", "--replace"})
                .exitStatus,
            0);
  EXPECT_EQ(readFile(dir.path() / "functions.gms"),
            titles(2, "x \"q\", value \"h\"") + blockLine +
                "\n2.0.X 0\n2.1.X 1\n2.2.X 2\n2.0.F 1\n2.1.F 3\n2.2.F 5\n1.0.X 0\n1.1.X 1\n"
                "1.2.X 2\n1.0.F 2\n1.1.F 3\n1.2.F 5\n/;\n");
}

// The library itself, loaded as the host loads it, reads a data file with the title lines
// before its block: they are comments to it.
TEST(ToolImportSheets, TheLibraryLoadsADataFileWithTitles) {
  TempDir dir;
  ASSERT_EQ(importInto(dir, "flow;head\n0;48\n30;47,5\n60;46,2\n90;44,1\n",
                       {"--function", "1", "--method", "PCHX"})
                .exitStatus,
            0);
  ASSERT_EQ(readFile(dir.path() / "functions.gms").rfind("* vorn titles of function 1: ", 0), 0u);
  void* instance = createInstanceIn(dir.str());
  ASSERT_NE(instance, nullptr);
  const std::pair<double, double> knots[] = {{0, 48}, {30, 47.5}, {60, 46.2}, {90, 44.1}};
  for (const auto& [x, f] : knots) {
    const ExportResult r = callExport(library(), Method::PCHX, 0, x, 0, 1);
    EXPECT_FALSE(r.reported) << r.message;
    EXPECT_EQ(r.value, f) << x;
  }
  library().xfree(&instance);
}

}  // namespace
}  // namespace vorn::test
