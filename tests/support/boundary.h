// The built library loaded as the host loads it, with a recording error callback.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/loader/library.h"

namespace vorn::test {

// The library of this build, loaded once per test program.
const LoadedLibrary& library();

// Creates an instance of library() on the input files in `dir` (the coldstart reads the
// current folder, so the call switches to `dir` and back). Returns the instance.
void* createInstanceIn(const std::string& dir);

// Records every call of the error callback and answers with a chosen value.
struct CallbackRecorder {
  struct Call {
    std::int32_t one;
    std::int32_t code;
    std::string message;  // decoded from the length-prefixed text
  };
  std::vector<Call> calls;
  std::int32_t answer = 7;

  static std::int32_t VORN_CALL callback(std::int32_t one, std::int32_t code,
                                         const char* message, void* context);
};

}  // namespace vorn::test
