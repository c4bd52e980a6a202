#include "tools/vorn/csv_table.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include "tools/vorn/arguments.h"

namespace vorn::tool {
namespace {

struct Row {
  int line;
  std::vector<std::string> fields;
};

// A field without the spaces around it and without the double quotes around that.
std::string trimmedField(const std::string& text) {
  std::string field = trimmed(text);
  if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
    field = field.substr(1, field.size() - 2);
  return field;
}

std::vector<Row> readRows(const std::string& file) {
  std::error_code error;
  std::ifstream in(file, std::ios::binary);
  if (!in || std::filesystem::is_directory(file, error))
    throw ToolError("cannot read the table " + file, 2);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  std::string text = bytes.str();
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);  // a spreadsheet's byte order mark
  const char separator = text.find(';') != std::string::npos ? ';' : ',';
  std::vector<Row> rows;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (trimmedField(line).empty()) continue;
    Row row{number, {}};
    std::istringstream fields(line);
    std::string field;
    while (std::getline(fields, field, separator)) row.fields.push_back(trimmedField(field));
    if (line.back() == separator) row.fields.emplace_back();
    rows.push_back(row);
  }
  if (rows.empty()) throw ToolError("the table " + file + " holds no numbers", 1);
  return rows;
}

bool isNumber(const std::string& text) {
  try {
    parseReal(text, "");
    return true;
  } catch (const UsageError&) {
    return false;
  }
}

double numberAt(const std::string& file, const Row& row, std::size_t column) {
  const std::string& text = row.fields[column];
  if (!isNumber(text))
    throw ToolError(file + " line " + std::to_string(row.line) + " column " +
                        std::to_string(column + 1) + ": '" + text +
                        "' is not a number (write a decimal point)",
                    1);
  return parseReal(text, "");
}

bool allNumbers(const Row& row, std::size_t from) {
  for (std::size_t k = from; k < row.fields.size(); ++k)
    if (!isNumber(row.fields[k])) return false;
  return true;
}

bool noNumbers(const Row& row) {
  for (const std::string& field : row.fields)
    if (isNumber(field)) return false;
  return true;
}

}  // namespace

CsvTable readCsvTable(const std::string& file) {
  std::vector<Row> rows = readRows(file);
  CsvTable table;
  const Row& first = rows.front();
  const std::size_t columns = first.fields.size();
  const bool matrix = rows.size() >= 2 && columns >= 3 && !isNumber(first.fields[0]) &&
                      allNumbers(first, 1);
  if (!matrix && noNumbers(first)) rows.erase(rows.begin());  // a header row
  if (rows.empty()) throw ToolError("the table " + file + " holds no numbers", 1);
  if (!matrix && columns != 2 && columns != 3)
    throw ToolError(file + " line " + std::to_string(first.line) + ": " + std::to_string(columns) +
                        " columns; expected x,f or x,y,f, or a matrix with the Y knots in the "
                        "first row and the X knots in the first column",
                    1);
  for (const Row& row : rows)
    if (row.fields.size() != columns)
      throw ToolError(file + " line " + std::to_string(row.line) + ": " +
                          std::to_string(row.fields.size()) + " columns, not " +
                          std::to_string(columns) + " as in line " + std::to_string(first.line),
                      1);
  if (matrix) {
    table.shape = CsvTable::Shape::matrix;
    for (std::size_t r = 1; r < rows.size(); ++r)
      for (std::size_t c = 1; c < columns; ++c)
        table.points.push_back({numberAt(file, rows[r], 0), numberAt(file, first, c),
                                numberAt(file, rows[r], c)});
    return table;
  }
  table.shape = columns == 2 ? CsvTable::Shape::curve : CsvTable::Shape::points;
  for (const Row& row : rows) {
    TablePoint p;
    p.x = numberAt(file, row, 0);
    if (columns == 3) p.y = numberAt(file, row, 1);
    p.f = numberAt(file, row, columns - 1);
    table.points.push_back(p);
  }
  return table;
}

bool asGrid(const std::vector<TablePoint>& points, TableGrid& grid) {
  std::vector<double> xs, ys;
  for (const TablePoint& p : points) {
    xs.push_back(p.x);
    ys.push_back(p.y);
  }
  for (std::vector<double>* knots : {&xs, &ys}) {
    std::sort(knots->begin(), knots->end());
    knots->erase(std::unique(knots->begin(), knots->end()), knots->end());
  }
  if (xs.size() * ys.size() != points.size()) return false;
  std::map<std::pair<double, double>, double> at;
  for (const TablePoint& p : points)
    if (!at.emplace(std::make_pair(p.x, p.y), p.f).second) return false;
  grid.x = xs;
  grid.y = ys;
  grid.values.clear();
  for (const double x : xs)
    for (const double y : ys) grid.values.push_back(at.at({x, y}));
  return true;
}

}  // namespace vorn::tool
