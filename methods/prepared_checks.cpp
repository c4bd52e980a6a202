#include "methods/prepared_checks.h"

#include <cmath>
#include <cstddef>

#include "core/messages.h"
#include "methods/pcsxys.h"
#include "methods/registry.h"

namespace vorn {
namespace {

// Whether every number of a numerics record is finite. Each record lists its fields here;
// the size checks make a new field of a record fail the build until it is listed.
bool allFinite(double value) { return std::isfinite(value); }
bool allFinite(const ScaleFactors& factors) {
  return allFinite(factors.first) && allFinite(factors.second);
}
bool allFinite(const CubicPieces::Half& half);
bool allFinite(const SplineSpan& span);
bool allFinite(const SplineCell& cell);
bool allFinite(const HermiteCell& cell);
bool allFinite(const ShepardLayout::Node& node);
bool allFinite(const ShepardLayout::Row& row);

// Every element of an array, of numbers or of records, at any depth. The prepared arrays
// are created value-initialized, so their unused entries are zeros.
template <class Element, std::size_t size>
bool allFinite(const Element (&elements)[size]) {
  bool finite = true;
  for (const Element& element : elements) finite &= allFinite(element);
  return finite;
}

bool allFinite(const CubicPieces::Half& half) {
  static_assert(sizeof half == 8 * sizeof(double), "list the new field of the half here");
  return allFinite(half.xe) && allFinite(half.rh) && allFinite(half.c) &&
         allFinite(half.curvature);
}

bool allFinite(const SplineSpan& span) {
  static_assert(sizeof span == 4 * sizeof(double), "list the new field of the span here");
  // rh = 1 / h is infinite for a gap below the smallest normal reciprocal: refused here.
  return allFinite(span.xl) && allFinite(span.xr) && allFinite(span.mid) && allFinite(span.rh);
}

bool allFinite(const SplineCell& cell) {
  static_assert(sizeof cell == 16 * sizeof(double), "list the new field of the cell here");
  return allFinite(cell.Q);
}

bool allFinite(const HermiteCell& cell) {
  static_assert(sizeof cell == 80 * sizeof(double), "list the new field of the cell here");
  return allFinite(cell.origin) && allFinite(cell.reciprocal) && allFinite(cell.hessian) &&
         allFinite(cell.C);
}

bool allFinite(const ShepardLayout::Node& node) {
  static_assert(sizeof node == 16 * sizeof(double), "list the new field of the node here");
  using Node = ShepardLayout::Node;
  // invR is infinite by design for a subnormal radius, as CS2HES computes it as well; v[a]
  // and v[15] are padding.
  bool finite = allFinite(node.v[Node::x]) && allFinite(node.v[Node::y]) &&
                allFinite(node.v[Node::r]) && allFinite(node.v[Node::f]);
  for (int i = 1; i <= 9; ++i) finite &= allFinite(node.v[Node::a + i]);
  return finite;
}

bool allFinite(const ShepardLayout::Row& row) {
  static_assert(sizeof row == 5 * sizeof(double), "list the new field of the row here");
  // farSq is infinite by design for radii whose square underflows: such nodes are tested
  // by their distance instead.
  return allFinite(row.lo) && allFinite(row.hi);
}

}  // namespace

// The piece indexes (PieceIndexOf) are left out: their knots are the function's own, padded
// with infinities on purpose, and their bucket scale finds the right piece even when it
// overflows.

bool allFinite(const CubicPieces& pieces) { return allFinite(pieces.half); }

bool allFinite(const SplineCells& cells) {
  return allFinite(cells.x) && allFinite(cells.y) && allFinite(cells.cell);
}

bool allFinite(const BicubicCells& cells) { return allFinite(cells.cell); }

bool allFinite(const ShepardReach& rec) {
  return allFinite(rec.XMIN) && allFinite(rec.YMIN) && allFinite(rec.DX) && allFinite(rec.DY) &&
         allFinite(rec.RMAX) && allFinite(rec.RW);
}

bool allFinite(const ShepardLayout& layout) {
  return allFinite(layout.rows) && allFinite(layout.x) && allFinite(layout.y) &&
         allFinite(layout.node);
}

void checkPreparedFinite(const PreparedStore& store, int n) {
  const Method method = methodOf(store.prepared[n]);
  if (method != Method::none && !methodDef(method).allFinite(store.prepared[n]))
    fatal("Function " + formatInt(n) +
          " cannot be prepared: its data overflow double precision (values too large or knots "
          "too close).");
}

}  // namespace vorn
