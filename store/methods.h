// The five interpolation methods. Each method supplies a preparation, run once per
// function at the coldstart, and an evaluation, run by its export on every call; this
// table is the one place that lists them.
#pragma once

#include "store/function_store.h"

namespace vorn {

// What one evaluation yields. One-dimensional methods use grad[0] (d/dx) and hess[0]
// (d2/dx2); two-dimensional methods use grad[0..1] and the Hessian row by row:
// hess[0] = d2/dx2, hess[1] = d2/dxdy, hess[2] = d2/dydx, hess[3] = d2/dy2.
struct EvalResult {
  double value = 0;
  double grad[2] = {};
  double hess[4] = {};
};

// Prepares function n (which has values), storing its prepared data, or
// raises a FatalError with the message line.
using PrepareFn = void (*)(FunctionStore& store, int n);

// Evaluates a function prepared by this method at (x, y); y is ignored in one dimension.
// Reads the store in place and allocates nothing. Only PCSXYS can fail here, by raising a
// FatalError.
using EvaluateFn = void (*)(const FunctionStore& store, int n, double x, double y,
                            EvalResult& out);

struct MethodDef {
  Method method;
  const char* name;  // the catalogue name, "PCSX", ...
  int dims;          // 1 or 2
  PrepareFn prepare;
  EvaluateFn evaluate;
};

// The catalogue entry (funcIndex 1..5) whose export serves a method: the methods are
// numbered in catalogue order, PCSX, PCSXYS, PCSXYG, PCHX, PCHXYG.
constexpr int catalogueIndex(Method method) { return static_cast<int>(method); }

// The definition of a method (not Method::none).
const MethodDef& methodDef(Method method);

// The preparations, one per method file, and the evaluation of PCSXYS; the evaluations of
// the other methods are inline, in store/method_evaluations.h.
void preparePCSX(FunctionStore& store, int n);
void preparePCSXYS(FunctionStore& store, int n);
void evalPCSXYS(const FunctionStore& store, int n, double x, double y, EvalResult& out);
void preparePCSXYG(FunctionStore& store, int n);
void preparePCHX(FunctionStore& store, int n);
void preparePCHXYG(FunctionStore& store, int n);

}  // namespace vorn

// The inline evaluations, after the types they use.
#include "store/method_evaluations.h"
