// An input file opened for reading.
#pragma once

#include <cstdint>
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
// from the end of the file (store/input_source.h). The buffer announces the rest of the
// file, by its size at the open, as ready, and a read of many bytes goes straight from
// the file to the reader's memory: a reader can take the whole file in one read, into
// memory of the file's size.
class InputFileStream : public std::istream {
 public:
  explicit InputFileStream(const std::string& name);

  // The file opened, and its size then.
  struct Opened {
    std::FILE* file;
    std::uint64_t size;
  };

 private:
  class Buffer : public std::streambuf {
   public:
    explicit Buffer(Opened opened) : file_(opened.file), unread_(opened.size) {}

   protected:
    int_type underflow() override;
    std::streamsize showmanyc() override;
    std::streamsize xsgetn(char* into, std::streamsize count) override;

   private:
    struct Close {
      void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Close> file_;
    std::uint64_t unread_;  // the bytes of the file's size at the open not read yet
    char bytes_[1 << 14];
  };
  Buffer buffer_;
};

}  // namespace vorn
