#include "tools/vorn/child_process.h"

#include "tools/loader/library.h"
#include "tools/vorn/arguments.h"

namespace vorn::tool {

ChildResult runSelf(const std::vector<std::string>& args) {
#ifdef _WIN32
  const std::string program = executableFolder() + "vorn.exe";
#else
  const std::string program = executableFolder() + "vorn";
#endif
  ChildResult result = runChild(program, args, "", ChildStderr::inherit);
  if (!result.started) throw ToolError("cannot start " + program, 1);
  return result;
}

}  // namespace vorn::tool
