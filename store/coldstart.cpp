#include "store/coldstart.h"

#include "core/messages.h"
#include "store/input_files.h"
#include "store/methods.h"
#include "store/prepared_checks.h"

namespace vorn {

Method chooseMethod(const FunctionStore& store, int n) {
  const bool twoDim = isTwoDim(store, n);
  // The rules in their order; the first that applies wins.
  if (store.inList[2][n] && twoDim) return Method::PCSXYG;
  if (store.inList[1][n] && twoDim) return Method::PCSXYS;
  if (store.inList[1][n]) return Method::PCSX;
  if (store.inList[3][n] && !twoDim) return Method::PCHX;
  if ((store.inList[4][n] || store.inList[5][n]) && twoDim) return Method::PCHXYG;
  return Method::none;
}

void prepareFunctions(FunctionStore& store) {
  for (int n = 1; n <= store.maxFun; ++n) {
    if (!hasValues(store, n)) continue;
    const Method method = chooseMethod(store, n);
    if (method == Method::none) {
      writeLine("Oops, unknown format detected for iFun = " + formatInt(n) + ".");
      continue;
    }
    methodDef(method).prepare(store, n);
    checkPreparedFinite(store, n);
    store.prepared[n] = method;
  }
}

void coldstart(FunctionStore& store) {
  writeLine("[VORN] Coldstarting Vorn Extrinsic Functions Package...");
  readParameterFile(store);
  readDataFile(store);
  prepareFunctions(store);
}

}  // namespace vorn
