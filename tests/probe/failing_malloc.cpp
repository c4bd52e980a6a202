// A shim that the process tests preload into the probe host (glibc only): with
// VORN_FAIL_MALLOC=n in the environment, call n of malloc in the process (counted from 0)
// fails as an exhausted heap does, returning null with errno set to ENOMEM. Every other
// call, and every call without the variable, goes to the C library's allocator.
#include <atomic>
#include <cerrno>
#include <cstdlib>

extern "C" void* __libc_malloc(std::size_t size);

namespace {

// Read at the first call: the C library allocates before this library's constructors run.
std::atomic<bool> settingRead{false};
long failingCall = -1;  // none
std::atomic<long> calls{0};

void readSetting() {
  const char* text = std::getenv("VORN_FAIL_MALLOC");
  if (text != nullptr) failingCall = std::atol(text);
  settingRead.store(true, std::memory_order_release);
}

}  // namespace

extern "C" void* malloc(std::size_t size) {
  if (!settingRead.load(std::memory_order_acquire)) readSetting();
  if (calls.fetch_add(1, std::memory_order_relaxed) == failingCall) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_malloc(size);
}
