#include "methods/preparation.h"

#include "methods/prepared_checks.h"
#include "methods/registry.h"

namespace vorn {
namespace {

// Whether a choice rule picks its method for function n, of dimension dims.
bool ruleApplies(const ChoiceRule& rule, const FunctionStore& store, int n, int dims) {
  if (rule.dims != 0 && rule.dims != dims) return false;
  for (int line = 1; line <= kindLines; ++line)
    if (rule.onKindLine[line] && store.inList[line][n]) return true;
  return false;
}

// The preparation of one function, the step that every function with a method takes.
void prepareChecked(FunctionStore& store, int n, MethodIndex method) {
  methodDef(static_cast<Method>(method)).prepare(store, n);
  try {
    checkPreparedFinite(store, n);
  } catch (...) {
    store.prepared[n] = {};  // a function that fails its check stays unprepared
    throw;
  }
}

bool preparesSlowly(MethodIndex method) {
  return methodDef(static_cast<Method>(method)).preparesSlowly;
}

MethodIndex chosenIndex(const FunctionStore& store, int n) {
  return static_cast<MethodIndex>(chooseMethod(store, n));
}

constexpr MethodPreparations preparations{&chosenIndex, &prepareChecked, &preparesSlowly};

}  // namespace

Method chooseMethod(const FunctionStore& store, int n) {
  const int dims = funDims(store, n);
  for (int order = 1; order <= methodCount; ++order)
    for (int k = 1; k <= methodCount; ++k)
      if (methodDef(methodAt(k)).rule.order == order &&
          ruleApplies(methodDef(methodAt(k)).rule, store, n, dims))
        return methodAt(k);
  return Method::none;
}

const MethodPreparations& methodPreparations() { return preparations; }

}  // namespace vorn
