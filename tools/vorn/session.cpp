#include "tools/vorn/session.h"

#include "tools/vorn/arguments.h"

namespace vorn::tool {

const LoadedLibrary& Session::library() {
  if (!library_) {
    auto loaded = std::make_unique<LoadedLibrary>(libraryPath_);
    if (!loaded->ok()) throw UsageError(loaded->error());
    library_ = std::move(loaded);
  }
  return *library_;
}

}  // namespace vorn::tool
