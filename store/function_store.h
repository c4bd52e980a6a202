// The function store: the library-wide tables of knots, values and prepared data of up
// to 64 tabulated functions, filled by the coldstart and read by the evaluations.
//
// Every list is 1-based: entry i of a TvalueList is values[i], 1 <= i <= 1024, and
// values[0] is never used. So `list.values` can be handed to the numerical engines,
// which index their arrays from 1, without any copy.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "numerics/bicubic_cells.h"
#include "numerics/cubic_pieces.h"
#include "numerics/toms790.h"

namespace vorn {

inline constexpr int maxFunctions = 64;    // function numbers are 1..64
inline constexpr int listCapacity = 1024;  // entries of one list
inline constexpr int gridCapacity = 32;    // knots along each axis of a gridded function
inline constexpr int kindLines = 5;        // kind lines 1..5 of the parameter file

// A counted list of up to 1024 doubles, indices 1..1024.
struct TvalueList {
  std::uint16_t count = 0;
  double values[listCapacity + 1] = {};
};

// The method that prepared a function at the coldstart; `none` for a function left
// unprepared (unknown format) or not prepared yet.
enum class Method : std::uint8_t { none, PCSX, PCSXYS, PCSXYG, PCHX, PCHXYG };

struct FunctionStore {
  // Per-function tables, indexed by function number 1..64 (entry 0 unused); null when
  // absent.
  std::unique_ptr<TvalueList> xKnots[maxFunctions + 1];
  std::unique_ptr<TvalueList> yKnots[maxFunctions + 1];
  std::unique_ptr<TvalueList> fValues[maxFunctions + 1];
  std::unique_ptr<TvalueList> coefA[maxFunctions + 1];
  std::unique_ptr<TvalueList> coefB[maxFunctions + 1];
  std::unique_ptr<TvalueList> coefC[maxFunctions + 1];
  std::unique_ptr<TshepardRec> shepard[maxFunctions + 1];
  // Prepared at the coldstart for the evaluations alone, from the lists above: every
  // piece (PCHX: its cubic; PCSX: its ends in the spline's form), every grid cell (PCHXYG:
  // its bicubic; PCSXYG: its corner data in the spline's form) and the scattered nodes
  // gathered cell by cell (PCSXYS).
  std::unique_ptr<CubicPieces> pieces[maxFunctions + 1];
  std::unique_ptr<SplinePieces> splinePieces[maxFunctions + 1];
  std::unique_ptr<BicubicCells> cells[maxFunctions + 1];
  std::unique_ptr<SplineCells> splineCells[maxFunctions + 1];
  std::unique_ptr<ShepardLayout> shepardNodes[maxFunctions + 1];
  Method prepared[maxFunctions + 1] = {};

  // Membership, from the parameter file. inList[L][n] for kind line L = 1..5.
  std::uint8_t listed[maxFunctions + 1] = {};
  std::uint8_t inList[kindLines + 1][maxFunctions + 1] = {};
  std::uint8_t listUsed[kindLines + 1] = {};

  std::uint8_t maxFun = 0;
  std::string dataFileName;

  // Drops every list and prepared record of every function (the data reader's reset).
  void clearFunctionData();
};

// The store of the loaded library, shared by every instance.
FunctionStore& libraryStore();

// Allocates a fresh list of full capacity with count 0.
std::unique_ptr<TvalueList> newList();

// The count of a list, 0 when the list is absent.
int countOf(const std::unique_ptr<TvalueList>& list);

// n in 1..64.
bool hasValues(const FunctionStore& store, int n);
bool isTwoDim(const FunctionStore& store, int n);
int funDims(const FunctionStore& store, int n);
// Any n; false outside 1..maxFun.
bool funExists(const FunctionStore& store, int n);

}  // namespace vorn
