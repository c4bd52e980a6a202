#include "store/input_files.h"

#include "core/messages.h"

namespace vorn {

void readParameterFile(FunctionStore&) { fatal("[VORN] File '$vornfun.par' not found."); }
void readParameters(FunctionStore&, std::istream&) {}
void readDataFile(FunctionStore&) {}
void readData(FunctionStore&, std::istream&, const std::string&) {}

}  // namespace vorn
