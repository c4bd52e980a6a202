#include "store/input_lines.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "store/input_source.h"

namespace vorn {
namespace {

constexpr std::size_t initialCapacity = std::size_t{1} << 16;

}  // namespace

LineReader::LineReader(std::istream& in, std::string* copy) : source_(in.rdbuf()), copy_(copy) {
  if (source_ == nullptr) broken_ = true;
}

bool LineReader::next(std::string_view& line) {
  for (;;) {
    const char* const data = buffer_.get();
    const void* const lf =
        scanned_ < end_ ? std::memchr(data + scanned_, '\n', end_ - scanned_) : nullptr;
    if (lf != nullptr) {
      const auto at = static_cast<std::size_t>(static_cast<const char*>(lf) - data);
      line = withoutCr(std::string_view(data + begin_, at - begin_));
      begin_ = scanned_ = at + 1;
      return true;
    }
    scanned_ = end_;
    if (broken_) {
      failed_ = true;
      line = {};
      return false;
    }
    if (ended_) {
      line = withoutCr(std::string_view(data + begin_, end_ - begin_));
      const bool any = begin_ < end_;
      begin_ = end_;
      return any;
    }
    fill();
  }
}

void LineReader::fill() {
  // The text of the current line moves to the front of the buffer.
  if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    scanned_ -= begin_;
    begin_ = 0;
  }
  if (end_ == capacity_) grow();
  if (broken_) return;
  try {
    const std::size_t ready = bytesReady(*source_);
    if (ready == 0) {
      ended_ = true;
      return;
    }
    const std::size_t wanted = std::min(ready, capacity_ - end_);
    const auto got = static_cast<std::size_t>(
        source_->sgetn(buffer_.get() + end_, static_cast<std::streamsize>(wanted)));
    // A copy that cannot grow breaks the reading off, as a buffer that cannot grow does.
    if (copy_ != nullptr) copy_->append(buffer_.get() + end_, got);
    end_ += got;
  } catch (...) {
    broken_ = true;
  }
}

void LineReader::grow() {
  const std::size_t capacity = capacity_ == 0 ? initialCapacity : capacity_ * 2;
  try {
    auto larger = std::make_unique_for_overwrite<char[]>(capacity);
    if (end_ > 0) std::memcpy(larger.get(), buffer_.get(), end_);
    buffer_ = std::move(larger);
    capacity_ = capacity;
  } catch (const std::bad_alloc&) {
    broken_ = true;
  }
}

void LineReader::requireReadToEnd(const std::string& fileName) const {
  if (failed_) failUnreadable(fileName);
}

}  // namespace vorn
