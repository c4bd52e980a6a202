// The whole store prepared one function after another, the scattered ones by the
// step-by-step set-up.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "core/messages.h"
#include "store/coldstart.h"
#include "store/input_files.h"
#include "methods/registry.h"
#include "tests/reference/loaded_data.h"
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

// The bytes of two records of the same type, or both absent.
template <class T>
bool sameBytes(const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) {
  if (!a || !b) return !a && !b;
  return std::memcmp(a.get(), b.get(), sizeof(T)) == 0;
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

std::string storeDifferences(const FunctionStore& a, const FunctionStore& b) {
  std::string found;
  const auto check = [&](bool same, int n, const char* table) {
    if (!same) found += " " + std::string(table) + "(" + std::to_string(n) + ")";
  };
  check(a.maxFun == b.maxFun, 0, "maxFun");
  for (int n = 1; n <= maxFunctions; ++n) {
    check(a.prepared[n] == b.prepared[n], n, "prepared");
    check(sameBytes(a.xKnots[n], b.xKnots[n]), n, "xKnots");
    check(sameBytes(a.yKnots[n], b.yKnots[n]), n, "yKnots");
    check(sameBytes(a.fValues[n], b.fValues[n]), n, "fValues");
    check(sameBytes(a.coefA[n], b.coefA[n]), n, "coefA");
    check(sameBytes(a.coefB[n], b.coefB[n]), n, "coefB");
    check(sameBytes(a.coefC[n], b.coefC[n]), n, "coefC");
    check(sameBytes(a.shepard[n], b.shepard[n]), n, "shepard");
    check(sameBytes(a.pieces[n], b.pieces[n]), n, "pieces");
    check(sameBytes(a.splinePieces[n], b.splinePieces[n]), n, "splinePieces");
    check(sameBytes(a.cells[n], b.cells[n]), n, "cells");
    check(sameBytes(a.splineCells[n], b.splineCells[n]), n, "splineCells");
    check(sameBytes(a.shepardNodes[n], b.shepardNodes[n]), n, "shepardNodes");
  }
  return found;
}

Prepared prepareIn(const std::filesystem::path& folder, bool stepByStep) {
  const FolderSwitch inFolder(folder);
  Prepared prepared;
  const LineCapture capture;
  try {
    readParameterFile(*prepared.store);
    readDataFile(*prepared.store);
    if (stepByStep)
      prepareStepByStep(*prepared.store);
    else
      prepareFunctions(*prepared.store);
  } catch (const FatalError& error) {
    prepared.fatalLine = error.line();
  }
  prepared.lines = capture.text();
  return prepared;
}

}  // namespace vorn::reference
