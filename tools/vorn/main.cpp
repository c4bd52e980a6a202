// vorn: a host for the extrinsic function library. It loads the library as the modelling
// system does and drives it through its exports.
//
//   vorn [--library PATH] catalogue     print the catalogue of the five functions
//   vorn [--library PATH] check [DIR]   create an instance on the files in DIR
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/loader/library.h"

namespace {

constexpr const char* usage = "usage: vorn [--library PATH] {catalogue | check [DIR]}";

int printCatalogue(const vorn::LoadedLibrary& library) {
  std::int32_t intValue = 0;
  char* text = nullptr;
  library.querylibrary(0, 2, &intValue, &text);
  std::printf("%s\n", text);
  const int entries = intValue;
  for (int f = 1; f <= entries; ++f) {
    library.querylibrary(f, 1, &intValue, &text);
    std::string name = text;
    library.querylibrary(f, 2, &intValue, &text);
    std::string description = text;
    library.querylibrary(f, 7, &intValue, &text);
    const int arguments = intValue;
    std::string signature = name + "(";
    for (int a = 1; a <= arguments; ++a) {
      library.querylibrary(f, 1000 + a, &intValue, &text);
      signature += (a > 1 ? ", " : "") + std::string(text);
    }
    signature += ")";
    std::printf("%-22s %s\n", signature.c_str(), description.c_str());
  }
  return 0;
}

int check(const vorn::LoadedLibrary& library, const std::string& dir) {
  std::error_code error;
  std::filesystem::current_path(dir, error);
  if (error) {
    std::fprintf(stderr, "vorn: cannot enter %s: %s\n", dir.c_str(), error.message().c_str());
    return 2;
  }
  void* instance = nullptr;
  library.xcreate(&instance);
  library.xfree(&instance);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string libraryPath = vorn::executableFolder() + vorn::libraryFileName();
  if (args.size() >= 2 && args[0] == "--library") {
    libraryPath = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.empty()) {
    std::fprintf(stderr, "%s\n", usage);
    return 2;
  }
  // Resolve the library before any command changes the current directory.
  libraryPath = std::filesystem::absolute(libraryPath).string();
  vorn::LoadedLibrary library(libraryPath);
  if (!library.ok()) {
    std::fprintf(stderr, "vorn: %s\n", library.error().c_str());
    return 2;
  }
  const std::string& command = args[0];
  if (command == "catalogue" && args.size() == 1) return printCatalogue(library);
  if (command == "check" && args.size() <= 2) return check(library, args.size() == 2 ? args[1] : ".");
  std::fprintf(stderr, "%s\n", usage);
  return 2;
}
