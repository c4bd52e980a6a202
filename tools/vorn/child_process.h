// Runs the tool itself again in a child process, so that a library call that may end the
// process (a fatal data error at the coldstart) ends only the child.
#pragma once

#include <string>
#include <vector>

#include "tools/loader/child_process.h"

namespace vorn::tool {

// Runs this executable with `args`; its standard error goes where ours goes.
// Throws ToolError when the child cannot be started.
ChildResult runSelf(const std::vector<std::string>& args);

}  // namespace vorn::tool
