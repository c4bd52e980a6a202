#include "tools/vorn/method_names.h"

#include "tools/vorn/arguments.h"

namespace vorn::tool {

Method methodNamed(std::string_view name) {
  for (int k = 1; k <= methodCount; ++k)
    if (sameLetters(name, methodDef(methodAt(k)).name)) return methodAt(k);
  return Method::none;
}

std::string methodNameList() {
  return methodNameList([](const MethodDef&) { return true; });
}

}  // namespace vorn::tool
