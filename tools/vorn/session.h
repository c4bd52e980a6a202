// What every command shares: the library, loaded once on first use from the path the
// command line gave (or from beside the executable).
#pragma once

#include <memory>
#include <string>

#include "tools/loader/library.h"

namespace vorn::tool {

class Session {
 public:
  // `libraryPath` must be absolute: commands change the current folder.
  explicit Session(std::string libraryPath) : libraryPath_(std::move(libraryPath)) {}

  const std::string& libraryPath() const { return libraryPath_; }
  // Loads the library on the first call; throws UsageError when it or an export is missing.
  const LoadedLibrary& library();

 private:
  std::string libraryPath_;
  std::unique_ptr<LoadedLibrary> library_;
};

}  // namespace vorn::tool
