// Method PCHX: preparation at the coldstart and evaluation per call.
#include "core/messages.h"
#include "store/methods.h"

namespace vorn {

void preparePCHX(FunctionStore&, int) { fatal("[VORN] PCHX is not available yet."); }

void evalPCHX(const FunctionStore&, int, double, double, EvalResult&) {}

}  // namespace vorn
