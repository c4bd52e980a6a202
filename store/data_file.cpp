// The data file: a GAMS parameter statement whose records "function.index.code value"
// give the knots and values of the listed functions.
#include <algorithm>
#include <bitset>
#include <vector>

#include "core/messages.h"
#include "core/printable.h"
#include "store/input_files.h"
#include "store/input_lines.h"
#include "store/input_stream.h"
#include "store/input_syntax.h"

namespace vorn {
namespace {

// The three lists a record can go to, by its code.
enum class Code { X, Y, F };
constexpr Code codes[] = {Code::X, Code::Y, Code::F};

char codeLetter(Code code) { return code == Code::X ? 'X' : code == Code::Y ? 'Y' : 'F'; }

std::unique_ptr<TvalueList>& listOf(FunctionStore& store, int n, Code code) {
  return code == Code::X ? store.xKnots[n] : code == Code::Y ? store.yKnots[n] : store.fValues[n];
}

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

class DataFileReader {
 public:
  DataFileReader(FunctionStore& store, std::string_view fileName)
      : store_(store), fileName_(fileName), indexSet_(std::size(codes) * (maxFunctions + 1)) {}

  void read(LineReader& lines) {
    bool inBlock = false;
    std::string_view line;
    while (lines.next(line)) {
      ++lineNumber_;
      if (line.starts_with(dataBlockStart))
        inBlock = true;
      else if (line.starts_with(dataBlockEnd))
        inBlock = false;
      else if (inBlock && !line.starts_with('$'))
        readRecord(line);
    }
    lines.requireReadToEnd(fileName_);
    checkComplete();
  }

 private:
  // A problem with the current line.
  [[noreturn]] void fail(const std::string& what) const {
    fatal(what + atLine(fileName_, lineNumber_));
  }

  static std::size_t slot(int n, Code code) {
    return static_cast<std::size_t>(n) * std::size(codes) + static_cast<std::size_t>(code);
  }

  void readRecord(std::string_view line) {
    if (line.empty()) fail("Empty record");
    const std::size_t firstDot = findInField(line, '.');
    if (firstDot == std::string_view::npos) fail("Missing '.' after the function number");
    const std::string_view numberText = trimLeadingSpaces(line.substr(0, firstDot));
    const std::optional<long long> number = parseInteger(numberText);
    if (!number) fail("Invalid function number " + quoted(numberText));
    if (*number > maxFunctions)
      fatal("Maximum number of functions is " + formatInt(maxFunctions) + ".");
    // Nothing else of an unlisted function's record is looked at.
    if (*number < 1 || !store_.listed[*number]) return;
    const int n = static_cast<int>(*number);
    store_.maxFun = static_cast<std::uint8_t>(std::max<int>(store_.maxFun, n));

    std::string_view rest = line.substr(firstDot + 1);
    const std::size_t secondDot = findInField(rest, '.');
    if (secondDot == std::string_view::npos) fail("Missing '.' after the knot index");
    const std::string_view indexText = rest.substr(0, secondDot);
    const std::optional<long long> index = parseInteger(indexText);
    if (!index) fail("Invalid knot index " + quoted(indexText));
    if (*index >= listCapacity)
      fatal("Maximum number of knots is " + formatInt(listCapacity) + ".");
    if (*index < 0) fail("Negative knot index " + quoted(indexText));

    // The code field runs up to the first space; the value is all after that space.
    rest = rest.substr(secondDot + 1);
    const std::size_t space = findInField(rest, ' ');
    if (space == std::string_view::npos) fail("Missing value");
    const std::string_view valueText = trimSpaces(rest.substr(space + 1));
    if (valueText.empty()) fail("Missing value");
    double value = 0;
    switch (parseReal(valueText, value)) {
      case RealSyntax::ok:
        break;
      case RealSyntax::invalid:
        fail("Invalid value " + quoted(valueText));
      case RealSyntax::overflow:
        fail("Value " + quoted(valueText) + " is out of range");
    }

    // Only the first character of the code field counts.
    const char letter = rest.front();
    const Code* code = std::find_if(std::begin(codes), std::end(codes),
                                    [letter](Code c) { return codeLetter(c) == letter; });
    if (code == std::end(codes))
      fatal("Oops, invalid record code '" + printable(std::string_view(&letter, 1)) +
            "' found in input file.");

    std::bitset<listCapacity>& set = indexSet_[slot(n, *code)];
    const auto k = static_cast<std::size_t>(*index);
    if (set.test(k))
      fail("Repeated knot index " + formatInt(*index) + " for the " + codeLetter(*code) +
           " records of function " + formatInt(n));
    set.set(k);
    std::unique_ptr<TvalueList>& list = listOf(store_, n, *code);
    if (!list) list = newList();
    list->values[k + 1] = value;
    ++list->count;
  }

  // Every list must hold exactly the indices 0 to count - 1, so that no entry the
  // methods read is left unset, and a function with values needs X knots.
  void checkComplete() const {
    for (int n = 1; n <= maxFunctions; ++n) {
      for (Code code : codes) {
        const int count = countOf(listOf(store_, n, code));
        const std::bitset<listCapacity>& set = indexSet_[slot(n, code)];
        for (int i = 0; i < count; ++i)
          if (!set.test(static_cast<std::size_t>(i)))
            fatal("Missing knot index " + formatInt(i) + " for the " + codeLetter(code) +
                  " records of function " + formatInt(n) + " in file '" + printable(fileName_) +
                  "'.");
      }
      if (hasValues(store_, n) && countOf(store_.xKnots[n]) == 0)
        fatal("Function " + formatInt(n) + " has F records but no X records in file '" +
              printable(fileName_) + "'.");
    }
  }

  FunctionStore& store_;
  std::string fileName_;
  long long lineNumber_ = 0;
  // The knot indices each list has received, by function and code.
  std::vector<std::bitset<listCapacity>> indexSet_;
};

}  // namespace

void readData(FunctionStore& store, std::istream& in, const std::string& fileName,
              std::string* bytes) {
  store.clearFunctionData();
  LineReader lines(in, bytes);
  DataFileReader(store, fileName).read(lines);
}

void readDataFile(FunctionStore& store, std::string* bytes) {
  InputFileStream in(store.dataFileName);
  readData(store, in, store.dataFileName, bytes);
}

}  // namespace vorn
