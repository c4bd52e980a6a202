// The data file reader with its chunks and threads given, for the tests; readData and
// readDataFile (store/input_files.h) use defaultChunking().
#pragma once

#include <istream>
#include <string>

#include "store/data_chunks.h"
#include "store/function_store.h"

namespace vorn {

// The most threads that read the data file, the calling one included. In a fresh process
// each further thread costs more to start than it saves in reading beyond about eight.
inline constexpr int maxReadingThreads = 8;

// Chunks of 32 KiB on up to maxReadingThreads threads, no more than the processors the
// process may use: a file of one chunk is read on the calling thread alone.
DataChunking defaultChunking();

// readData (store/input_files.h), with the text read as `chunking` says. `in` is read to
// its end into `bytes` (or a string of its own) first; after a break, the complete lines
// read before it are read as the lines of the file before the break is reported.
void readData(FunctionStore& store, std::istream& in, const std::string& fileName,
              std::string* bytes, const DataChunking& chunking);

}  // namespace vorn
