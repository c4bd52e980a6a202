// Method PCSXYS: preparation at the coldstart and evaluation per call.
#include "core/messages.h"
#include "store/methods.h"

namespace vorn {

void preparePCSXYS(FunctionStore&, int) { fatal("[VORN] PCSXYS is not available yet."); }

void evalPCSXYS(const FunctionStore&, int, double, double, EvalResult&) {}

}  // namespace vorn
