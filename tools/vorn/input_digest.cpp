/*
 * Reads the parameter file and, if it names one, the data file whole, and joins their digests with
 * a space into one line that can be compared as text.
 */
#include "tools/vorn/input_digest.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "methods/queries.h"

namespace vorn::tool {
namespace {

std::string fileDigest(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return "missing";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string text = bytes.str();
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    // Without the cast, bytes from 0x80 up could be sign-extended and would flip the upper bits of
    // the hash as well.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  char digest[48];
  std::snprintf(digest, sizeof digest, "%zu:%016llx", text.size(),
                static_cast<unsigned long long>(hash));
  return digest;
}

}  // namespace

std::string inputDigest() {
  const std::string digest = fileDigest(queries::parameterFileName);
  const std::optional<std::string> dataFileName = queries::dataFileNamed();
  return dataFileName ? digest + " " + fileDigest(*dataFileName) : digest;
}

}  // namespace vorn::tool
