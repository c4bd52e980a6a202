#include "tools/vorn/function_titles.h"

#include <utility>
#include <vector>

#include "tools/vorn/data_block.h"
#include "tools/vorn/sheet_rows.h"
#include "tools/vorn/text_encoding.h"
#include "tools/vorn/text_file.h"

namespace vorn::tool {
namespace {

std::string prefixOf(int n) { return "* vorn titles of function " + std::to_string(n) + ": "; }

// A title as one quoted field on its line: control characters become spaces.
std::string quoted(std::string title) {
  for (char& c : title)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return quotedField(title);
}

// Reads `key "text"` at `at` of `line`, moving `at` past it and the ", " after it.
bool readTitle(const std::string& line, std::size_t& at, std::string& key, std::string& text) {
  const std::size_t space = line.find(" \"", at);
  if (space == std::string::npos) return false;
  key = line.substr(at, space - at);
  text.clear();
  for (std::size_t k = space + 2; k < line.size(); ++k) {
    if (line[k] != '"') {
      text += line[k];
    } else if (k + 1 < line.size() && line[k + 1] == '"') {
      text += '"';
      ++k;
    } else {
      at = k + 1;
      if (line.compare(at, 2, ", ") == 0) at += 2;
      return true;
    }
  }
  return false;
}

std::optional<FunctionTitles> titlesOfLine(const std::string& line, int n) {
  if (!isTitleLine(line, n)) return std::nullopt;
  FunctionTitles titles;
  std::size_t at = prefixOf(n).size();
  std::string key, text;
  while (at < line.size() && readTitle(line, at, key, text)) {
    if (key == "x") titles.x = text;
    if (key == "y") titles.y = text;
    if (key == "value") titles.value = text;
  }
  return titles;
}

}  // namespace

std::string titleLine(int n, const FunctionTitles& titles) {
  std::string line = prefixOf(n);
  const std::pair<const char*, const std::string*> entries[] = {
      {"x", &titles.x}, {"y", &titles.y}, {"value", &titles.value}};
  bool first = true;
  for (const auto& [key, title] : entries) {
    if (title->empty()) continue;
    line += std::string(first ? "" : ", ") + key + " " + quoted(*title);
    first = false;
  }
  return line;
}

bool isTitleLine(const std::string& line, int n) { return line.starts_with(prefixOf(n)); }

std::optional<FunctionTitles> titlesOf(const std::string& dataBytes, int n) {
  bool inBlock = false;
  for (const std::string& line : splitLines(utf8Text(dataBytes))) {
    if (opensBlock(line)) {
      inBlock = true;
    } else if (closesBlock(line)) {
      inBlock = false;
    } else if (!inBlock) {
      std::optional<FunctionTitles> titles = titlesOfLine(line, n);
      if (titles) return titles;
    }
  }
  return std::nullopt;
}

}  // namespace vorn::tool
