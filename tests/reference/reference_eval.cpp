// The step-by-step evaluation chosen by method.
#include "tests/reference/reference_eval.h"

namespace vorn::reference {

int evaluate(Method method, const FunctionStore& store, int n, double x, double y,
             EvalResult& out) {
  switch (method) {
    case Method::PCSX: stepByStepPCSX(store, n, x, out); return 0;
    case Method::PCSXYG: stepByStepPCSXYG(store, n, x, y, out); return 0;
    case Method::PCHX: stepByStepPCHX(store, n, x, out); return 0;
    case Method::PCHXYG: stepByStepPCHXYG(store, n, x, y, out); return 0;
    case Method::PCSXYS: return stepByStepPCSXYS(store, n, x, y, out);
    case Method::none: break;
  }
  return 0;
}

}  // namespace vorn::reference
