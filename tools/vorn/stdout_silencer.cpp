#include "tools/vorn/stdout_silencer.h"

#include <cstdio>

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace vorn::tool {
namespace {

#ifdef _WIN32
int openNullDevice() { return _open("NUL", _O_WRONLY); }
int duplicate(int fd) { return _dup(fd); }
int duplicateTo(int fd, int target) { return _dup2(fd, target); }
void closeDescriptor(int fd) { _close(fd); }
#else
int openNullDevice() { return open("/dev/null", O_WRONLY); }
int duplicate(int fd) { return dup(fd); }
int duplicateTo(int fd, int target) { return dup2(fd, target); }
void closeDescriptor(int fd) { close(fd); }
#endif

}  // namespace

StdoutSilencer::StdoutSilencer() {
  std::fflush(stdout);
  const int sink = openNullDevice();
  if (sink < 0) return;
  saved_ = duplicate(1);
  if (saved_ >= 0 && duplicateTo(sink, 1) < 0) {
    closeDescriptor(saved_);
    saved_ = -1;
  }
  closeDescriptor(sink);
}

StdoutSilencer::~StdoutSilencer() {
  if (saved_ < 0) return;
  std::fflush(stdout);
  duplicateTo(saved_, 1);
  closeDescriptor(saved_);
}

}  // namespace vorn::tool
