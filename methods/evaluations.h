// The evaluations of the piecewise methods (PCSX, PCHX, PCSXYG, PCHXYG), inline so that
// each export compiles its method's evaluation into its own body: the results stay in
// registers and the call costs no frame. Included by methods/registry.h, which declares the
// other operations of the methods.
#pragma once

#include "numerics/bimond.h"
#include "numerics/cubic_pieces.h"
#include "methods/registry.h"

namespace vorn {

inline void evalPCSX(const FunctionStore& store, int n, double x, double, EvalResult& out) {
  // SplineEval on the prepared pieces, in the interval of SplineLocate's bisection.
  const SplinePieces& pieces = *store.splinePieces[n];
  evalSplinePiece(pieces, pieceOf<NanPiece::last>(pieces.index, x), x, out.value, out.grad[0],
                  out.hess[0]);
}

inline void evalPCHX(const FunctionStore& store, int n, double x, double, EvalResult& out) {
  // PCHEVAL on the prepared pieces.
  const CubicPieces& pieces = *store.pieces[n];
  const int k = pieceOf<NanPiece::first>(pieces.index, x);
  evalCubicPiece(pieces, k, x, out.value, out.grad[0], out.hess[0]);
  // On an interior knot the second derivative jumps; take the mean of both sides.
  if (k > 1 && x == pieces.piece[k].x0)
    out.hess[0] = (out.hess[0] + cubicPieceCurvature(pieces, k - 1, x)) / 2;
}

inline void evalPCSXYG(const FunctionStore& store, int n, double x, double y, EvalResult& out) {
  // SplineGridEval on the prepared cells, in the intervals of SplineLocate's bisections.
  const SplineCells& cells = *store.splineCells[n];
  evalSplineCell(cells, pieceOf<NanPiece::last>(cells.xIndex, x),
                 pieceOf<NanPiece::last>(cells.yIndex, y), x, y, out.value, out.grad, out.hess);
}

inline void evalPCHXYG(const FunctionStore& store, int n, double x, double y, EvalResult& out) {
  evalHermiteCells(*store.cells[n], x, y, out.value, out.grad, out.hess);
}

}  // namespace vorn
