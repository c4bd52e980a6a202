// Method PCSXYG, the cubic spline on a rectangular grid with parabolic ends along both
// axes: its evaluation, inline for the export (see methods/pcsx.h). The preparation is in
// methods/pcsxyg.cpp.
#pragma once

#include "methods/method.h"
#include "numerics/bicubic_cells.h"

namespace vorn {

void preparePCSXYG(FunctionStore& store, int n);

[[gnu::always_inline]] inline void evalPCSXYG(const PreparedFunction& record, double x, double y,
                                              EvalResult& out) {
  // SplineGridEval on the prepared cells, in the intervals of SplineLocate's bisections.
  const SplineCells& cells = *std::get<PreparedPCSXYG>(record).cells;
  evalSplineCell(cells, pieceOf<NanPiece::last>(cells.xIndex, x),
                 pieceOf<NanPiece::last>(cells.yIndex, y), x, y, out.value, out.grad, out.hess);
}

}  // namespace vorn
