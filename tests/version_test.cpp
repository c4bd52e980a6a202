// The project version as the user sees it: in the tool's --version line and in the
// library's notice text, while the library description stays its fixed text.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/boundary.h"
#include "tests/support/process.h"
#include "vorn_version.h"

namespace vorn::test {
namespace {

TEST(Version, ToolPrintsTheProjectVersion) {
  const ProcessResult result = runProcess(toolPath(), {"--version"}, ".");
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.out, std::string("vorn ") + VORN_VERSION + "\n");
}

TEST(Version, NoticeTextCarriesTheProjectVersion) {
  std::int32_t intValue = 0;
  char* text = nullptr;
  ASSERT_EQ(library().querylibrary(0, 1, &intValue, &text), 1);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text).rfind(std::string("vorndclib ") + VORN_VERSION + ": ", 0), 0u)
      << text;
}

}  // namespace
}  // namespace vorn::test
