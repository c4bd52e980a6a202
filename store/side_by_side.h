// Work shared by several threads of this process, all of them joined before the work
// returns.
#pragma once

namespace vorn {

// The processors this process may run on.
int availableProcessors();

// Runs `work(context)` on up to `threads` threads, the calling one included, and joins
// them all before returning. `work` takes its jobs from a queue that all threads share,
// until none is left, and raises nothing. A thread that cannot be started leaves its
// share to the others; with none started, the calling thread does all the work.
void runSideBySide(int threads, void (*work)(void*), void* context);

// The same for a callable object.
template <class Work>
void runSideBySide(int threads, Work& work) {
  runSideBySide(threads, [](void* context) { (*static_cast<Work*>(context))(); }, &work);
}

}  // namespace vorn
