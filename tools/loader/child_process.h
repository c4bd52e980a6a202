// Runs a program in a child process and captures the exact bytes it writes to standard
// output. The tool uses it to create instances where a fatal data error can only end the
// child; the tests use it for the fatal paths, which end the process.
#pragma once

#include <string>
#include <vector>

namespace vorn {

struct ChildResult {
  bool started = false;  // false when the child could not be started at all
  int exitStatus = -1;   // -1 when the child did not exit normally (a signal, a crash)
  std::string out;       // standard output, byte for byte
};

// merge: standard error goes into `out` with standard output.
enum class ChildStderr { inherit, discard, merge };

// Runs `program` with `args` in the folder `cwd` (the current folder when empty).
// Standard input reads nothing; standard error is inherited, discarded or merged.
ChildResult runChild(const std::string& program, const std::vector<std::string>& args,
                     const std::string& cwd, ChildStderr stderrMode);

}  // namespace vorn
