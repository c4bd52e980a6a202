#include "store/side_by_side.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace vorn {

struct ReadyThreads::Pool {
  std::mutex mutex;
  std::condition_variable posted;    // work posted, or the end
  std::condition_variable finished;  // the last thread inside the work left it
  // The work last posted, open to the threads from its posting until its poster is done
  // with it.
  void (*work)(void*) = nullptr;
  void* context = nullptr;
  bool open = false;
  unsigned postings = 0;
  int seats = 0;    // threads that may still take the open work
  int working = 0;  // threads inside the work
  bool ending = false;
  std::thread::id owner;
  std::thread starter;
  std::vector<std::thread> started;  // by the starter

  // A ready thread: takes each posted work once, while it is open and has seats.
  void serve() {
    std::unique_lock lock(mutex);
    unsigned taken = 0;  // the posting whose work this thread took last
    for (;;) {
      posted.wait(lock, [&] { return ending || (open && seats > 0 && postings != taken); });
      if (ending) return;
      taken = postings;
      --seats;
      ++working;
      void (*const posting)(void*) = work;
      void* const with = context;
      lock.unlock();
      posting(with);
      lock.lock();
      if (--working == 0) finished.notify_all();
    }
  }

  // The starter: starts the other threads, then serves as one of them.
  void start(int others) {
    for (int t = 0; t < others; ++t) {
      {
        const std::lock_guard lock(mutex);
        if (ending) break;
      }
      std::thread thread;
      try {
        thread = std::thread([this] { serve(); });
      } catch (...) {
        break;  // fewer threads share the work
      }
      const std::lock_guard lock(mutex);
      started.push_back(std::move(thread));  // reserved: allocates nothing
    }
    serve();
  }

  void run(int threads, void (*posting)(void*), void* with) {
    {
      const std::lock_guard lock(mutex);
      work = posting;
      context = with;
      open = true;
      seats = std::max(threads - 1, 0);
      ++postings;
    }
    posted.notify_all();
    posting(with);
    std::unique_lock lock(mutex);
    open = false;
    finished.wait(lock, [&] { return working == 0; });
  }
};

namespace {

std::atomic<ReadyThreads::Pool*> readyPool{nullptr};

// Starts threads-1 threads for the work, does it, and joins them.
void runOnNewThreads(int threads, void (*work)(void*), void* context) {
  std::vector<std::thread> started;
  try {
    const auto others = static_cast<std::size_t>(std::max(threads - 1, 0));
    started.reserve(others);
    for (std::size_t t = 0; t < others; ++t) started.emplace_back(work, context);
  } catch (...) {
    // Fewer threads share the work.
  }
  work(context);
  for (std::thread& thread : started) thread.join();
}

}  // namespace

int availableProcessors() {
#ifdef __linux__
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
  return static_cast<int>(std::thread::hardware_concurrency());
}

void runSideBySide(int threads, void (*work)(void*), void* context) {
  // Only the owner of the ready threads sets the pointer to them or clears it.
  ReadyThreads::Pool* const pool = readyPool.load();
  if (pool != nullptr && pool->owner == std::this_thread::get_id())
    pool->run(threads, work, context);
  else
    runOnNewThreads(threads, work, context);
}

ReadyThreads::ReadyThreads(int threads) {
  if (threads < 2) return;
  try {
    auto pool = std::make_unique<Pool>();
    pool->owner = std::this_thread::get_id();
    const int others = threads - 2;  // besides the starter
    pool->started.reserve(static_cast<std::size_t>(others));
    // Claimed before any thread starts: while another thread's ready threads are in use,
    // none are started here.
    Pool* expected = nullptr;
    if (!readyPool.compare_exchange_strong(expected, pool.get())) return;
    Pool* const ready = pool.get();
    try {
      pool->starter = std::thread([ready, others] { ready->start(others); });
    } catch (...) {
      readyPool.store(nullptr);
      return;
    }
    pool_ = std::move(pool);
  } catch (...) {
    // No ready threads: the work starts its own.
  }
}

ReadyThreads::~ReadyThreads() {
  if (!pool_) return;
  readyPool.store(nullptr);  // these were the ones in use
  {
    const std::lock_guard lock(pool_->mutex);
    pool_->ending = true;
  }
  pool_->posted.notify_all();
  pool_->starter.join();
  for (std::thread& thread : pool_->started) thread.join();
}

}  // namespace vorn
