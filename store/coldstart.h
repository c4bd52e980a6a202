// The coldstart: the banner, both input files, then every function's method chosen and
// prepared. Raises a FatalError for the first fatal problem.
#pragma once

#include <string>

#include "store/function_store.h"

namespace vorn {

// What the coldstart asks of the methods, which it does not know itself: the methods
// (methods/preparation.h) hand it this table.
struct MethodPreparations {
  // The method that the kind lines and the dimension choose for function n, or noMethod
  // for an unknown format.
  MethodIndex (*choose)(const FunctionStore& store, int n);
  // Prepares function n by `method` and checks what it prepared; raises a FatalError and
  // leaves the function unprepared when either fails. Writes no line, so that functions
  // can be prepared on any thread.
  void (*prepare)(FunctionStore& store, int n, MethodIndex method);
  // Whether the preparation of `method` takes far longer than the others'.
  bool (*preparesSlowly)(MethodIndex method);
};

// The most threads that prepare functions side by side, the calling one included.
inline constexpr int maxPreparingThreads = 16;

// Prepares every function with values, as a run in ascending order of function number
// does: the same tables, the same lines in the same order, the same first failure. The
// functions are prepared side by side on up to maxPreparingThreads threads (no more than
// the processors the process may use), all of them joined before this returns; without
// threads the calling thread prepares them all. Returns the lines it wrote, each followed
// by CR LF.
std::string prepareFunctions(FunctionStore& store, const MethodPreparations& methods);

// The full sequence, reading "$vornfun.par" from the current directory. Both files are
// read every time. When their bytes are those of the last coldstart of `store` that
// completed, the functions it prepared are kept, its lines are written again and nothing
// is chosen or prepared: the store and the output are what preparing anew gives. A
// coldstart that fails leaves no record, so the next one prepares in full.
void coldstart(FunctionStore& store, const MethodPreparations& methods);

}  // namespace vorn
