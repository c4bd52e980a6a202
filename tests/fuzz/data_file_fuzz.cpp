// Feeds arbitrary bytes to the data file reader as an in-memory file. Functions 1 to 32
// are listed and 33 to 64 are not, so that both the record parser and the skipping of
// unlisted records are reached. A refused file (a FatalError) is a normal outcome unless
// its message holds a control character; a crash, a sanitizer report, a hang or an
// accepted file that leaves a table the methods could misread is a finding.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "core/messages.h"
#include "store/input_files.h"
#include "tests/fuzz/message_check.h"

namespace {

constexpr int lastListed = 32;

// What every accepted file must leave: lists only for listed functions, finite entries,
// X knots for every function with values, and maxFun the highest function with a list.
bool consistent(const vorn::FunctionStore& store) {
  int highest = 0;
  for (int n = 1; n <= vorn::maxFunctions; ++n) {
    for (const auto* list : {&store.xKnots[n], &store.yKnots[n], &store.fValues[n]}) {
      if (!*list) continue;
      if (n > lastListed || (*list)->count == 0) return false;
      highest = n;
      for (int k = 1; k <= (*list)->count; ++k)
        if (!std::isfinite((*list)->values[k])) return false;
    }
    if (vorn::hasValues(store, n) && vorn::countOf(store.xKnots[n]) == 0) return false;
  }
  return store.maxFun == highest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vorn::FunctionStore store;
  for (int n = 1; n <= lastListed; ++n) store.listed[n] = 1;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  try {
    vorn::readData(store, in, "fuzz.gms");
  } catch (const vorn::FatalError& error) {
    if (!isCleanLine(error.line())) std::abort();
    return 0;
  }
  if (!consistent(store)) std::abort();
  return 0;
}
