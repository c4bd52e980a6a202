// Input text as a message line may quote it. A data file could otherwise end a message
// line early with a CR or LF, write a line of its own ("[VORN] ...") or steer a terminal
// with escape sequences.
#pragma once

#include <string>
#include <string_view>

namespace vorn {

// `bytes` with every control byte (below 0x20, and 0x7F) written as "\x" and two
// upper-case hex digits: a CR reads "\x0D", an escape "\x1B". Every other byte, those
// from 0x80 on included, stays as it is.
std::string printable(std::string_view bytes);

}  // namespace vorn
