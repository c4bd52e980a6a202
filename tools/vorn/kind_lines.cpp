/*
 * Tries a function on each kind line in turn and keeps the lines for which chooseMethod returns
 * the method asked for.
 */
#include "tools/vorn/kind_lines.h"

#include "methods/preparation.h"
#include "methods/registry.h"

namespace vorn::tool {

std::vector<int> kindLinesOf(Method method) {
  constexpr int n = 1;
  std::vector<int> lines;
  for (int line = 1; line <= kindLines; ++line) {
    // A fresh store each round, so that no earlier line still lists the function.
    FunctionStore store;
    store.inList[line][n] = 1;
    if (methodDef(method).dims == 2) {
      store.yKnots[n] = newList();
      store.yKnots[n]->count = 1;
    }
    if (chooseMethod(store, n) == method) lines.push_back(line);
  }
  return lines;
}

}  // namespace vorn::tool
