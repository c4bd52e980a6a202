// The registry of the interpolation methods: per method, everything the rest of the
// library derives from it. The exports, the catalogue, the coldstart's choice of method,
// the tool's loader and the tool's commands all read this table; a new method is one
// more entry here and one more file in methods/.
#pragma once

#include <cstdint>

#include "methods/method.h"
#include "store/function_store.h"

namespace vorn {

// One argument as the catalogue describes it.
struct MethodArgument {
  const char* name;
  std::int32_t attribute;  // 1: a coordinate (derivatives are returned), 0: the number
};

// The rule of the coldstart that picks a method for a function: it applies when the
// function is on one of the method's kind lines and has the rule's dimension (0: any).
// The rules are tried in ascending `order`; the first that applies wins.
struct ChoiceRule {
  int order;
  bool onKindLine[kindLines + 1];  // kind lines 1..5
  int dims;
};

struct MethodDef {
  Method method;
  const char* name;        // the catalogue name, "PCSX", ...
  const char* exportName;  // the export's symbol, "pcsx", ...
  int dims;                // 1 or 2
  std::int32_t minArgs;    // a call passes minArgs or minArgs + 1 arguments
  const char* countMessage;
  const char* description;            // catalogue item 2
  std::int32_t catalogueItems[5];     // catalogue items 3..7; item 7 is the argument count
  MethodArgument arguments[3];        // catalogue items 1001..
  ChoiceRule rule;
  bool preparesSilently;  // the preparation writes no line (it may run on any thread)
  PrepareFn prepare;
  EvaluateFn evaluate;  // inline where the method's file offers it, for the exports
};

}  // namespace vorn

#include "methods/pchx.h"
#include "methods/pchxyg.h"
#include "methods/pcsx.h"
#include "methods/pcsxyg.h"
#include "methods/pcsxys.h"

namespace vorn {

// Indexed by Method, in catalogue order; entry 0 (Method::none) is no method.
inline constexpr MethodDef methodRegistry[] = {
    {Method::none, "", "", 0, 0, "", "", {}, {}, {}, false, nullptr, nullptr},
    {Method::PCSX, "PCSX", "pcsx", 1, 2, "PCSX needs two arguments",
     "Piecewise Cubic natural Spline - One dimension", {0, 1, 0, 2, 2},
     {{"x", 1}, {"ifun", 0}}, {3, {false, true, false, false, false, false}, 0}, false,
     &preparePCSX, &evalPCSX},
    {Method::PCSXYS, "PCSXYS", "pcsxys", 2, 3, "PCSXYS needs three arguments",
     "Piecewise Cubic natural Spline - Two dimensions scattered", {0, 1, 0, 3, 3},
     {{"x", 1}, {"y", 1}, {"ifun", 0}}, {2, {false, true, false, false, false, false}, 2},
     true, &preparePCSXYS, &evalPCSXYS},
    {Method::PCSXYG, "PCSXYG", "pcsxyg", 2, 3, "PCSXYG needs three arguments",
     "Piecewise Cubic natural Spline - Two dimensions gridded", {0, 1, 0, 3, 3},
     {{"x", 1}, {"y", 1}, {"ifun", 0}}, {1, {false, false, true, false, false, false}, 2},
     false, &preparePCSXYG, &evalPCSXYG},
    {Method::PCHX, "PCHX", "pchx", 1, 2, "PCHX needs two arguments",
     "Piecewise Cubic Hermite spline - One dimension", {0, 1, 0, 2, 2},
     {{"x", 1}, {"ifun", 0}}, {4, {false, false, false, true, false, false}, 1}, false,
     &preparePCHX, &evalPCHX},
    {Method::PCHXYG, "PCHXYG", "pchxyg", 2, 3, "PCHXYG needs three arguments",
     "Piecewise Cubic Hermite spline - Two dimensions gridded", {0, 1, 0, 3, 3},
     {{"x", 1}, {"y", 1}, {"ifun", 0}}, {5, {false, false, false, false, true, true}, 2},
     false, &preparePCHXYG, &evalPCHXYG},
};

// The number of methods, Method::none not counted.
inline constexpr int methodCount = sizeof methodRegistry / sizeof methodRegistry[0] - 1;
static_assert(methodCount == static_cast<int>(Method::PCHXYG));

// The registry is whole: every entry sits at its method's index, the choice rules are
// tried in an order that names each rule once, and the catalogue's argument list fits.
constexpr bool registryConsistent() {
  bool orderTaken[methodCount + 1] = {};
  for (int k = 1; k <= methodCount; ++k) {
    const MethodDef& def = methodRegistry[k];
    const int order = def.rule.order;
    if (static_cast<int>(def.method) != k || order < 1 || order > methodCount ||
        orderTaken[order])
      return false;
    orderTaken[order] = true;
    if (def.catalogueItems[4] != def.dims + 1 || def.minArgs != def.dims + 1) return false;
  }
  return true;
}
static_assert(registryConsistent());

// The definition of a method; Method::none gives the empty entry 0.
constexpr const MethodDef& methodDef(Method method) {
  return methodRegistry[static_cast<int>(method)];
}

// The method of catalogue entry 1..methodCount.
constexpr Method methodAt(int funcIndex) { return static_cast<Method>(funcIndex); }

// The catalogue entry (funcIndex 1..methodCount) whose export serves a method.
constexpr int catalogueIndex(Method method) { return static_cast<int>(method); }

}  // namespace vorn
