// Method PCSXYG: preparation at the coldstart and evaluation per call.
#include "core/messages.h"
#include "store/methods.h"

namespace vorn {

void preparePCSXYG(FunctionStore&, int) { fatal("[VORN] PCSXYG is not available yet."); }

void evalPCSXYG(const FunctionStore&, int, double, double, EvalResult&) {}

}  // namespace vorn
