#include "tools/vorn/sheet_rows.h"

#include <algorithm>

#include "tools/vorn/arguments.h"
#include "tools/vorn/text_encoding.h"
#include "tools/vorn/text_file.h"

namespace vorn::tool {
namespace {

// True when `c` occurs in `line` outside double quotes.
bool holdsOutsideQuotes(const std::string& line, char c) {
  bool quoted = false;
  for (const char k : line) {
    if (k == '"') quoted = !quoted;
    if (k == c && !quoted) return true;
  }
  return false;
}

// True when `line` holds a tab outside double quotes that has no comma beside it (spaces
// and tabs aside): tabs beside commas only pad a comma-separated line.
bool separatesByTab(const std::string& line) {
  const auto padding = [](char c) { return c == ' ' || c == '\t'; };
  bool quoted = false;
  for (std::size_t k = 0; k < line.size(); ++k) {
    if (line[k] == '"') quoted = !quoted;
    if (line[k] != '\t' || quoted) continue;
    std::size_t left = k, right = k;
    while (left > 0 && padding(line[left - 1])) --left;
    while (right + 1 < line.size() && padding(line[right + 1])) ++right;
    const bool commaLeft = left > 0 && line[left - 1] == ',';
    const bool commaRight = right + 1 < line.size() && line[right + 1] == ',';
    if (!commaLeft && !commaRight) return true;
  }
  return false;
}

struct NumberedLine {
  int number;  // of its first line in the file
  std::string text;
};

char separatorOf(const std::vector<NumberedLine>& lines) {
  bool tab = false;
  for (const NumberedLine& line : lines) {
    if (holdsOutsideQuotes(line.text, ';')) return ';';
    tab = tab || separatesByTab(line.text);
  }
  return tab ? '\t' : ',';
}

// The fields of one line. A field whose text starts with a double quote runs to the
// closing quote, "" standing for one quote; text after that quote is kept. Every field
// goes without the spaces around it.
std::vector<std::string> fieldsOf(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false, wasQuoted = false;
  for (std::size_t k = 0; k < line.size(); ++k) {
    const char c = line[k];
    if (quoted) {
      if (c != '"') {
        field += c;
      } else if (k + 1 < line.size() && line[k + 1] == '"') {
        field += '"';
        ++k;
      } else {
        quoted = false;
      }
    } else if (c == '"' && trimmed(field).empty() && !wasQuoted) {
      field.clear();
      quoted = wasQuoted = true;
    } else if (c == separator) {
      fields.push_back(trimmed(field));
      field.clear();
      wasQuoted = false;
    } else {
      field += c;
    }
  }
  fields.push_back(trimmed(field));
  return fields;
}

bool allEmpty(const std::vector<std::string>& fields) {
  return std::all_of(fields.begin(), fields.end(),
                     [](const std::string& field) { return field.empty(); });
}

// Drops the columns at the right that are empty in every row.
void dropEmptyColumns(std::vector<SheetRow>& rows) {
  for (;;) {
    std::size_t width = 0;
    for (const SheetRow& row : rows) width = std::max(width, row.fields.size());
    if (width < 2) return;
    for (const SheetRow& row : rows)
      if (row.fields.size() == width && !row.fields.back().empty()) return;
    for (SheetRow& row : rows)
      if (row.fields.size() == width) row.fields.pop_back();
  }
}

// The lines of `text`, joined where a quoted field runs over a line end (a cell with a
// line break), with a space for the break.
std::vector<NumberedLine> logicalLines(const std::string& text) {
  std::vector<NumberedLine> lines;
  bool open = false;
  int number = 0;
  for (const std::string& line : splitLines(text)) {
    ++number;
    if (open) {
      lines.back().text += " " + line;
    } else {
      lines.push_back({number, line});
    }
    if (std::count(line.begin(), line.end(), '"') % 2 != 0) open = !open;
  }
  return lines;
}

}  // namespace

std::vector<SheetRow> sheetRows(std::string_view bytes, std::string_view commentStart) {
  std::vector<NumberedLine> kept = logicalLines(utf8Text(bytes));
  std::erase_if(kept, [&](const NumberedLine& line) {
    const std::string text = trimmed(line.text);
    return text.empty() || (!commentStart.empty() && text.starts_with(commentStart));
  });
  const char separator = separatorOf(kept);
  std::vector<SheetRow> rows;
  for (const NumberedLine& line : kept) {
    SheetRow row{line.number, fieldsOf(line.text, separator)};
    if (!allEmpty(row.fields)) rows.push_back(row);
  }
  dropEmptyColumns(rows);
  return rows;
}

FieldProblem sheetNumber(const std::string& field, double& value) {
  if (field.empty()) return FieldProblem::empty;
  const bool period = field.find('.') != std::string::npos;
  const std::size_t comma = field.find(',');
  if (period && comma != std::string::npos) return FieldProblem::thousands;
  std::string text = field;
  if (comma != std::string::npos) text[comma] = '.';
  try {
    value = parseReal(text, "");
    return FieldProblem::none;
  } catch (const UsageError&) {
    return FieldProblem::notNumber;
  }
}

bool noNumbers(const SheetRow& row) {
  return std::none_of(row.fields.begin(), row.fields.end(), isSheetNumber);
}

std::string quotedField(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string problemText(FieldProblem problem, const std::string& field) {
  switch (problem) {
    case FieldProblem::empty:
      return "empty";
    case FieldProblem::thousands:
      return "'" + field +
             "' holds both a period and a comma; thousands separators are not read, so write "
             "the number without them";
    case FieldProblem::notNumber:
    case FieldProblem::none:
      break;
  }
  return "'" + field + "' is not a number";
}

}  // namespace vorn::tool
