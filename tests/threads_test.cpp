// Evaluations only read the store: eight threads evaluating every export at once get
// results bit for bit equal to those of one thread. (scripts/tsan.sh runs this test under
// ThreadSanitizer as well.)
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "tests/reference/loaded_data.h"
#include "tests/reference/reference_data.h"
#include "tests/support/boundary.h"

namespace vorn::test {
namespace {

using reference::Point;
using reference::StandardFunction;

struct Job {
  const StandardFunction* function;
  Point point;
  int mode;
};

// Every function of the standard data set at random points inside and outside, at the
// three derivative levels.
std::vector<Job> jobsOn(const FunctionStore& store, int pointsPerFunction) {
  std::vector<Job> jobs;
  for (const StandardFunction& f : reference::standardFunctions()) {
    const auto points = reference::randomPoints(store, f.number, f.method, pointsPerFunction, 0.2,
                                                static_cast<std::uint64_t>(77 + f.number));
    for (std::size_t k = 0; k < points.size(); ++k)
      jobs.push_back({&f, points[k], static_cast<int>(k % 3)});
  }
  return jobs;
}

// Runs the jobs from `first` on, wrapping around, and keeps the results in job order.
std::vector<EvalResult> run(const std::vector<Job>& jobs, std::size_t first) {
  std::vector<EvalResult> results(jobs.size());
  for (std::size_t k = 0; k < jobs.size(); ++k) {
    const std::size_t j = (first + k) % jobs.size();
    const Job& job = jobs[j];
    if (reference::callExport(library(), job.function->method, job.function->number, job.point.x,
                              job.point.y, job.mode, results[j]) != 0)
      results[j].value = -1e300;  // never a result of these tables
  }
  return results;
}

bool bitIdentical(const EvalResult& a, const EvalResult& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(Threads, EightThreadsGetTheResultsOfOne) {
  const reference::LoadedData data(library(), reference::standardDataSet());
  const std::vector<Job> jobs = jobsOn(data.store(), 300);
  const std::vector<EvalResult> expected = run(jobs, 0);
  for (const EvalResult& r : expected) ASSERT_NE(r.value, -1e300);

  constexpr int threadCount = 8;
  std::vector<std::vector<EvalResult>> results(threadCount);
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < threadCount; ++t) {
    threads.emplace_back([&, t] {
      // Start together, each at another place in the jobs, so that different functions
      // and methods run at the same moment.
      ready.fetch_add(1);
      while (ready.load() < threadCount) std::this_thread::yield();
      results[static_cast<std::size_t>(t)] =
          run(jobs, jobs.size() * static_cast<std::size_t>(t) / threadCount);
    });
  }
  for (std::thread& thread : threads) thread.join();

  for (int t = 0; t < threadCount; ++t) {
    int mismatches = 0;
    for (std::size_t k = 0; k < jobs.size(); ++k)
      if (!bitIdentical(results[static_cast<std::size_t>(t)][k], expected[k])) ++mismatches;
    EXPECT_EQ(mismatches, 0) << "thread " << t;
  }
}

}  // namespace
}  // namespace vorn::test
