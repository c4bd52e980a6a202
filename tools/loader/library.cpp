/*
 * Opens a shared library, resolves its exports into typed pointers, and supplies the file name and
 * folder from which a caller can build the library's path. The constructor resolves through
 * lookup, which records a failure in error_ instead of throwing; the destructor unloads the
 * library, so pointers taken from the object must not be called afterwards.
 */
#include "tools/loader/library.h"

#include "methods/registry.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#endif

namespace vorn {

LoadedLibrary::LoadedLibrary(const std::string& path) {
#ifdef _WIN32
  handle_ = reinterpret_cast<void*>(LoadLibraryA(path.c_str()));
  if (handle_ == nullptr) {
    error_ = "cannot load " + path;
    return;
  }
#else
  // RTLD_NOW resolves the library's undefined functions here, so a missing one fails the load
  // rather than a later call.
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* reason = dlerror();
    error_ = "cannot load " + path + (reason ? std::string(": ") + reason : std::string());
    return;
  }
#endif
  querylibrary = reinterpret_cast<QueryLibraryFn>(lookup("querylibrary"));
  libinit = reinterpret_cast<LibInitFn>(lookup("libinit"));
  xcreate = reinterpret_cast<InstanceFn>(lookup("xcreate"));
  xfree = reinterpret_cast<InstanceFn>(lookup("xfree"));
  for (int k = 1; k <= methodCount; ++k)
    exports_[k] = reinterpret_cast<InterpolationFn>(lookup(exportShapes[k].name));
}

LoadedLibrary::~LoadedLibrary() {
  if (handle_ == nullptr) return;
#ifdef _WIN32
  FreeLibrary(reinterpret_cast<HMODULE>(handle_));
#else
  dlclose(handle_);
#endif
}

void* LoadedLibrary::lookup(const char* name) {
#ifdef _WIN32
  void* symbol =
      reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle_), name));
#else
  void* symbol = dlsym(handle_, name);
#endif
  // Only the first failure is kept: if libinit and xfree are both missing, error_ names libinit.
  if (symbol == nullptr && error_.empty()) error_ = std::string("export not found: ") + name;
  return symbol;
}

InterpolationFn LoadedLibrary::entry(int funcIndex) const {
  return funcIndex >= 1 && funcIndex <= methodCount ? exports_[funcIndex] : nullptr;
}

const char* libraryFileName() {
#if defined(_WIN64)
  return "vorndclib64.dll";
#elif defined(_WIN32)
  return "vorndclib.dll";
#else
  return "libvorndclib64.so";
#endif
}

std::string executableFolder() {
#ifdef _WIN32
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string full(path, length);
  const std::size_t slash = full.find_last_of("\\/");
#else
  char path[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the returned length; a failure,
  // -1, gives an empty string.
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  std::string full(path, length > 0 ? static_cast<std::size_t>(length) : 0);
  const std::size_t slash = full.find_last_of('/');
#endif
  // The separator stays, so a file name can be appended directly: /opt/app/tool gives /opt/app/.
  return slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
}

}  // namespace vorn
