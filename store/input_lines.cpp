#include "store/input_lines.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/messages.h"
#include "core/printable.h"

namespace vorn {
namespace {

constexpr std::size_t initialCapacity = std::size_t{1} << 16;

// A line without its end: one trailing CR is dropped.
std::string_view withoutCr(std::string_view line) {
  return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
}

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
  // Reading goes through the stream buffer as std::getline's does: exactly what the
  // source has ready is taken, and a source that raises is a read that broke off, not an
  // end, whatever it raised. Asking for more than is ready could lose bytes already
  // copied when the source raises part way.
  try {
    if (std::streambuf::traits_type::eq_int_type(source_->sgetc(),
                                                 std::streambuf::traits_type::eof())) {
      ended_ = true;
      return;
    }
    const std::streamsize ready = std::max<std::streamsize>(source_->in_avail(), 1);
    const auto wanted = std::min(static_cast<std::size_t>(ready), capacity_ - end_);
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
  if (failed_) fatal("File '" + printable(fileName) + "' could not be read.");
}

}  // namespace vorn
