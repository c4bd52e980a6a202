#include "store/input_source.h"

#include <algorithm>

#include "core/messages.h"
#include "core/printable.h"

namespace vorn {

std::size_t bytesReady(std::streambuf& source) {
  std::streamsize ready = source.in_avail();
  if (ready <= 0) {
    if (std::streambuf::traits_type::eq_int_type(source.sgetc(),
                                                 std::streambuf::traits_type::eof()))
      return 0;
    ready = std::max<std::streamsize>(source.in_avail(), 1);
  }
  return static_cast<std::size_t>(ready);
}

bool readAll(std::streambuf& source, std::string& bytes) {
  std::size_t read = bytes.size();  // the end of what the source handed over
  try {
    for (std::size_t ready; (ready = bytesReady(source)) > 0;) {
      if (bytes.capacity() - read < ready)
        bytes.reserve(std::max(read + ready, 2 * bytes.capacity()));
      bytes.resize(read + ready);
      read += static_cast<std::size_t>(
          source.sgetn(bytes.data() + read, static_cast<std::streamsize>(ready)));
      bytes.resize(read);
    }
    return true;
  } catch (...) {
    bytes.resize(read);  // a string never allocates to shrink
    return false;
  }
}

void failUnreadable(const std::string& fileName) {
  fatal("File '" + printable(fileName) + "' could not be read.");
}

}  // namespace vorn
