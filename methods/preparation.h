// The methods as the coldstart sees them: the choice of a function's method by the rules
// of the registry, and each method's preparation followed by the check of what it
// prepared.
#pragma once

#include "methods/method.h"
#include "store/coldstart.h"
#include "store/function_store.h"

namespace vorn {

// The method that the kind lines and the dimension choose for function n, or
// Method::none for an unknown format: the registry's rules in their order, the first that
// applies winning.
Method chooseMethod(const FunctionStore& store, int n);

// The table that the coldstart prepares the functions with.
const MethodPreparations& methodPreparations();

}  // namespace vorn
