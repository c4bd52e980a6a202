// The coldstart of a maximal data set: 64 functions, the five methods in turn, each at its
// size limit (1024 knots or nodes, 32 x 32 grids), written as the host's two input files
// into a folder; each iteration creates an instance there (which reads both files and
// prepares every function) and frees it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "bench/workload.h"

namespace vorn::bench {
namespace {

// Standard output goes to the null device for its lifetime: every coldstart writes its
// banner line.
class QuietOutput {
 public:
  QuietOutput() {
    std::fflush(stdout);
    saved_ = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
  }
  ~QuietOutput() {
    std::fflush(stdout);
    dup2(saved_, 1);
    close(saved_);
  }
  QuietOutput(const QuietOutput&) = delete;
  QuietOutput& operator=(const QuietOutput&) = delete;

 private:
  int saved_;
};

void coldstartBenchmark(benchmark::State& state, const Workload& workload,
                        const test::TempDir& folder) {
  const LoadedLibrary& library = workload.library();
  {
    const QuietOutput quiet;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    for (auto _ : state) {
      void* instance = nullptr;
      library.xcreate(&instance);
      library.xfree(&instance);
    }
    std::filesystem::current_path(previous);
    // Back to the standard data set, for any benchmark that runs after this one.
    void* instance = reference::createInstanceIn(library, workload.folder());
    library.xfree(&instance);
  }
}

}  // namespace

void registerColdstartBenchmark(const Workload& workload) {
  static const test::TempDir folder;
  reference::maximalDataSet().writeTo(folder);
  addBenchmark("coldstart/maximal", coldstartBenchmark, std::cref(workload), std::cref(folder))
      ->Unit(benchmark::kMillisecond);
}

}  // namespace vorn::bench
