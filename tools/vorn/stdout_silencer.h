// Sends the process's standard output to the null device for the lifetime of the guard.
// The tool creates its own instance only after a child process has shown that the data
// load; the library's lines of that second coldstart are not shown again.
#pragma once

namespace vorn::tool {

class StdoutSilencer {
 public:
  StdoutSilencer();
  ~StdoutSilencer();
  StdoutSilencer(const StdoutSilencer&) = delete;
  StdoutSilencer& operator=(const StdoutSilencer&) = delete;

 private:
  int saved_ = -1;  // a duplicate of the original descriptor 1, -1 if none was made
};

}  // namespace vorn::tool
