// Work shared by several threads of this process, all of them done with it before the work
// returns.
#pragma once

#include <memory>

namespace vorn {

// The processors this process may run on.
int availableProcessors();

// Runs `work(context)` on up to `threads` threads, the calling one included, and returns
// when all of them are done with it. `work` takes its jobs from a queue that all threads
// share, until none is left, and raises nothing. A thread that cannot be started leaves
// its share to the others; with none started, the calling thread does all the work.
// Inside the lifetime of a ReadyThreads of the calling thread, its threads do the work
// (those of them that are running by then); otherwise threads are started for it.
void runSideBySide(int threads, void (*work)(void*), void* context);

// The same for a callable object.
template <class Work>
void runSideBySide(int threads, Work& work) {
  runSideBySide(threads, [](void* context) { (*static_cast<Work*>(context))(); }, &work);
}

// Threads kept ready for the work of the thread that creates this, from its creation to
// its end, so that starting them (a fraction of a millisecond each in a fresh process)
// overlaps what that thread does meanwhile: one thread is started here, and it starts
// the others. The work of other threads is not given to them. One at a time per process.
class ReadyThreads {
 public:
  // Up to `threads` - 1 threads besides the creating one.
  explicit ReadyThreads(int threads);
  ~ReadyThreads();
  ReadyThreads(const ReadyThreads&) = delete;
  ReadyThreads& operator=(const ReadyThreads&) = delete;

  struct Pool;

 private:
  std::unique_ptr<Pool> pool_;
};

}  // namespace vorn
