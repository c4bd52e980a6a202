// The readers of the two input files. Each raises a FatalError with its message line for
// the first problem it finds.
#pragma once

#include <istream>
#include <string>

#include "store/function_store.h"

namespace vorn {

inline constexpr const char* parameterFileName = "$vornfun.par";

// Reads "$vornfun.par" from the current directory: the data file name and the five kind
// lines.
void readParameterFile(FunctionStore& store);
void readParameters(FunctionStore& store, std::istream& in);

// Reads the data file named by store.dataFileName: the records of the listed functions.
void readDataFile(FunctionStore& store);
// `fileName` names the file in messages.
void readData(FunctionStore& store, std::istream& in, const std::string& fileName);

}  // namespace vorn
