// One call of an interpolation export, the way the modelling system makes it, with the
// error callback's report kept.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "methods/registry.h"
#include "tools/loader/library.h"

namespace vorn::tool {

// The dimension of an export's method.
int dimensionOf(Method method);

// The export that serves `method`.
InterpolationFn exportOf(const LoadedLibrary& library, Method method);

// The method whose catalogue name is `name`, in any case; Method::none if there is none.
Method methodNamed(std::string_view name);

// The catalogue names of all methods, for messages: "PCSX, PCSXYS, PCSXYG, PCHX or PCHXYG".
std::string methodNameList();

struct ExportResult {
  std::int32_t status = 0;  // what the export returned: 0 after a successful evaluation
  bool reported = false;    // the export called the error callback
  std::int32_t code = 0;    // the callback's code and message, when reported
  std::string message;
  double value;             // the host's output variables; NaN where not written
  double grad[3];
  double hess[9];           // rows of three doubles
};

// Calls the export of `method` with the derivative level `mode` at x (and y for a
// two-dimensional method) for the function-number argument `ifun`.
ExportResult callExport(const LoadedLibrary& library, Method method, int mode, double x,
                        double y, double ifun);

}  // namespace vorn::tool
