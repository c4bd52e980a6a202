// A fingerprint of the two input files in the current folder, so that the tool can tell
// whether the files its child process loaded are still the files it is about to load.
#pragma once

#include <string>

namespace vorn::tool {

// Where the child writes the fingerprint: one line after everything the library wrote.
inline constexpr const char* digestLinePrefix = "vorn-input-digest ";

// A fingerprint of the bytes of "$vornfun.par" and of the data file it names (its size
// and an FNV-1a hash each); a file that cannot be read counts as missing.
std::string inputDigest();

}  // namespace vorn::tool
