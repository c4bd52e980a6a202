// vorn import TABLE.csv --function N --method NAME: a table from a spreadsheet written as
// the records of function N into the data file of a data set, and N put on the kind line
// of the method; then the data set is checked as `vorn check` does. Files that the
// library refuses are put back as they were.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "methods/queries.h"
#include "methods/registry.h"
#include "tools/loader/data_file_writer.h"
#include "tools/vorn/arguments.h"
#include "tools/vorn/check_report.h"
#include "tools/vorn/commands.h"
#include "tools/vorn/csv_table.h"
#include "tools/vorn/data_block.h"
#include "tools/vorn/data_folder.h"
#include "tools/vorn/function_titles.h"
#include "tools/vorn/method_names.h"
#include "tools/vorn/model_call.h"
#include "tools/vorn/monotone_check.h"
#include "tools/vorn/text_file.h"

namespace vorn::tool {
namespace {

namespace fs = std::filesystem;

// The data file of a parameter file that `vorn import` creates.
constexpr const char* newDataFileName = "functions.gms";
constexpr std::size_t parameterLines = 1 + kindLines;

void checkCapacity(std::size_t count, const char* what) {
  if (count > listCapacity)
    refuse("the table has " + std::to_string(count) + " " + what + "; a function holds at most " +
           std::to_string(listCapacity));
}

std::vector<std::string> curveRecords(int n, const CsvTable& table, Method method) {
  std::vector<TablePoint> points = table.points;
  std::stable_sort(points.begin(), points.end(),
                   [](const TablePoint& a, const TablePoint& b) { return a.x < b.x; });
  for (std::size_t k = 1; k < points.size(); ++k)
    if (points[k].x == points[k - 1].x)
      refuse(placesOf(table, points[k - 1], points[k]) + ": the knot x = " +
             exactNumber(points[k].x) + " occurs twice");
  checkCapacity(points.size(), "knots");
  if (method == Method::PCHX) checkMonotoneCurve(table, points);
  std::vector<double> x, f;
  for (const TablePoint& p : points) {
    x.push_back(p.x);
    f.push_back(p.f);
  }
  std::vector<std::string> records;
  appendListRecords(records, n, 'X', x);
  appendListRecords(records, n, 'F', f);
  return records;
}

std::vector<std::string> nodeRecords(int n, const CsvTable& table) {
  const std::vector<TablePoint>& points = table.points;
  std::map<std::pair<double, double>, const TablePoint*> seen;
  for (const TablePoint& p : points) {
    const auto [found, fresh] = seen.emplace(std::make_pair(p.x, p.y), &p);
    if (!fresh)
      refuse(placesOf(table, *found->second, p) + ": the node (" + exactNumber(p.x) + ", " +
             exactNumber(p.y) + ") occurs twice");
  }
  checkCapacity(points.size(), "nodes");
  std::vector<std::string> records;
  for (std::size_t k = 0; k < points.size(); ++k) {
    records.push_back(recordLine(n, k, 'X', points[k].x));
    records.push_back(recordLine(n, k, 'Y', points[k].y));
    records.push_back(recordLine(n, k, 'F', points[k].f));
  }
  return records;
}

std::vector<std::string> gridRecords(int n, const CsvTable& table, Method method, int line) {
  const TableGrid grid = gridOf(table);
  checkCapacity(grid.cells.size(), "grid values");
  if (method == Method::PCHXYG) checkMonotoneGrid(table, grid, line == kindLineMonotoneBoth);
  std::vector<double> values;
  for (const TablePoint& cell : grid.cells) values.push_back(cell.f);
  std::vector<std::string> records;
  appendListRecords(records, n, 'X', grid.x);
  appendListRecords(records, n, 'Y', grid.y);
  appendListRecords(records, n, 'F', values);
  return records;
}

std::vector<std::string> recordsOf(int n, Method method, int line, const CsvTable& table) {
  const bool oneDim = table.shape == CsvTable::Shape::curve;
  if ((methodDef(method).dims == 1) != oneDim)
    throw ToolError(std::string(methodDef(method).name) + " is " +
                        (oneDim ? "two-dimensional and needs x,y,f or a matrix"
                                : "one-dimensional and needs two columns x,f") +
                        "; the table has " + (oneDim ? "two columns" : "two dimensions"),
                    2);
  if (oneDim) return curveRecords(n, table, method);
  if (methodDef(method).scattered) return nodeRecords(n, table);
  return gridRecords(n, table, method, line);
}

// The titles of the header's columns: x and f, or x, y and f.
FunctionTitles titlesOfHeader(const std::vector<std::string>& header) {
  FunctionTitles titles;
  if (header.empty()) return titles;
  titles.x = header.front();
  if (header.size() == 3) titles.y = header[1];
  titles.value = header.back();
  return titles;
}

// The kind line of the method; PCHXYG has one for data monotone along both axes and one
// for data monotone along at least one.
int kindLineFor(Method method, const std::optional<std::string>& monotone) {
  const std::vector<int> lines = queries::kindLinesOf(method);
  if (lines.size() == 1) {
    if (monotone) throw UsageError("--monotone is for PCHXYG only");
    return lines.front();
  }
  const std::string choice = monotone.value_or("both");
  if (choice != "both" && choice != "one")
    throw UsageError("--monotone must be both or one, not '" + choice + "'");
  return choice == "both" ? kindLineMonotoneBoth : kindLineMonotoneOne;
}

bool isNumber(const std::string& token, int n) {
  int value = 0;
  const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
  return result.ec == std::errc() && result.ptr == token.data() + token.size() && value == n;
}

// Kind line `line` of the parameter file with n on it and n off every other line.
void putOnKindLine(TextFile& parameters, int n, int line) {
  while (parameters.lines.size() < parameterLines) parameters.lines.emplace_back();
  for (int k = 1; k <= kindLines; ++k) {
    std::string& text = parameters.lines[static_cast<std::size_t>(k)];
    std::vector<std::string> tokens;
    std::size_t begin = 0;
    while (begin < text.size()) {
      std::size_t space = text.find(' ', begin);
      if (space == std::string::npos) space = text.size();
      tokens.push_back(text.substr(begin, space - begin));
      begin = space + 1;
    }
    tokens.erase(std::remove_if(tokens.begin(), tokens.end(),
                                [n](const std::string& t) { return isNumber(t, n); }),
                 tokens.end());
    if (k == line) tokens.push_back(std::to_string(n));
    text.clear();
    for (const std::string& t : tokens) text += (text.empty() ? "" : " ") + t;
  }
}

// The data file with the records of n replaced by `records`: inside the first block,
// before its end; in a new block when the file has none. The title line of n outside the
// blocks is replaced by `titles`, just before the first block (none when it is empty).
void putRecords(TextFile& data, int n, const std::vector<std::string>& records,
                const FunctionTitles& titles, bool replace, const std::string& name) {
  std::vector<std::string> kept;
  bool inBlock = false, found = false;
  std::optional<std::size_t> firstBlockEnd;
  std::optional<std::size_t> firstBlockStart;
  for (const std::string& line : data.lines) {
    if (opensBlock(line)) {
      inBlock = true;
      if (!firstBlockStart) firstBlockStart = kept.size();
    } else if (closesBlock(line)) {
      if (inBlock && !firstBlockEnd) firstBlockEnd = kept.size();
      inBlock = false;
    } else if (inBlock && !line.starts_with('$') && queries::recordFunction(line) == n) {
      found = true;
      if (replace) continue;
    } else if (!inBlock && isTitleLine(line, n)) {
      continue;
    }
    kept.push_back(line);
  }
  if (found && !replace)
    refuse("function " + std::to_string(n) + " already has records in " + name +
           "; --replace replaces them");
  if (firstBlockStart) {
    const std::size_t at = firstBlockEnd.value_or(kept.size());
    kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(at), records.begin(), records.end());
    if (!firstBlockEnd) kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(at + records.size()), std::string(queries::dataBlockEnd));
  } else {
    firstBlockStart = kept.size();
    kept.emplace_back(queries::dataBlockStart);
    kept.insert(kept.end(), records.begin(), records.end());
    kept.emplace_back(queries::dataBlockEnd);
  }
  if (!titles.empty())
    kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(*firstBlockStart), titleLine(n, titles));
  data.lines = kept;
  data.endsWithLineEnd = true;
}

// A file as it was before the import, to be put back when the library refuses the new one.
struct Saved {
  std::string path;
  TextFile before;
  void restore() const {
    std::error_code ignored;
    if (before.exists)
      replaceFile(path, before.text());
    else
      fs::remove(path, ignored);
  }
};

int run(Session& session, const std::vector<std::string>& args) {
  const Arguments arguments(args, {{"--function", true}, {"--method", true}, {"--monotone", true},
                                   {"--replace", false}, {"--dir", true},
                                   {"--columns", true}});
  arguments.expectPositional(1, 1);
  if (!arguments.has("--function")) throw UsageError("--function N is needed");
  if (!arguments.has("--method")) throw UsageError("--method NAME is needed");
  const int n = parseInt(*arguments.value("--function"), 1, maxFunctions, "--function");
  const Method method = methodOrRefusal(*arguments.value("--method"));
  const int line = kindLineFor(method, arguments.value("--monotone"));
  const std::string dirText = arguments.value("--dir").value_or(".");
  const std::string dir = absolutePath(dirText, "--dir");
  std::error_code error;
  if (!fs::is_directory(dir, error)) throw UsageError("no folder " + dirText);
  const std::string tableFile = arguments.positional()[0];
  absolutePath(tableFile, "TABLE");  // refuses an empty name
  const CsvTable table = readCsvTable(tableFile, arguments.value("--columns"));
  const std::vector<std::string> records = recordsOf(n, method, line, table);

  const std::string parameterPath = (fs::path(dir) / queries::parameterFileName).string();
  TextFile parameters = readTextFile(parameterPath);
  const Saved savedParameters{parameterPath, parameters};
  if (!parameters.exists) parameters.lines = {newDataFileName};
  const std::string dataName = parameters.lines.empty() ? "" : parameters.lines[0];
  if (dataName.empty())
    refuse(std::string("line 1 of ") + queries::parameterFileName + " names no data file");
  const std::string dataPath = (fs::path(dir) / dataName).string();
  TextFile data = readTextFile(dataPath);
  const Saved savedData{dataPath, data};
  if (!data.exists) data.lineEnd = parameters.lineEnd;
  putRecords(data, n, records, titlesOfHeader(table.header), arguments.has("--replace"), dataName);
  putOnKindLine(parameters, n, line);

  const std::string dataBytes = data.text();
  const std::string parameterBytes = parameters.text();
  replaceFile(dataPath, dataBytes);
  try {
    replaceFile(parameterPath, parameterBytes);
    DataFolder loaded(session, dirText, parameterBytes, dataBytes);
    loaded.printLibraryOutput();
    if (!loaded.loaded()) throw ToolError(loaded.failure() + "; the files are left as they were", 1);
    const queries::FunctionLists* imported = loaded.data().function(n);
    if (imported == nullptr || imported->method != method)
      throw ToolError("function " + std::to_string(n) + " is not prepared as " +
                          methodDef(method).name + "; the files are left as they were",
                      1);
    std::printf("imported function %d into %s (%zu records) and kind line %d of %s\n", n,
                dataName.c_str(), records.size(), line, queries::parameterFileName);
    printCheckReport(session, loaded);
  } catch (...) {
    savedParameters.restore();
    savedData.restore();
    throw;
  }
  return 0;
}

std::string help() {
  return "Writes the table TABLE.csv as function N of the data set in DIR (default: the current\n"
         "folder): the X, Y and F records into the data file named on line 1 of\n"
         "\"$vornfun.par\" (inside its first block), and N onto the kind line of the method NAME\n"
         "(and off the other kind lines). A missing \"$vornfun.par\" is created naming\n"
         "\"functions.gms\"; a missing data file is created with its block. Then the data set is\n"
         "checked as 'vorn check' does; when the library refuses it, both files are put back\n"
         "as they were.\n"
         "\n"
         "The table, as a spreadsheet saves it: fields separated by commas, semicolons or tabs,\n"
         "in double quotes or not; a decimal point or a decimal comma, no thousands separators;\n"
         "UTF-8 (with or without a byte order mark), UTF-16 with its byte order mark, or the\n"
         "Windows code page 1252; a header row optional.\n"
         "\n"
         "Two columns x,f for " +
         methodNameList([](const MethodDef& def) { return def.dims == 1; }, " and ") +
         " (sorted by x); three columns x,y,f for\n" +
         methodNameList([](const MethodDef& def) { return def.scattered; }) +
         " (the nodes) or, when the points form a grid, for " +
         methodNameList([](const MethodDef& def) { return def.dims == 2 && !def.scattered; },
                        " and ") +
         "; or a matrix\n"
         "with the Y knots in the first row and the X knots in the first column. --columns A,B\n"
         "or A,B,C picks x, (y,) f from a wider table, by header name or by number from 1.\n"
         "A header's names become the titles of the function's axes and values, kept as a\n"
         "comment line before the data file's block; 'vorn plot' takes them.\n"
         "\n"
         "--monotone both|one chooses the " +
         std::string(methodDef(Method::PCHXYG).name) +
         " kind line for data monotone along both axes\n"
         "(the default) or along one. A function N that already has records is refused unless\n"
         "--replace is given. Numbers are written so that they read back as the same doubles;\n"
         "the files keep their line ends.\n"
         "\n"
         "Exit status: 0 when the data set loads with the new function, 1 when the table or the\n"
         "data are refused (the files are unchanged), 2 for bad arguments.\n";
}

}  // namespace

const Command importCommand{
    "import",
    "import TABLE.csv --function N --method NAME [--columns A,B[,C]] [--monotone both|one] "
    "[--replace] [--dir DIR]",
    &help, false, &run};

}  // namespace vorn::tool
