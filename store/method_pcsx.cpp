// Method PCSX: preparation at the coldstart and evaluation per call.
#include "core/messages.h"
#include "store/methods.h"

namespace vorn {

void preparePCSX(FunctionStore&, int) { fatal("[VORN] PCSX is not available yet."); }

void evalPCSX(const FunctionStore&, int, double, double, EvalResult&) {}

}  // namespace vorn
