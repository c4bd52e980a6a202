#include "tests/support/datasets.h"

#include <cstdio>

namespace vorn::test {
namespace {

void appendRecords(std::string& out, int number, char code, const std::vector<double>& values) {
  char line[96];
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::snprintf(line, sizeof line, "%d.%zu.%c %.17g\n", number, i, code, values[i]);
    out += line;
  }
}

}  // namespace

std::string dataFileText(const std::vector<FunctionData>& functions) {
  std::string out = "parameter fun_data_(*,fun_s_,*) /\n";
  for (const FunctionData& fn : functions) {
    appendRecords(out, fn.number, 'X', fn.x);
    appendRecords(out, fn.number, 'Y', fn.y);
    appendRecords(out, fn.number, 'F', fn.f);
  }
  out += "/;\n";
  return out;
}

std::string parameterFileText(const std::string& dataFile,
                              const std::vector<std::vector<int>>& kindLines) {
  std::string out = dataFile + "\n";
  for (std::size_t line = 0; line < 5; ++line) {
    if (line < kindLines.size())
      for (std::size_t k = 0; k < kindLines[line].size(); ++k)
        out += (k ? " " : "") + std::to_string(kindLines[line][k]);
    out += "\n";
  }
  return out;
}

}  // namespace vorn::test
