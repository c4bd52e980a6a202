// A table of numbers from a CSV file, in the shapes `vorn import` takes: two columns x,f
// (one dimension), three columns x,y,f (scattered points, or a grid when they form one),
// or a matrix with the Y knots in the header row and the X knots in the first column.
#pragma once

#include <string>
#include <vector>

namespace vorn::tool {

struct TablePoint {
  double x = 0, y = 0, f = 0;
};

struct CsvTable {
  enum class Shape { curve, points, matrix } shape = Shape::curve;
  std::vector<TablePoint> points;  // curve: y unused; matrix: one per cell, row by row
};

// Reads `file`: fields separated by commas, or by semicolons when any line holds one;
// a decimal point; an optional header row (a first row without numbers); empty lines
// skipped. Throws ToolError with status 1, naming the file and line, for anything
// else, and with status 2 when the file cannot be read.
CsvTable readCsvTable(const std::string& file);

// A grid of knots and the values at them, Y fastest: values[(i - 1) * ny + (j - 1)]
// for X knot i and Y knot j (from 1), both in ascending order.
struct TableGrid {
  std::vector<double> x, y, values;
};

// The points as a grid when each pair of a set of X knots and a set of Y knots occurs
// exactly once; false otherwise.
bool asGrid(const std::vector<TablePoint>& points, TableGrid& grid);

}  // namespace vorn::tool
