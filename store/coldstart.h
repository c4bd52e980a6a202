// The coldstart: the banner, both input files, then every function's method chosen and
// prepared. Raises a FatalError for the first fatal problem.
#pragma once

#include "store/function_store.h"

namespace vorn {

// The method that the kind lines and the dimension choose for function n, or
// Method::none for an unknown format.
Method chooseMethod(const FunctionStore& store, int n);

// Prepares every function with values, in ascending order of function number.
void prepareFunctions(FunctionStore& store);

// The full sequence, reading "$vornfun.par" from the current directory.
void coldstart(FunctionStore& store);

}  // namespace vorn
