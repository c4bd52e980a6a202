#include "store/data_lines.h"

#include <algorithm>

#include "core/messages.h"
#include "core/printable.h"
#include "store/input_files.h"
#include "store/input_lines.h"
#include "store/input_syntax.h"

namespace vorn {
namespace {

static_assert(maxFunctions < (1 << 7) && listCapacity <= (1 << 10) && std::size(codes) <= 4,
              "a ReadLine holds every function number, knot index and code");

// The position of the first `c` in `text`, npos when there is none. The fields of a record
// are a few bytes long, too short for a call of memchr to pay.
std::size_t findInField(std::string_view text, char c) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == c) return i;
  return std::string_view::npos;
}

std::string_view trimLeadingSpaces(std::string_view text) {
  return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

std::string_view trimSpaces(std::string_view text) {
  text = trimLeadingSpaces(text);
  return text.substr(0, text.find_last_not_of(' ') + 1);  // npos + 1 == 0
}

// Notes the field that has the problem `status`.
RecordStatus problemIn(RecordFields& fields, RecordStatus status, std::string_view text = {}) {
  fields.text = text;
  return status;
}

// The knot index, the code and the value after the function number of a listed record.
RecordStatus readAfterNumber(std::string_view rest, RecordFields& fields) {
  const std::size_t secondDot = findInField(rest, '.');
  if (secondDot == std::string_view::npos) return RecordStatus::noIndexDot;
  const std::string_view indexText = rest.substr(0, secondDot);
  const std::optional<long long> index = parseInteger(indexText);
  if (!index) return problemIn(fields, RecordStatus::invalidIndex, indexText);
  if (*index >= listCapacity) return RecordStatus::indexAboveCapacity;
  if (*index < 0) return problemIn(fields, RecordStatus::negativeIndex, indexText);
  fields.index = static_cast<int>(*index);

  // The code field runs up to the first space; the value is all after that space.
  rest = rest.substr(secondDot + 1);
  const std::size_t space = findInField(rest, ' ');
  if (space == std::string_view::npos) return RecordStatus::noValue;
  const std::string_view valueText = trimSpaces(rest.substr(space + 1));
  if (valueText.empty()) return RecordStatus::noValue;
  switch (parseReal(valueText, fields.value)) {
    case RealSyntax::ok:
      break;
    case RealSyntax::invalid:
      return problemIn(fields, RecordStatus::invalidValue, valueText);
    case RealSyntax::overflow:
      return problemIn(fields, RecordStatus::valueOutOfRange, valueText);
  }

  // Only the first character of the code field counts.
  const char letter = rest.front();
  const Code* code = std::find_if(std::begin(codes), std::end(codes),
                                  [letter](Code c) { return codeLetter(c) == letter; });
  if (code == std::end(codes))
    return problemIn(fields, RecordStatus::invalidCode, rest.substr(0, 1));
  fields.code = *code;
  return RecordStatus::read;
}

RecordStatus readFields(std::string_view line, const std::uint8_t (&listed)[maxFunctions + 1],
                        RecordFields& fields) {
  if (line.empty()) return RecordStatus::empty;
  const std::size_t firstDot = findInField(line, '.');
  if (firstDot == std::string_view::npos) return RecordStatus::noFunctionDot;
  const std::string_view numberText = trimLeadingSpaces(line.substr(0, firstDot));
  const std::optional<long long> number = parseInteger(numberText);
  if (!number) return problemIn(fields, RecordStatus::invalidFunction, numberText);
  if (*number > maxFunctions) return RecordStatus::functionAbove64;
  // Nothing else of an unlisted function's record is looked at.
  if (*number < 1 || !listed[*number]) return RecordStatus::skipped;
  fields.n = static_cast<int>(*number);
  return readAfterNumber(line.substr(firstDot + 1), fields);
}

ReadLine lineOf(LineKind kind, int n = 0, Code code = Code::X, int index = 0) {
  return {static_cast<std::uint32_t>(kind), static_cast<std::uint32_t>(n),
          static_cast<std::uint32_t>(code), static_cast<std::uint32_t>(index)};
}

// Reads `line`: a block start or end, a '$' line, or else a record; `value` is set for a
// record.
ReadLine readLine(std::string_view line, const std::uint8_t (&listed)[maxFunctions + 1],
                  double& value) {
  if (line.starts_with(dataBlockStart)) return lineOf(LineKind::blockStart);
  if (line.starts_with(dataBlockEnd)) return lineOf(LineKind::blockEnd);
  if (line.starts_with('$')) return lineOf(LineKind::nothing);
  RecordFields fields;
  switch (readFields(line, listed, fields)) {
    case RecordStatus::read:
      value = fields.value;
      return lineOf(LineKind::record, fields.n, fields.code, fields.index);
    case RecordStatus::skipped:
      return lineOf(LineKind::nothing);
    default:
      return lineOf(LineKind::failed);
  }
}

// The message of a problem, without the place of the line.
std::string problemText(const RecordFields& fields) {
  switch (fields.status) {
    case RecordStatus::empty:
      return "Empty record";
    case RecordStatus::noFunctionDot:
      return "Missing '.' after the function number";
    case RecordStatus::invalidFunction:
      return "Invalid function number " + quoted(fields.text);
    case RecordStatus::functionAbove64:
      return "Maximum number of functions is " + formatInt(maxFunctions) + ".";
    case RecordStatus::noIndexDot:
      return "Missing '.' after the knot index";
    case RecordStatus::invalidIndex:
      return "Invalid knot index " + quoted(fields.text);
    case RecordStatus::indexAboveCapacity:
      return "Maximum number of knots is " + formatInt(listCapacity) + ".";
    case RecordStatus::negativeIndex:
      return "Negative knot index " + quoted(fields.text);
    case RecordStatus::noValue:
      return "Missing value";
    case RecordStatus::invalidValue:
      return "Invalid value " + quoted(fields.text);
    case RecordStatus::valueOutOfRange:
      return "Value " + quoted(fields.text) + " is out of range";
    case RecordStatus::invalidCode:
      return "Oops, invalid record code '" + printable(fields.text) + "' found in input file.";
    case RecordStatus::read:
    case RecordStatus::skipped:
      break;
  }
  return "";  // no problem
}

// The limits and the code are told without the place of the line.
bool namesTheLine(RecordStatus status) {
  return status != RecordStatus::functionAbove64 && status != RecordStatus::indexAboveCapacity &&
         status != RecordStatus::invalidCode;
}

}  // namespace

char codeLetter(Code code) { return code == Code::X ? 'X' : code == Code::Y ? 'Y' : 'F'; }

RecordFields readRecord(std::string_view line, const std::uint8_t (&listed)[maxFunctions + 1]) {
  RecordFields fields;
  fields.status = readFields(line, listed, fields);
  return fields;
}

void failRecord(const RecordFields& fields, std::string_view fileName, long long lineNumber) {
  const std::string text = problemText(fields);
  fatal(namesTheLine(fields.status) ? text + atLine(fileName, lineNumber) : text);
}

void readLines(std::string_view text, const std::uint8_t (&listed)[maxFunctions + 1],
               std::vector<ReadLine>& lines, std::vector<double>& values) {
  std::string_view line;
  double value = 0;
  while (takeLine(text, line)) {
    const ReadLine read = readLine(line, listed, value);
    lines.push_back(read);
    if (read.kind == static_cast<std::uint32_t>(LineKind::record)) values.push_back(value);
  }
}

}  // namespace vorn
