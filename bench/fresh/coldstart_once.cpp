// One coldstart in a fresh process: loads the library as the host does, creates one
// instance in the given folder, and writes the time xcreate took, in nanoseconds, to
// standard error (standard output carries the library's banner). With "again", an instance
// is created and freed first, and the time is that of the second xcreate.
//
//   vorn_coldstart_once LIBRARY FOLDER [again]
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "tools/loader/library.h"

int main(int argc, char** argv) {
  const bool again = argc == 4 && std::string_view(argv[3]) == "again";
  if (argc != 3 && !again) {
    std::fprintf(stderr, "usage: vorn_coldstart_once LIBRARY FOLDER [again]\n");
    return 2;
  }
  const vorn::LoadedLibrary library(argv[1]);
  if (!library.ok()) {
    std::fprintf(stderr, "%s\n", library.error().c_str());
    return 1;
  }
  std::filesystem::current_path(argv[2]);
  void* instance = nullptr;
  if (again) {
    library.xcreate(&instance);
    library.xfree(&instance);
  }
  const auto start = std::chrono::steady_clock::now();
  library.xcreate(&instance);
  const auto end = std::chrono::steady_clock::now();
  std::fprintf(stderr, "%lld\n",
               static_cast<long long>(std::chrono::nanoseconds(end - start).count()));
  library.xfree(&instance);
  return 0;
}
