// The rows and fields of a table as a spreadsheet saves it: any encoding of
// text_encoding.h, LF or CR LF, fields separated by semicolons when any line holds one,
// else by tabs when any line holds one that no comma stands beside, else by commas;
// fields in double quotes (a quote inside written twice) may hold the separator and
// line breaks, which become spaces.
// Numbers take a decimal point or a decimal comma.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorn::tool {

struct SheetRow {
  int line = 0;  // from 1
  std::vector<std::string> fields;  // without the spaces and quotes around them
};

// The rows of the file's bytes. Rows whose fields are all empty (an empty line, or ",,"
// that a spreadsheet writes below its data) are left out, and so are columns at the
// right that are empty in every row; so are lines that start with `commentStart` when
// it is not empty.
std::vector<SheetRow> sheetRows(std::string_view bytes, std::string_view commentStart = "");

enum class FieldProblem { none, empty, thousands, notNumber };

// Reads `field` as a real number into `value`: a decimal point or a decimal comma, an
// exponent and a sign allowed. A field with both a period and a comma is refused, as
// thousands separators are.
FieldProblem sheetNumber(const std::string& field, double& value);

inline bool isSheetNumber(const std::string& field) {
  double ignored = 0;
  return sheetNumber(field, ignored) == FieldProblem::none;
}

// True when no field of `row` is a number, as in a header row.
bool noNumbers(const SheetRow& row);

// `text` as a quoted field: in double quotes, a quote inside written twice.
std::string quotedField(std::string_view text);

// What is wrong with `field`, in words for a message: "empty", "'abc' is not a number".
std::string problemText(FieldProblem problem, const std::string& field);

}  // namespace vorn::tool
