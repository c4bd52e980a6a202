// What the coldstart prepares for one function: the method that prepared it and that
// method's data, together in one record. A std::variant whose alternatives stand in the
// order of Method, so that the record's index is its method; the data of one method can
// only be reached through its own type, so no evaluation can read another method's data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <variant>

#include "numerics/bicubic_cells.h"
#include "numerics/cubic_pieces.h"
#include "numerics/toms790.h"

namespace vorn {

inline constexpr int listCapacity = 1024;  // entries of one list

// A counted list of up to 1024 doubles, indices 1..1024.
struct TvalueList {
  std::uint16_t count = 0;
  double values[listCapacity + 1] = {};
};

// The method that prepared a function at the coldstart; `none` for a function left
// unprepared (unknown format) or not prepared yet. The registry of methods
// (methods/registry.h) describes each.
enum class Method : std::uint8_t { none, PCSX, PCSXYS, PCSXYG, PCHX, PCHXYG };

// PCSX: the spline's second derivatives at the knots (count 0), every piece in the
// spline's own form with an index of the knots.
struct PreparedPCSX {
  std::unique_ptr<TvalueList> secondDerivatives;
  std::unique_ptr<SplinePieces> pieces;
};

// PCSXYS: the set-up's record (cells, radii, nodal cubics) and the nodes gathered cell by
// cell for the evaluations.
struct PreparedPCSXYS {
  std::unique_ptr<TshepardRec> shepard;
  std::unique_ptr<ShepardLayout> nodes;
};

// PCSXYG: in grid order, the second derivatives along Y of the spline through each row of
// values (count 0), and the corner data of every cell.
struct PreparedPCSXYG {
  std::unique_ptr<TvalueList> rowSecondDerivatives;
  std::unique_ptr<SplineCells> cells;
};

// PCHX: the derivative of the interpolant at X knot i in entry i (count 0), and the cubic
// of every piece with an index of the knots.
struct PreparedPCHX {
  std::unique_ptr<TvalueList> derivatives;
  std::unique_ptr<CubicPieces> pieces;
};

// PCHXYG: FX, FY and FXY in grid order (count 0), and the bicubic of every cell.
struct PreparedPCHXYG {
  std::unique_ptr<TvalueList> fx, fy, fxy;
  std::unique_ptr<BicubicCells> cells;
};

using PreparedFunction = std::variant<std::monostate, PreparedPCSX, PreparedPCSXYS,
                                      PreparedPCSXYG, PreparedPCHX, PreparedPCHXYG>;
static_assert(std::variant_size_v<PreparedFunction> == static_cast<int>(Method::PCHXYG) + 1);

// The method that prepared a record.
inline Method methodOf(const PreparedFunction& record) {
  return static_cast<Method>(record.index());
}

// The prepared data of `method`.
template <Method method>
using PreparedData = std::variant_alternative_t<static_cast<std::size_t>(method), PreparedFunction>;

}  // namespace vorn
