// An input file opened for reading.
#pragma once

#include <cstdio>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>

namespace vorn {

// `name` opened for reading in binary mode. Only a regular file opens: a name that does
// not exist or cannot be opened, a folder, a device (/dev/null, NUL) or a FIFO, and a
// name holding a NUL character end with "[VORN] File '<name>' not found.". Opening never
// waits: a FIFO without a writer is refused at once.
//
// An I/O error while reading makes the stream buffer raise, so that a reader can tell it
// from the end of the file (LineReader, store/input_lines.h).
class InputFileStream : public std::istream {
 public:
  explicit InputFileStream(const std::string& name);

 private:
  class Buffer : public std::streambuf {
   public:
    explicit Buffer(std::FILE* file) : file_(file) {}

   protected:
    int_type underflow() override;

   private:
    struct Close {
      void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Close> file_;
    char bytes_[1 << 14];
  };
  Buffer buffer_;
};

}  // namespace vorn
