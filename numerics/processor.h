// What the processor this library runs on can do, for the engines that choose their
// instructions at run time.
#pragma once

namespace vorn {

// Whether the processor and the system run AVX2 instructions; asked once.
bool processorRunsAvx2();

}  // namespace vorn
