// Method PCHXYG, the monotone bicubic Hermite interpolant on a grid: its evaluation,
// inline for the export (see methods/pcsx.h). The preparation is in methods/pchxyg.cpp.
#pragma once

#include "methods/method.h"
#include "numerics/bimond.h"

namespace vorn {

void preparePCHXYG(FunctionStore& store, int n);

[[gnu::always_inline]] inline void evalPCHXYG(const PreparedFunction& record, double x, double y,
                                              EvalResult& out) {
  evalHermiteCells(*std::get<PreparedPCHXYG>(record).cells, x, y, out.value, out.grad,
                   out.hess);
}

}  // namespace vorn
