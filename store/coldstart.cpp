#include "store/coldstart.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <exception>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

#include "core/messages.h"
#include "store/input_files.h"
#include "store/methods.h"

namespace vorn {
namespace {

// One function to prepare, and what its preparation left: the lines it wrote and the
// error that ended it, if any.
struct Job {
  int n;
  Method method;
  std::string lines;  // each line followed by CR LF
  std::exception_ptr failure;
};

// The processors this process may run on.
int availableProcessors() {
#ifdef __linux__
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
  return static_cast<int>(std::thread::hardware_concurrency());
}

// The preparation of one function, the step that every function with a method takes.
void prepareOne(FunctionStore& store, int n, Method method) {
  methodDef(method).prepare(store, n);
  store.prepared[n] = method;
}

// Prepares the jobs on `threads` threads (the calling one included), each job with its
// lines captured. Jobs are taken in the order given; once a job has failed, no job of a
// larger function number is started, since a sequential run would never reach it.
class Preparation {
 public:
  Preparation(FunctionStore& store, std::vector<Job>& jobs, std::vector<int> order)
      : store_(store), jobs_(jobs), order_(std::move(order)) {}

  void run(int threads) {
    std::vector<std::thread> started;
    try {
      started.reserve(static_cast<std::size_t>(threads - 1));
      for (int t = 1; t < threads; ++t) started.emplace_back([this] { work(); });
    } catch (...) {
      // A thread that cannot be started leaves its share to the others; with none
      // started, the calling thread prepares everything.
    }
    work();
    for (std::thread& thread : started) thread.join();
  }

 private:
  void work() {
    for (;;) {
      const std::size_t next = taken_.fetch_add(1);
      if (next >= order_.size()) return;
      Job& job = jobs_[static_cast<std::size_t>(order_[next])];
      if (job.n > firstFailure_.load()) continue;
      try {
        const LineCapture capture;
        try {
          prepareOne(store_, job.n, job.method);
        } catch (...) {
          job.failure = std::current_exception();
        }
        job.lines = capture.text();
      } catch (...) {
        job.failure = std::current_exception();  // the capture itself ran out of memory
      }
      if (job.failure) {
        int failed = firstFailure_.load();
        while (job.n < failed && !firstFailure_.compare_exchange_weak(failed, job.n)) {
        }
      }
    }
  }

  FunctionStore& store_;
  std::vector<Job>& jobs_;
  const std::vector<int> order_;
  std::atomic<std::size_t> taken_{0};
  std::atomic<int> firstFailure_{INT_MAX};
};

// Writes captured lines again, line by line.
void writeLines(std::string_view lines) {
  while (!lines.empty()) {
    const std::size_t end = lines.find("\r\n");
    writeLine(lines.substr(0, end));
    lines.remove_prefix(std::min(lines.size(), end + 2));
  }
}

}  // namespace

Method chooseMethod(const FunctionStore& store, int n) {
  const bool twoDim = isTwoDim(store, n);
  // The rules in their order; the first that applies wins.
  if (store.inList[2][n] && twoDim) return Method::PCSXYG;
  if (store.inList[1][n] && twoDim) return Method::PCSXYS;
  if (store.inList[1][n]) return Method::PCSX;
  if (store.inList[3][n] && !twoDim) return Method::PCHX;
  if ((store.inList[4][n] || store.inList[5][n]) && twoDim) return Method::PCHXYG;
  return Method::none;
}

void prepareFunctions(FunctionStore& store) {
  std::vector<Job> jobs;
  for (int n = 1; n <= store.maxFun; ++n)
    if (hasValues(store, n)) jobs.push_back({n, chooseMethod(store, n), {}, {}});

  // The scattered set-ups take far the longest: they start first. Which thread prepares
  // which function changes nothing, since every preparation writes only its own
  // function's tables and reads only its own function's data.
  std::vector<int> order;
  for (const bool scattered : {true, false})
    for (std::size_t j = 0; j < jobs.size(); ++j)
      if (jobs[j].method != Method::none && (jobs[j].method == Method::PCSXYS) == scattered)
        order.push_back(static_cast<int>(j));
  const int threads = std::clamp(std::min(availableProcessors(), maxPreparingThreads), 1,
                                 std::max(1, static_cast<int>(order.size())));
  Preparation(store, jobs, std::move(order)).run(threads);

  // Everything as a sequential run writes it: in function order, up to the first failure.
  for (const Job& job : jobs) {
    if (job.method == Method::none) {
      writeLine("Oops, unknown format detected for iFun = " + formatInt(job.n) + ".");
      continue;
    }
    writeLines(job.lines);
    if (job.failure) std::rethrow_exception(job.failure);
  }
}

void coldstart(FunctionStore& store) {
  writeLine("[VORN] Coldstarting Vorn Extrinsic Functions Package...");
  readParameterFile(store);
  readDataFile(store);
  prepareFunctions(store);
}

}  // namespace vorn
