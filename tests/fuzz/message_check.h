// What every refusal of the fuzzed readers must hold: its message is one line that no
// byte of the input can break or steer, so it holds no control character.
#pragma once

#include <algorithm>
#include <string_view>

inline bool isCleanLine(std::string_view line) {
  return std::none_of(line.begin(), line.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}
