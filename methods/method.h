// What every method offers: a preparation, run once per function at the coldstart, and an
// evaluation, run by its export on every call. The methods are listed in
// methods/registry.h; each has its file in methods/.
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

// Prepares function n (which has values), storing its complete record in
// store.prepared[n], or raises a FatalError with the message line and stores nothing.
using PrepareFn = void (*)(FunctionStore& store, int n);

// Evaluates a function prepared by this method, from its prepared record, at (x, y); y is
// ignored in one dimension. Reads the record in place and allocates nothing. Only PCSXYS
// can fail here, by raising a FatalError.
using EvaluateFn = void (*)(const PreparedFunction& record, double x, double y,
                            EvalResult& out);

}  // namespace vorn
