#include "tools/vorn/function_survey.h"

#include <algorithm>

#include "tools/vorn/export_call.h"

namespace vorn::tool {
namespace {

Range rangeOf(const std::unique_ptr<TvalueList>& list) {
  const int count = countOf(list);
  if (count == 0) return {};
  const double* first = &list->values[1];
  const auto [low, high] = std::minmax_element(first, first + count);
  return {*low, *high};
}

}  // namespace

Method preparedMethod(const LoadedLibrary& library, int n, int dims) {
  const Method asked = dims == 1 ? Method::PCSX : Method::PCSXYG;
  const ExportResult result = callExport(library, asked, 0, 0.0, 0.0, n);
  if (!result.reported) return asked;
  const std::string marker = ") is prepared as ";
  const std::size_t at = result.message.find(marker);
  if (at == std::string::npos) return Method::none;
  return methodNamed(std::string_view(result.message).substr(at + marker.size()));
}

FunctionInfo surveyFunction(const LoadedLibrary& library, const FunctionStore& store, int n) {
  FunctionInfo info;
  info.number = n;
  info.dims = funDims(store, n);
  info.method = preparedMethod(library, n, info.dims);
  info.nx = countOf(store.xKnots[n]);
  info.ny = countOf(store.yKnots[n]);
  info.nf = countOf(store.fValues[n]);
  info.x = rangeOf(store.xKnots[n]);
  info.y = rangeOf(store.yKnots[n]);
  info.f = rangeOf(store.fValues[n]);
  return info;
}

std::vector<FunctionInfo> surveyFunctions(const LoadedLibrary& library,
                                          const FunctionStore& store) {
  std::vector<FunctionInfo> functions;
  for (int n = 1; n <= store.maxFun; ++n)
    if (hasValues(store, n)) functions.push_back(surveyFunction(library, store, n));
  return functions;
}

}  // namespace vorn::tool
