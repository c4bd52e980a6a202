// Loads the extrinsic function library the way the modelling system does: by file name,
// with every export looked up by its name. Used by the vorn tool, the tests and the
// benchmarks, so that all of them go through the real boundary.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "host/exports.h"
#include "methods/registry.h"

namespace vorn {

using QueryLibraryFn = std::int32_t(VORN_CALL*)(std::int32_t, std::int32_t, std::int32_t*,
                                                 char**);
using LibInitFn = std::int32_t(VORN_CALL*)(std::int32_t, std::int32_t, char*);
using InstanceFn = void(VORN_CALL*)(void**);
using InterpolationFn = std::int32_t(VORN_CALL*)(void*, std::int32_t, std::int32_t,
                                                  const double*, double*, double*, double*,
                                                  VornErrorCallback, void*);

// The name and the dimension of each interpolation export, by catalogue entry (entry 0
// unused), taken from the registry at compile time, so that a host links without the
// methods' code.
struct ExportShape {
  const char* name = nullptr;
  int dims = 0;
};
inline constexpr auto exportShapes = [] {
  std::array<ExportShape, methodCount + 1> shapes{};
  for (int k = 1; k <= methodCount; ++k)
    shapes[k] = {methodDef(methodAt(k)).exportName, methodDef(methodAt(k)).dims};
  return shapes;
}();

class LoadedLibrary {
 public:
  // Loads the library at `path`; ok() tells whether it and all nine exports were found,
  // error() says what is missing otherwise.
  explicit LoadedLibrary(const std::string& path);
  ~LoadedLibrary();
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  QueryLibraryFn querylibrary = nullptr;
  LibInitFn libinit = nullptr;
  InstanceFn xcreate = nullptr;
  InstanceFn xfree = nullptr;

  // The export serving catalogue entry 1..methodCount (the registry's order: PCSX,
  // PCSXYS, PCSXYG, PCHX, PCHXYG); null for any other index.
  InterpolationFn entry(int funcIndex) const;

 private:
  void* lookup(const char* name);
  void* handle_ = nullptr;
  InterpolationFn exports_[methodCount + 1] = {};  // by catalogue entry; entry 0 unused
  std::string error_;
};

// The file name of the library for the platform this program was built for.
const char* libraryFileName();

// The folder of the running executable, with a trailing separator.
std::string executableFolder();

}  // namespace vorn
