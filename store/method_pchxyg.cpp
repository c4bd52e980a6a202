// Method PCHXYG: preparation at the coldstart and evaluation per call.
#include "core/messages.h"
#include "store/methods.h"

namespace vorn {

void preparePCHXYG(FunctionStore&, int) { fatal("[VORN] PCHXYG is not available yet."); }

void evalPCHXYG(const FunctionStore&, int, double, double, EvalResult&) {}

}  // namespace vorn
