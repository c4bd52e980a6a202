// An in-memory file whose reading breaks after its text, as a file with an I/O error or a
// process out of memory does: the stream's buffer raises instead of reporting the end.
#pragma once

#include <istream>
#include <streambuf>
#include <string>

namespace vorn::test {

enum class ReadFailure { ioError, outOfMemory };

class FailingInput : public std::istream {
 public:
  FailingInput(std::string text, ReadFailure how);

 private:
  class Buffer : public std::streambuf {
   public:
    Buffer(std::string text, ReadFailure how) : text_(std::move(text)), failure_(how) {}

   protected:
    int_type underflow() override;

   private:
    std::string text_;
    ReadFailure failure_;
    bool served_ = false;
  };
  Buffer buffer_;
};

}  // namespace vorn::test
