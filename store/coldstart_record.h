// What a completed coldstart read and wrote, kept with its store: a later coldstart that
// reads the same bytes takes the prepared functions as they are and writes the same lines.
#pragma once

#include <string>

namespace vorn {

struct ColdstartRecord {
  // Every byte the readers took from "$vornfun.par" and from the data file it named.
  std::string parameterBytes;
  std::string dataBytes;
  // The lines the preparation wrote after the banner, each followed by CR LF.
  std::string lines;

  // Byte for byte the same input: the same data file name, kind lines and records.
  bool sameInput(const ColdstartRecord& other) const {
    return parameterBytes == other.parameterBytes && dataBytes == other.dataBytes;
  }
};

}  // namespace vorn
