// The evaluations of the piecewise methods (PCSX, PCHX, PCSXYG, PCHXYG), inline so that
// each export compiles its method's evaluation into its own body: the results stay in
// registers and the call costs no frame. Included by store/methods.h, which declares the
// other operations of the methods.
#pragma once

#include "numerics/bimond.h"
#include "numerics/cubic_pieces.h"
#include "store/methods.h"

namespace vorn {

inline void evalPCSX(const FunctionStore& store, int n, double x, double, EvalResult& out) {
  // SplineEval on the prepared pieces: the interval of SplineLocate's bisection, and for
  // the last knot the last piece about its right end (piece nx).
  const CubicPieces& pieces = *store.pieces[n];
  const int nx = pieces.index.n;
  const int k = pieceOf<NanPiece::last>(pieces.index, x) + (x == pieces.piece[nx].x0);
  evalCubicPiece(pieces, k, x, out.value, out.grad[0], out.hess[0]);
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
  // SplineGridEval on the prepared cells: the intervals of SplineLocate's bisections, and
  // on the last knot lines the cells taken from their far edges (index nx or ny).
  const SplineCells& cells = *store.splineCells[n];
  const int nx = cells.xIndex.n;
  const int ny = cells.yIndex.n;
  // The last knot is the anchor of piece nx (ny), taken from the far end.
  const int i = pieceOf<NanPiece::last>(cells.xIndex, x) + (x == cells.x[nx].origin);
  const int j = pieceOf<NanPiece::last>(cells.yIndex, y) + (y == cells.y[ny].origin);
  evalSplineCell(cells, i, j, x, y, out.value, out.grad, out.hess);
}

inline void evalPCHXYG(const FunctionStore& store, int n, double x, double y, EvalResult& out) {
  evalHermiteCells(*store.cells[n], x, y, out.value, out.grad, out.hess);
}

}  // namespace vorn
