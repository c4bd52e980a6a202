#include "store/coldstart.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <exception>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/messages.h"
#include "store/input_files.h"
#include "store/side_by_side.h"

namespace vorn {
namespace {

// One function to prepare, and what its preparation left: the lines it wrote and the
// error that ended it, if any.
struct Job {
  int n;
  MethodIndex method;
  std::string lines;  // each line followed by CR LF
  std::exception_ptr failure;
};

// Prepares the jobs on `threads` threads, the calling one included. Only the calling
// thread writes lines (captured per job, so that they come out in function order later):
// the line sink is one for the process, and a thread-local one would be allocated on its
// first use in a new thread, where an exhausted heap ends the process. So the other
// threads take only the jobs whose preparation writes no line and fails only by raising
// (the scattered set-ups, which also take far the longest); the calling thread prepares
// the others in function order and then helps with what is left of those.
//
// Once a job has failed, no job of a larger function number is started, since a
// sequential run would never reach it.
class Preparation {
 public:
  Preparation(FunctionStore& store, const MethodPreparations& methods, std::vector<Job>& jobs)
      : store_(store), methods_(methods), jobs_(jobs) {
    for (std::size_t j = 0; j < jobs.size(); ++j)
      if (jobs[j].method != noMethod)
        (methods.preparesSilently(jobs[j].method) ? silent_ : speaking_).push_back(j);
  }

  void run(int threads) {
    const std::thread::id calling = std::this_thread::get_id();
    auto work = [this, calling] {
      if (std::this_thread::get_id() == calling)
        for (const std::size_t j : speaking_) prepareCaptured(jobs_[j]);
      prepareSilent();
    };
    runSideBySide(threads, work);
  }

  // The number of jobs that other threads could share.
  std::size_t silentJobs() const { return silent_.size(); }

 private:
  void prepareSilent() {
    for (;;) {
      const std::size_t next = taken_.fetch_add(1);
      if (next >= silent_.size()) return;
      Job& job = jobs_[silent_[next]];
      if (job.n > firstFailure_.load()) continue;
      try {
        methods_.prepare(store_, job.n, job.method);
      } catch (...) {
        fail(job);
      }
    }
  }

  void prepareCaptured(Job& job) {
    if (job.n > firstFailure_.load()) return;
    try {
      const LineCapture capture;
      try {
        methods_.prepare(store_, job.n, job.method);
      } catch (...) {
        job.failure = std::current_exception();
      }
      job.lines = capture.text();
    } catch (...) {
      job.failure = std::current_exception();  // the capture itself ran out of memory
    }
    if (job.failure) fail(job);
  }

  void fail(Job& job) {
    if (!job.failure) job.failure = std::current_exception();
    int failed = firstFailure_.load();
    while (job.n < failed && !firstFailure_.compare_exchange_weak(failed, job.n)) {
    }
  }

  FunctionStore& store_;
  const MethodPreparations& methods_;
  std::vector<Job>& jobs_;
  std::vector<std::size_t> silent_;    // in function order
  std::vector<std::size_t> speaking_;  // in function order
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

std::string prepareFunctions(FunctionStore& store, const MethodPreparations& methods) {
  std::vector<Job> jobs;
  for (int n = 1; n <= store.maxFun; ++n)
    if (hasValues(store, n)) jobs.push_back({n, methods.choose(store, n), {}, {}});

  Preparation preparation(store, methods, jobs);
  const int threads = std::clamp(std::min(availableProcessors(), maxPreparingThreads), 1,
                                 static_cast<int>(preparation.silentJobs()) + 1);
  preparation.run(threads);

  // Everything as a sequential run writes it: in function order, up to the first failure.
  std::string written;
  for (const Job& job : jobs) {
    if (job.method == noMethod) {
      const std::string line =
          "Oops, unknown format detected for iFun = " + formatInt(job.n) + ".";
      writeLine(line);
      written.append(line).append("\r\n");
      continue;
    }
    writeLines(job.lines);
    written += job.lines;
    if (job.failure) std::rethrow_exception(job.failure);
  }
  return written;
}

void coldstart(FunctionStore& store, const MethodPreparations& methods) {
  writeVornLine("Coldstarting Vorn Extrinsic Functions Package...");
  // Taken out before anything is read: a coldstart that fails part way leaves no record,
  // so that no later one takes the functions that this one overwrote in part.
  std::optional<ColdstartRecord> previous = std::exchange(store.lastColdstart, std::nullopt);
  ColdstartRecord current;
  readParameterFile(store, &current.parameterBytes);
  // The data reader drops every prepared function: those of the previous coldstart wait
  // here until both inputs are compared.
  PreparedFunction earlier[maxFunctions + 1];
  if (previous)
    for (int n = 0; n <= maxFunctions; ++n) earlier[n] = std::exchange(store.prepared[n], {});
  readDataFile(store, &current.dataBytes);

  if (previous && previous->sameInput(current)) {
    // The same bytes read into the same tables, from which the same functions would be
    // prepared with the same lines.
    std::move(std::begin(earlier), std::end(earlier), std::begin(store.prepared));
    writeLines(previous->lines);
    store.lastColdstart = std::move(previous);
    return;
  }
  for (PreparedFunction& record : earlier) record = {};  // released before preparing anew
  previous.reset();
  current.lines = prepareFunctions(store, methods);
  store.lastColdstart = std::move(current);
}

}  // namespace vorn
