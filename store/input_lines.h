// The lines of an input file: taken one by one from text in memory, or read through one
// buffer of their own, each line a view into the buffer, not a copy, the buffer growing
// only to hold the longest line.
#pragma once

#include <cstddef>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>

namespace vorn {

// A line without its end: one trailing CR is dropped.
inline std::string_view withoutCr(std::string_view line) {
  return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
}

// Takes the first line of `text` into `line`, without its end (LF, or CR LF), and drops
// it and its end from `text`; text after the last LF is a last line when it is not
// empty. False when `text` is empty.
inline bool takeLine(std::string_view& text, std::string_view& line) {
  if (text.empty()) return false;
  const std::size_t lf = text.find('\n');
  line = withoutCr(text.substr(0, lf));
  text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
  return true;
}

class LineReader {
 public:
  // Reads the bytes of `in`'s stream buffer; `in` itself is not used otherwise. With a
  // `copy`, every byte taken from the source is also appended to it, in order: the lines
  // given out and whatever was read ahead of them.
  explicit LineReader(std::istream& in, std::string* copy = nullptr);

  // The next line without its end (LF, or CR LF: one trailing CR is dropped); a last line
  // without LF counts. The view stays valid until the next call. False at the end, and
  // when reading broke off before a complete line (the text of that line is lost).
  bool next(std::string_view& line);

  // Ends with "[VORN] File '<fileName>' could not be read." (failUnreadable,
  // store/input_source.h) when a line was asked for after the reading broke off short of
  // the end: an I/O error, or memory exhausted while a line was held. A break after the
  // last line asked for goes unseen.
  void requireReadToEnd(const std::string& fileName) const;

 private:
  // Adds what the source has ready to the buffer, growing it when it is full; sets ended_
  // or broken_ instead when nothing more comes.
  void fill();
  void grow();

  std::streambuf* source_;
  std::string* copy_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t begin_ = 0;    // the first byte not yet given out as part of a line
  std::size_t scanned_ = 0;  // bytes before this one hold no LF after begin_
  std::size_t end_ = 0;      // the end of the bytes read
  bool ended_ = false;       // the source reported its end
  bool broken_ = false;      // the source raised, or the buffer could not grow
  bool failed_ = false;      // a line was asked for that the break cut off
};

}  // namespace vorn
