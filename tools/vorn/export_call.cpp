/*
 * Calls the library's exports in the form they expect from their host and maps method names to
 * catalogue entries. callExport lays out the arguments and hands recordError the result as its
 * context, so values and an error report come back in one ExportResult.
 */
#include "tools/vorn/export_call.h"

#include <cctype>
#include <limits>

#include "methods/registry.h"

namespace vorn::tool {
namespace {

// The answer the callback gives the export, which passes it back as its result.
constexpr std::int32_t callbackAnswer = 1;

std::int32_t VORN_CALL recordError(std::int32_t, std::int32_t code, const char* message,
                                   void* context) {
  auto* result = static_cast<ExportResult*>(context);
  result->reported = true;
  result->code = code;
  // The first byte holds the length and the text follows it. Read as unsigned, a length above 127
  // does not turn negative.
  result->message.assign(message + 1, static_cast<unsigned char>(message[0]));
  return callbackAnswer;
}

bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // toupper is undefined for negative values other than EOF, which a plain char can hold, hence
  // the casts.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

int dimensionOf(Method method) { return methodDef(method).dims; }

InterpolationFn exportOf(const LoadedLibrary& library, Method method) {
  return library.entry(catalogueIndex(method));
}

Method methodNamed(std::string_view name) {
  for (int k = 1; k <= methodCount; ++k)
    if (sameLetters(name, methodDef(methodAt(k)).name)) return methodAt(k);
  return Method::none;
}

std::string methodNameList() {
  std::string list;
  for (int k = 1; k <= methodCount; ++k)
    list += (k == 1 ? "" : k == methodCount ? " or " : ", ") + std::string(methodDef(methodAt(k)).name);
  return list;
}

ExportResult callExport(const LoadedLibrary& library, Method method, int mode, double x,
                        double y, double ifun) {
  const int dims = dimensionOf(method);
  // The function number comes last: PCHX at 75 for function 2 passes 75, 2 with count 2, and a
  // two-dimensional method passes x, y, ifun with count 3. In one dimension the third entry lies
  // beyond the count.
  const double args[3] = {x, dims == 2 ? y : ifun, ifun};
  ExportResult result;
  const double untouched = std::numeric_limits<double>::quiet_NaN();
  result.value = untouched;
  for (double& g : result.grad) g = untouched;
  for (double& h : result.hess) h = untouched;
  result.status = exportOf(library, method)(nullptr, mode, dims + 1, args, &result.value,
                                            result.grad, result.hess, &recordError, &result);
  return result;
}

}  // namespace vorn::tool
