// Method PCHX: the monotone piecewise cubic Hermite interpolant in one dimension.
// Preparation: coefA[n] holds the derivative of the interpolant at X knot i in entry i
// (count 0), pieces[n] the cubic of every piece with an index of the knots. Evaluation:
// the piece of the argument, the end pieces continued outside (inline, in
// methods/evaluations.h).
#include <memory>

#include "core/messages.h"
#include "numerics/cubic_pieces.h"
#include "numerics/pchmono.h"
#include "methods/coldstart_checks.h"
#include "methods/pchx.h"

namespace vorn {
namespace {

// The entries of a list, null when it is absent.
const double* entriesOf(const std::unique_ptr<TvalueList>& list) {
  return list ? list->values : nullptr;
}

}  // namespace

void preparePCHX(FunctionStore& store, int n) {
  checkKnotsAscending(store, n, Axis::X);
  const int nx = countOf(store.xKnots[n]);
  const int nf = countOf(store.fValues[n]);
  if (nf < nx)
    fatal("PCHX function " + formatInt(n) + " has fewer values (" + formatInt(nf) +
          ") than X-knots (" + formatInt(nx) + ").");

  // PCHSET refuses fewer than 4 knots before it reads any, so absent lists are safe here.
  PreparedPCHX prepared{newList(), std::make_unique<CubicPieces>()};
  PCHSET(entriesOf(store.xKnots[n]), entriesOf(store.fValues[n]), nx,
         prepared.derivatives->values);
  // The cubic of every piece, once, for the evaluations.
  hermitePieces(store.xKnots[n]->values, store.fValues[n]->values, prepared.derivatives->values,
                nx, *prepared.pieces);
  store.prepared[n] = std::move(prepared);
}

}  // namespace vorn
