// The readers of the two input files as they first read them: line by line through
// std::getline, each line copied into a std::string. The yardstick for the readers' faster
// reading, which must leave the same store and raise the same message line for every file.
#pragma once

#include <istream>
#include <string>

#include "store/function_store.h"

namespace vorn::reference {

// readParameters and readData (store/input_files.h), the same results for every input.
void lineByLineReadParameters(FunctionStore& store, std::istream& in);
void lineByLineReadData(FunctionStore& store, std::istream& in, const std::string& fileName);

}  // namespace vorn::reference
