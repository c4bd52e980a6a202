#include "tests/support/failing_input.h"

#include <ios>
#include <new>

namespace vorn::test {

FailingInput::FailingInput(std::string text, ReadFailure how)
    : std::istream(nullptr), buffer_(std::move(text), how) {
  rdbuf(&buffer_);
}

FailingInput::Buffer::int_type FailingInput::Buffer::underflow() {
  if (served_ || text_.empty()) {
    if (failure_ == ReadFailure::outOfMemory) throw std::bad_alloc();
    throw std::ios_base::failure("read error");
  }
  served_ = true;
  setg(text_.data(), text_.data(), text_.data() + text_.size());
  return traits_type::to_int_type(text_.front());
}

}  // namespace vorn::test
