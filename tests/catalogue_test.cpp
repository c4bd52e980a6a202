// The catalogue and the version handshake, through the loaded library.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tests/support/boundary.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

// Stands for an integer output that was left alone; no successful row of the table may expect this
// value.
constexpr std::int32_t untouchedInt = -12345;
// A writable array, because the query takes a char** and a string literal does not convert to
// char*. Its address is the marker, not its letters.
char untouchedText[] = "untouched";

struct CatalogueCase {
  std::int32_t funcIndex;
  std::int32_t itemIndex;
  std::int32_t result;
  std::int32_t intValue;
  const char* text;  // nullptr: strValue set to null; untouchedText: left as it was
};

// Function numbers of zero or below ask about the library: -3 answers like 0, and an unknown item
// there still succeeds, with -1 and the "Bad parameter(s)" text. For a real function an unknown
// item is refused. Argument items start at 1001, so PCSX with two arguments refuses 1003 and
// PCSXYS with three refuses 1004. The smallest integer is written as a difference because
// 2147483648 does not fit an int.
TEST(Catalogue, TableOfItems) {
  const CatalogueCase cases[] = {
      // library level
      {0, 0, 1, 1, "Bad parameter(s)"},
      {0, 2, 1, 5, "Vorn Extrinsic Functions Package Version 1.1"},
      {0, 7, 1, -1, "Bad parameter(s)"},
      {-3, 2, 1, 5, "Vorn Extrinsic Functions Package Version 1.1"},
      {0, -1, 1, -1, "Bad parameter(s)"},
      // names and descriptions
      {1, 1, 1, 0, "PCSX"},
      {1, 2, 1, 0, "Piecewise Cubic natural Spline - One dimension"},
      {2, 1, 1, 0, "PCSXYS"},
      {2, 2, 1, 0, "Piecewise Cubic natural Spline - Two dimensions scattered"},
      {3, 1, 1, 0, "PCSXYG"},
      {3, 2, 1, 0, "Piecewise Cubic natural Spline - Two dimensions gridded"},
      {4, 1, 1, 0, "PCHX"},
      {4, 2, 1, 0, "Piecewise Cubic Hermite spline - One dimension"},
      {5, 1, 1, 0, "PCHXYG"},
      {5, 2, 1, 0, "Piecewise Cubic Hermite spline - Two dimensions gridded"},
      // integer items 3..7
      {1, 3, 1, 0, nullptr}, {1, 4, 1, 1, nullptr}, {1, 5, 1, 0, nullptr},
      {1, 6, 1, 2, nullptr}, {1, 7, 1, 2, nullptr},
      {2, 6, 1, 3, nullptr}, {2, 7, 1, 3, nullptr},
      {3, 7, 1, 3, nullptr}, {4, 7, 1, 2, nullptr}, {5, 4, 1, 1, nullptr},
      {5, 7, 1, 3, nullptr},
      // arguments
      {1, 1001, 1, 1, "x"}, {1, 1002, 1, 0, "ifun"},
      {4, 1001, 1, 1, "x"}, {4, 1002, 1, 0, "ifun"},
      {2, 1001, 1, 1, "x"}, {2, 1002, 1, 1, "y"}, {2, 1003, 1, 0, "ifun"},
      {3, 1003, 1, 0, "ifun"}, {5, 1002, 1, 1, "y"}, {5, 1003, 1, 0, "ifun"},
      // refused: outputs untouched
      {1, 1003, 0, untouchedInt, untouchedText},
      {4, 1003, 0, untouchedInt, untouchedText},
      {2, 1004, 0, untouchedInt, untouchedText},
      {1, 0, 0, untouchedInt, untouchedText},
      {1, 8, 0, untouchedInt, untouchedText},
      {1, 1000, 0, untouchedInt, untouchedText},
      {1, 1011, 0, untouchedInt, untouchedText},
      {1, -1, 0, untouchedInt, untouchedText},
      {1, -2147483647 - 1, 0, untouchedInt, untouchedText},
      {1, 2147483647, 0, untouchedInt, untouchedText},
      {6, 1, 0, untouchedInt, untouchedText},
      {2147483647, 1, 0, untouchedInt, untouchedText},
  };
  for (const CatalogueCase& c : cases) {
    SCOPED_TRACE("funcIndex " + std::to_string(c.funcIndex) + " item " + std::to_string(c.itemIndex));
    // Both outputs are reset for each row, so a value left by the previous query cannot pass for
    // an answer.
    std::int32_t intValue = untouchedInt;
    char* text = untouchedText;
    EXPECT_EQ(library().querylibrary(c.funcIndex, c.itemIndex, &intValue, &text), c.result);
    EXPECT_EQ(intValue, c.intValue);
    if (c.text == nullptr) {
      EXPECT_EQ(text, nullptr);
    } else if (c.text == untouchedText) {
      // Compares addresses, which shows that the pointer was not replaced; the branch below
      // compares letters instead. That has to happen before the next query, since text answers
      // share one buffer.
      EXPECT_EQ(text, untouchedText);
    } else {
      ASSERT_NE(text, nullptr);
      EXPECT_STREQ(text, c.text);
    }
  }
}

// Pins the form of the notice rather than its wording: both outputs must be set, and the text must
// have 1 to 254 characters.
TEST(Catalogue, NoticeIsANonEmptyText) {
  std::int32_t intValue = 0;
  char* text = nullptr;
  EXPECT_EQ(library().querylibrary(0, 1, &intValue, &text), 1);
  EXPECT_EQ(intValue, 1);
  ASSERT_NE(text, nullptr);
  EXPECT_GT(std::strlen(text), 0u);
  EXPECT_LE(std::strlen(text), 254u);
}

// The second query overwrites what the first pointer shows, so a caller that needs a text for
// longer must copy it before asking for another.
TEST(Catalogue, TextQueriesShareOneBuffer) {
  std::int32_t intValue = 0;
  char* first = nullptr;
  char* second = nullptr;
  library().querylibrary(1, 1, &intValue, &first);
  library().querylibrary(2, 2, &intValue, &second);
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "Piecewise Cubic natural Spline - Two dimensions scattered");
}

// Acceptance returns 0 and writes nothing; the buffer is filled with a known letter beforehand so
// that a stray byte would show.
TEST(LibInit, CurrentClientIsAccepted) {
  char buffer[64];
  std::memset(buffer, 'z', sizeof buffer);
  EXPECT_EQ(library().libinit(0, 1, buffer), 0);
  EXPECT_EQ(library().libinit(0, 99, buffer), 0);
  for (char c : buffer) EXPECT_EQ(c, 'z');
}

}  // namespace
}  // namespace vorn::test

namespace vorn::test {
namespace {

// Writes a space and two digits per byte, so '#' becomes " 23"; the four-byte buffer holds these
// and the terminator. Iterating as unsigned char keeps bytes from 0x80 up from being sign-extended
// into longer numbers.
std::string hexOf(const std::string& text) {
  std::string hex;
  char byte[4];
  for (unsigned char c : text) {
    std::snprintf(byte, sizeof byte, " %02x", c);
    hex += byte;
  }
  return hex;
}

TEST(LibInit, OldClientGetsTheMessageInBufferAndOnStdout) {
  TempDir dir;
  const std::string message = "Client is too old for this Library.";
  ASSERT_EQ(message.size(), 35u);
  // The length byte is joined separately: in a single literal the escape would also swallow the C
  // of "Client", which is a hexadecimal digit.
  std::string expectedBuffer = std::string(1, '\x23') + message;  // length byte 35
  const ProcessResult run = runProcess(probePath(), {libraryPath(), "libinit", "0"}, dir.str());
  EXPECT_EQ(run.exitStatus, 0);
  // The line written by the library, then the probe's own report: result 1 and the 36
  // bytes of the length-prefixed text, the rest of the buffer untouched.
  EXPECT_EQ(run.out, message + "\r\nresult 1 bytes" + hexOf(expectedBuffer) +
                         " ee ee ee ee\n");
  const ProcessResult negative =
      runProcess(probePath(), {libraryPath(), "libinit", "-5"}, dir.str());
  // Only the library's own line is compared here: 35 characters plus CR and LF make 37.
  EXPECT_EQ(negative.out.substr(0, 37), message + "\r\n");
}

}  // namespace
}  // namespace vorn::test
