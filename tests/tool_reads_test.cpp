// How often a command of the tool opens the data file, counted by a shim preloaded into
// the tool and its child processes: the child's load, the tool's own reading and the
// instance that the tool evaluates through, at most three.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/datasets.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tool_runs.h"

namespace vorn::test {
namespace {

#ifdef VORN_COUNTING_OPEN_PATH
struct ReadCase {
  const char* what;
  std::vector<std::string> args;  // after "vorn"
};

TEST(ToolReads, EveryCommandOpensTheDataFileAtMostThreeTimes) {
  TempDir dir;
  writeInputFiles(dir, {{1, {0, 1, 2, 4}, {}, {5, 6, 8, 7}}, {2, {0, 1, 2, 3}, {}, {1, 2, 4, 8}}},
                  {{1}, {}, {2}, {}, {}});
  dir.write("table.csv", "0,1\n1,2\n2,4\n3,5\n");
  dir.write("points.txt", "0.5\n1.5\n");
  const ReadCase cases[] = {
      {"check", {"check"}},
      {"eval", {"eval", "PCHX(1.5, 2)"}},
      {"eval --points", {"eval", "pcsx", "1", "--points", "points.txt"}},
      {"plot", {"plot", "1", "-o", "plot.svg"}},
      {"import", {"import", "table.csv", "--function", "3", "--method", "PCHX"}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path log = dir.path() / "opens.log";
    std::filesystem::remove(log);
    std::vector<std::string> args{"VORN_COUNT_OPENS_OF=data.gms",
                                  "VORN_COUNT_OPENS_LOG=" + log.string(),
                                  "LD_PRELOAD=" VORN_COUNTING_OPEN_PATH, toolPath()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProcessResult result = runProcess("/usr/bin/env", args, dir.str());
    EXPECT_EQ(result.exitStatus, 0) << result.out;
    const std::size_t opens = lines(readFile(log)).size();  // a line per opening, if any
    EXPECT_GT(opens, 0u);  // the shim sees the opening
    EXPECT_LE(opens, 3u);
  }
}
#endif

}  // namespace
}  // namespace vorn::test
