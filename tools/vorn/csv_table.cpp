#include "tools/vorn/csv_table.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <utility>

#include "tools/loader/data_file_writer.h"
#include "tools/vorn/arguments.h"
#include "tools/vorn/sheet_rows.h"
#include "tools/vorn/text_file.h"

namespace vorn::tool {
namespace {

std::vector<SheetRow> readRows(const std::string& file) {
  std::string bytes;
  const FileRead read = readFileBytes(file, bytes);
  if (read == FileRead::folder || read == FileRead::unopened)
    throw ToolError("cannot read the table " + file, 2);
  std::vector<SheetRow> rows = sheetRows(bytes);
  if (rows.empty()) refuse("the table " + file + " holds no numbers");
  return rows;
}

std::string lineText(const std::string& file, int line) {
  return file + " line " + std::to_string(line);
}

double numberAt(const std::string& file, const SheetRow& row, std::size_t column) {
  const std::string& text = row.fields[column];
  double value = 0;
  const FieldProblem problem = sheetNumber(text, value);
  if (problem != FieldProblem::none)
    refuse(lineText(file, row.line) + " column " + std::to_string(column + 1) + ": " +
           problemText(problem, text));
  return value;
}

bool allNumbers(const SheetRow& row, std::size_t from) {
  return std::all_of(row.fields.begin() + static_cast<std::ptrdiff_t>(from), row.fields.end(),
                     isSheetNumber);
}

// The column (from 0) that one entry of --columns names: a number from 1, or a name of
// the header, in any case.
std::size_t columnOf(const std::string& entry, const std::vector<std::string>& header,
                     std::size_t width, const std::string& file) {
  if (!entry.empty() && std::all_of(entry.begin(), entry.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
      })) {
    const std::size_t number = entry.size() > 9 ? 0 : std::stoul(entry);
    if (number < 1 || number > width)
      throw UsageError("--columns: " + file + " has " + std::to_string(width) +
                       " columns, no column " + entry);
    return number - 1;
  }
  if (header.empty())
    throw UsageError("--columns: " + file + " has no header row to find '" + entry +
                     "' in; give the column's number");
  for (std::size_t k = 0; k < header.size(); ++k)
    if (sameLetters(header[k], entry)) return k;
  std::string names;
  for (const std::string& name : header) names += (names.empty() ? "" : ", ") + name;
  throw UsageError("--columns: no column '" + entry + "' in the header of " + file + " (" +
                   names + ")");
}

std::vector<std::size_t> pickedColumns(const std::string& list,
                                       const std::vector<std::string>& header,
                                       std::size_t width, const std::string& file) {
  std::vector<std::string> entries;
  std::istringstream in(list);
  for (std::string entry; std::getline(in, entry, ',');) entries.push_back(trimmed(entry));
  if (!list.empty() && list.back() == ',') entries.emplace_back();
  if (entries.size() != 2 && entries.size() != 3)
    throw UsageError("--columns takes two or three columns (x,f or x,y,f), not '" + list + "'");
  std::vector<std::size_t> columns;
  for (const std::string& entry : entries) {
    const std::size_t column = columnOf(entry, header, width, file);
    if (std::find(columns.begin(), columns.end(), column) != columns.end())
      throw UsageError("--columns: column " + std::to_string(column + 1) + " is named twice");
    columns.push_back(column);
  }
  return columns;
}

void readMatrix(CsvTable& table, const std::vector<SheetRow>& rows) {
  const SheetRow& first = rows.front();
  table.shape = CsvTable::Shape::matrix;
  table.knotLine = first.line;
  // The Y knots are numbers (readCsvTable takes the table for a matrix only then), so
  // reading them first leaves the first error found that of an X knot or a value.
  std::vector<double> y;
  for (std::size_t c = 1; c < first.fields.size(); ++c) y.push_back(numberAt(table.file, first, c));
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const double x = numberAt(table.file, rows[r], 0);
    for (std::size_t c = 1; c < first.fields.size(); ++c)
      table.points.push_back({x, y[c - 1], numberAt(table.file, rows[r], c), rows[r].line,
                              static_cast<int>(c + 1)});
  }
}

}  // namespace

std::string pointText(const TablePoint& p) {
  return "(x = " + exactNumber(p.x) + ", y = " + exactNumber(p.y) + ")";
}

CsvTable readCsvTable(const std::string& file, const std::optional<std::string>& columns) {
  std::vector<SheetRow> rows = readRows(file);
  CsvTable table;
  table.file = file;
  const SheetRow first = rows.front();
  const std::size_t width = first.fields.size();
  const bool matrix = !columns && rows.size() >= 2 && width >= 3 &&
                      !isSheetNumber(first.fields[0]) && allNumbers(first, 1);
  std::vector<std::string> header;
  if (!matrix && noNumbers(first)) {
    header = first.fields;
    rows.erase(rows.begin());
  }
  if (rows.empty()) refuse("the table " + file + " holds no numbers");
  if (!columns && !matrix && width != 2 && width != 3)
    refuse(lineText(file, first.line) + ": " + std::to_string(width) +
           " columns; expected x,f or x,y,f, or a matrix with the Y knots in the first row and "
           "the X knots in the first column (--columns picks columns from a wider table)");
  for (const SheetRow& row : rows)
    if (row.fields.size() != width)
      refuse(lineText(file, row.line) + ": " + std::to_string(row.fields.size()) +
             " columns, not " + std::to_string(width) + " as in line " + std::to_string(first.line));
  if (matrix) {
    readMatrix(table, rows);
    return table;
  }
  std::vector<std::size_t> picked;
  if (columns) {
    picked = pickedColumns(*columns, header, width, file);
  } else {
    for (std::size_t k = 0; k < width; ++k) picked.push_back(k);
  }
  if (!header.empty())
    for (const std::size_t k : picked) table.header.push_back(header[k]);
  const bool twoDims = picked.size() == 3;
  table.shape = twoDims ? CsvTable::Shape::points : CsvTable::Shape::curve;
  for (const SheetRow& row : rows) {
    TablePoint p;
    p.x = numberAt(file, row, picked.front());
    if (twoDims) p.y = numberAt(file, row, picked[1]);
    p.f = numberAt(file, row, picked.back());
    p.line = row.line;
    table.points.push_back(p);
  }
  return table;
}

std::string placesOf(const CsvTable& table, const TablePoint& a, const TablePoint& b) {
  const TablePoint& early = a.line < b.line || (a.line == b.line && a.column < b.column) ? a : b;
  const TablePoint& late = &early == &a ? b : a;
  const std::string head = table.file + " ";
  if (early.column == 0)
    return head + "lines " + std::to_string(early.line) + " and " + std::to_string(late.line);
  if (early.line == late.line)
    return head + "line " + std::to_string(early.line) + " columns " +
           std::to_string(early.column) + " and " + std::to_string(late.column);
  return head + "line " + std::to_string(early.line) + " column " + std::to_string(early.column) +
         " and line " + std::to_string(late.line) + " column " + std::to_string(late.column);
}

TableGrid gridOf(const CsvTable& table) {
  std::map<std::pair<double, double>, TablePoint> at;
  for (const TablePoint& p : table.points) {
    const auto [found, fresh] = at.emplace(std::make_pair(p.x, p.y), p);
    if (fresh) continue;
    const TablePoint& before = found->second;
    if (table.shape != CsvTable::Shape::matrix)
      refuse(placesOf(table, before, p) + ": the point " + pointText(p) + " occurs twice");
    if (before.line == p.line)
      refuse(table.file + " line " + std::to_string(table.knotLine) + " columns " +
             std::to_string(before.column) + " and " + std::to_string(p.column) +
             ": the Y knot " + exactNumber(p.y) + " occurs twice");
    refuse(table.file + " lines " + std::to_string(before.line) + " and " +
           std::to_string(p.line) + ": the X knot " + exactNumber(p.x) + " occurs twice");
  }
  TableGrid grid;
  for (const auto& [pair, point] : at) {
    grid.x.push_back(pair.first);
    grid.y.push_back(pair.second);
  }
  for (std::vector<double>* knots : {&grid.x, &grid.y}) {
    std::sort(knots->begin(), knots->end());
    knots->erase(std::unique(knots->begin(), knots->end()), knots->end());
  }
  for (const double x : grid.x)
    for (const double y : grid.y) {
      const auto found = at.find({x, y});
      if (found == at.end())
        refuse("the points of " + table.file + " do not form a grid: the pair " +
               pointText({x, y}) + " is missing; every pair of an X knot and a Y knot must occur "
               "exactly once");
      grid.cells.push_back(found->second);
    }
  return grid;
}

}  // namespace vorn::tool
