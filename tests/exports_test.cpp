// The built library exports exactly its nine entry points.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "tests/support/process.h"

namespace vorn::test {
namespace {

#ifndef _WIN32
TEST(Exports, DynamicSymbolTableHoldsExactlyTheNineEntryPoints) {
  const std::string command = "nm -D --defined-only '" + libraryPath() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::set<std::string> names;
  char line[512];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    // "<address> <type> <name>"
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    const std::size_t space = text.rfind(' ');
    names.insert(text.substr(space + 1));
  }
  ASSERT_EQ(pclose(pipe), 0);
  const std::set<std::string> expected{"querylibrary", "libinit", "xcreate", "xfree", "pcsx",
                                       "pcsxys",       "pcsxyg",  "pchx",    "pchxyg"};
  EXPECT_EQ(names, expected);
}
#endif

TEST(Exports, LibraryFileIsNamedForTheHost) {
  const std::string path = libraryPath();
  const std::string name = path.substr(path.find_last_of("/\\") + 1);
#if defined(_WIN64)
  EXPECT_EQ(name, "vorndclib64.dll");
#elif defined(_WIN32)
  EXPECT_EQ(name, "vorndclib.dll");
#else
  EXPECT_EQ(name, "libvorndclib64.so");
#endif
}

}  // namespace
}  // namespace vorn::test
