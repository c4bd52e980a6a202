// Length-prefixed texts, the form of the texts handed to the host: one byte holding the
// length (0..255), then that many characters, no terminator.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace vorn {

inline constexpr std::size_t maxShortText = 255;

// Writes `text`, cut to 255 characters, into `out` (at least 1 + its cut length bytes).
inline std::size_t putLengthPrefixed(std::string_view text, char* out) {
  const std::size_t length = text.size() < maxShortText ? text.size() : maxShortText;
  out[0] = static_cast<char>(static_cast<unsigned char>(length));
  std::memcpy(out + 1, text.data(), length);
  return 1 + length;
}

}  // namespace vorn
