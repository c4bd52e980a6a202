// The interpolation methods, X(catalogue name, export name), in catalogue order. The one
// list of the five: the Method enumeration, the exports' declarations and definitions and
// the linker's export lists (host/vorndclib.def.in, host/vorndclib.map.in, filled in by
// CMake from the lines below) are made from it. Each method's entry in methods/registry.h
// holds everything else about it. One line per method: CMake reads them.
#pragma once

// clang-format off
#define VORN_METHODS(X) \
  X(PCSX, pcsx)         \
  X(PCSXYS, pcsxys)     \
  X(PCSXYG, pcsxyg)     \
  X(PCHX, pchx)         \
  X(PCHXYG, pchxyg)
// clang-format on
