// The check that follows every method preparation: finite data can still prepare to
// infinities or NaN (values near the largest double, knots so close that the divided
// differences overflow), and an evaluation that reads such a number returns it. Raises a
// FatalError for such a function.
#pragma once

#include "store/function_store.h"

namespace vorn {

// Every number that the evaluations of function n read, in every prepared list and record
// that n has, must be finite.
void checkPreparedFinite(const FunctionStore& store, int n);

}  // namespace vorn
