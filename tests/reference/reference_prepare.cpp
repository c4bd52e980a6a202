// The whole store prepared one function after another, the scattered ones by the
// step-by-step set-up.
#include <algorithm>
#include <cmath>
#include <memory>

#include "core/messages.h"
#include "store/coldstart.h"
#include "store/methods.h"
#include "tests/reference/reference_setup.h"

namespace vorn::reference {
namespace {

// PCSXYS with the method's parameters; the data of the tests that use it pass the
// method's checks, so none is repeated here.
void prepareScattered(FunctionStore& store, int n) {
  const int N = countOf(store.xKnots[n]);
  const int NC = std::min(17, N - 1);
  const int NW = std::min(30, N - 1);
  const int NR = static_cast<int>(std::floor(std::sqrt(N / 3.0)));
  store.shepard[n] = std::make_unique<TshepardRec>();
  TshepardRec& rec = *store.shepard[n];
  rec.NR = NR;
  const double* X = store.xKnots[n]->values;
  const double* Y = store.yKnots[n]->values;
  const double* F = store.fValues[n]->values;
  int IER;
  stepByStepCSHEP2(N, X, Y, F, NC, NW, NR, rec.LCELL, rec.LNEXT, rec.XMIN, rec.YMIN, rec.DX,
                   rec.DY, rec.RMAX, rec.RW, rec.A, IER);
  if (IER != 0) fatal("step-by-step CSHEP2 of function " + formatInt(n) + ": code " + formatInt(IER));
  store.shepardNodes[n] = std::make_unique<ShepardLayout>();
  shepardLayout(X, Y, F, NR, rec.LCELL, rec.LNEXT, rec.RW, rec.A, *store.shepardNodes[n]);
}

}  // namespace

void prepareStepByStep(FunctionStore& store) {
  for (int n = 1; n <= store.maxFun; ++n) {
    if (!hasValues(store, n)) continue;
    const Method method = chooseMethod(store, n);
    if (method == Method::none) {
      writeLine("Oops, unknown format detected for iFun = " + formatInt(n) + ".");
      continue;
    }
    if (method == Method::PCSXYS)
      prepareScattered(store, n);
    else
      methodDef(method).prepare(store, n);
    store.prepared[n] = method;
  }
}

}  // namespace vorn::reference
