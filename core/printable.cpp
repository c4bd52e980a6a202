#include "core/printable.h"

namespace vorn {
namespace {

bool isControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

}  // namespace

std::string printable(std::string_view bytes) {
  constexpr char hexDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (!isControl(byte)) {
      text += c;
      continue;
    }
    text += "\\x";
    text += hexDigits[byte >> 4];
    text += hexDigits[byte & 0xF];
  }
  return text;
}

}  // namespace vorn
