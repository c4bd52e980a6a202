// Method PCSX, the cubic spline in one dimension with parabolic ends: its evaluation,
// always inline so that the export compiles it into its own body (the results stay in registers
// and the call costs no frame). The preparation is in methods/pcsx.cpp.
#pragma once

#include "methods/method.h"
#include "numerics/cubic_pieces.h"

namespace vorn {

void preparePCSX(FunctionStore& store, int n);

[[gnu::always_inline]] inline void evalPCSX(const PreparedFunction& record, double x, double,
                                            EvalResult& out) {
  // SplineEval on the prepared pieces, in the interval of SplineLocate's bisection.
  const SplinePieces& pieces = *std::get<PreparedPCSX>(record).pieces;
  evalSplinePiece(pieces, pieceOf<NanPiece::last>(pieces.index, x), x, out.value, out.grad[0],
                  out.hess[0]);
}

}  // namespace vorn
