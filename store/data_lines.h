// A line of the data file read on its own: what it is, and for a record "function.index.code
// value" its fields or the first problem found in them. What a line means depends on the
// block it lies in, which only the lines before it tell (store/data_file.cpp); what it
// holds depends on its text and the listed functions alone, so that lines can be read on
// any thread and in any order.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "store/function_store.h"

namespace vorn {

// The three lists a record can go to, by its code.
enum class Code : std::uint8_t { X, Y, F };
inline constexpr Code codes[] = {Code::X, Code::Y, Code::F};

char codeLetter(Code code);

enum class RecordStatus : std::uint8_t {
  read,     // every field read: function, knot index, code and value
  skipped,  // an unlisted function's record: nothing after the function number is read
  // The problems, in the order the fields are checked.
  empty,
  noFunctionDot,
  invalidFunction,
  functionAbove64,
  noIndexDot,
  invalidIndex,
  indexAboveCapacity,
  negativeIndex,
  noValue,
  invalidValue,
  valueOutOfRange,
  invalidCode,
};

struct RecordFields {
  RecordStatus status = RecordStatus::read;
  int n = 0;              // the function, once read and listed; 0 before
  int index = 0;          // the knot index, once read
  Code code = Code::X;    // once read
  double value = 0;       // once read
  std::string_view text;  // the field that has the problem, for its message
};

// The fields of a line taken as a record; the first problem found ends the reading.
RecordFields readRecord(std::string_view line, const std::uint8_t (&listed)[maxFunctions + 1]);

// Raises the message line of `fields`' problem (a status after `skipped`) on line
// `lineNumber` of the file `fileName`.
[[noreturn]] void failRecord(const RecordFields& fields, std::string_view fileName,
                             long long lineNumber);

// What a line is on its own. Whether a record or a problem counts depends on the block
// it lies in.
enum class LineKind : std::uint8_t { nothing, blockStart, blockEnd, record, failed };

// A line read on its own, in four bytes: for a record its function, code and knot index
// (its value is kept apart). A record with a problem is read again for its message.
struct ReadLine {
  std::uint32_t kind : 3;  // a LineKind
  std::uint32_t n : 7;
  std::uint32_t code : 2;  // a Code
  std::uint32_t index : 10;
};

// Reads every line of `text` (takeLine, store/input_lines.h) and appends one ReadLine for
// each to `lines`, and the value of each record to `values`: a line is a block start or
// end, a '$' line, or else a record.
void readLines(std::string_view text, const std::uint8_t (&listed)[maxFunctions + 1],
               std::vector<ReadLine>& lines, std::vector<double>& values);

}  // namespace vorn
