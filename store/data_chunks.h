// The data file's text read in chunks side by side: split at line ends into chunks of
// about one size, the lines of each chunk read on their own (store/data_lines.h) on
// several threads, and the chunks handed on in file order to the calling thread alone,
// each once it and every chunk before it are read. Only the calling thread hands on, and
// the reading threads write no line and change nothing but their own chunk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "store/data_lines.h"

namespace vorn {

struct DataChunking {
  std::size_t chunkBytes;  // a chunk ends at the first line end after this many bytes
  int threads;             // the most threads that read, the calling one included
};

// The lines of one chunk of the text, read.
struct ReadChunk {
  std::string_view text;
  std::vector<ReadLine> lines;  // one for each line, in order
  std::vector<double> values;   // one for each record line, in order
};

// What takes the read chunks, in file order, on the calling thread.
class ChunkSink {
 public:
  // May raise, which ends the reading.
  virtual void take(const ReadChunk& chunk) = 0;

 protected:
  ~ChunkSink() = default;
};

// Reads the lines of `text` (store/input_lines.h: takeLine) in chunks as `chunking` says,
// on no more threads than chunks, and hands each chunk to `sink`. What the sink raises,
// or memory exhausted in reading a chunk, ends the reading: no later chunk is handed on,
// and it is raised again once every thread is joined.
void readInChunks(std::string_view text, const std::uint8_t (&listed)[maxFunctions + 1],
                  const DataChunking& chunking, ChunkSink& sink);

}  // namespace vorn
