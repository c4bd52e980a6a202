#include "store/input_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ios>
#include <limits>
#include <new>

#include "core/messages.h"
#include "core/printable.h"

#ifdef _WIN32
#include <sys/stat.h>
#include <sys/types.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vorn {
namespace {

// Opening a stream failed with `error`. The stream's own record could not be allocated:
// that is memory exhausted, not a file that is missing.
std::FILE* failedOpen(int error) {
  if (error == ENOMEM) throw std::bad_alloc();
  return nullptr;
}

// The file `name` opened for reading when it is a regular file, else null; `size` is set
// to its size. The type is checked on the opened handle, so that the name cannot be
// swapped for something else between the check and the open.
std::FILE* openRegularFile(const std::string& name, std::uint64_t& size) {
  if (name.find('\0') != std::string::npos) return nullptr;  // the system would cut the name
#ifdef _WIN32
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) return failedOpen(errno);
  struct _stat64 info;
  if (_fstat64(_fileno(file), &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) {
    std::fclose(file);
    return nullptr;
  }
  size = static_cast<std::uint64_t>(info.st_size);
  return file;
#else
  // Without O_NONBLOCK, opening a FIFO would wait for a writer.
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
    ::close(fd);
    return nullptr;
  }
  size = static_cast<std::uint64_t>(info.st_size);
  std::FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) {
    const int error = errno;
    ::close(fd);
    return failedOpen(error);
  }
  return file;
#endif
}

InputFileStream::Opened openOrFail(const std::string& name) {
  std::uint64_t size = 0;
  std::FILE* file = openRegularFile(name, size);
  if (file == nullptr) fatal("File '" + printable(name) + "' not found.");
  // No buffer of the C library's: reads go straight into the stream buffer or the reader.
  std::setvbuf(file, nullptr, _IONBF, 0);
  return {file, size};
}

}  // namespace

InputFileStream::InputFileStream(const std::string& name)
    : std::istream(nullptr), buffer_(openOrFail(name)) {
  rdbuf(&buffer_);
}

InputFileStream::Buffer::int_type InputFileStream::Buffer::underflow() {
  const std::size_t count = std::fread(bytes_, 1, sizeof bytes_, file_.get());
  if (count == 0) {
    if (std::ferror(file_.get())) throw std::ios_base::failure("read error");
    return traits_type::eof();
  }
  unread_ -= std::min<std::uint64_t>(unread_, count);
  setg(bytes_, bytes_, bytes_ + count);
  return traits_type::to_int_type(bytes_[0]);
}

std::streamsize InputFileStream::Buffer::showmanyc() {
  // Nothing once the file has shown an end or an error: underflow tells which.
  if (std::feof(file_.get()) || std::ferror(file_.get())) return 0;
  return static_cast<std::streamsize>(
      std::min<std::uint64_t>(unread_, std::numeric_limits<std::streamsize>::max()));
}

std::streamsize InputFileStream::Buffer::xsgetn(char* into, std::streamsize count) {
  // What underflow has buffered comes first, the rest straight from the file. A read that
  // fails part way hands over what it got; the next underflow raises.
  const std::streamsize buffered = std::min<std::streamsize>(count, egptr() - gptr());
  if (buffered > 0) std::memcpy(into, gptr(), static_cast<std::size_t>(buffered));
  gbump(static_cast<int>(buffered));
  const std::size_t got =
      std::fread(into + buffered, 1, static_cast<std::size_t>(count - buffered), file_.get());
  unread_ -= std::min<std::uint64_t>(unread_, got);
  return buffered + static_cast<std::streamsize>(got);
}

}  // namespace vorn
