#include "tools/vorn/arguments.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>

namespace vorn::tool {

Arguments::Arguments(const std::vector<std::string>& args,
                     std::initializer_list<OptionDef> options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      help_ = true;
      continue;
    }
    if (arg.size() < 2 || arg[0] != '-' || std::isdigit(static_cast<unsigned char>(arg[1])) ||
        arg[1] == '.') {
      positional_.push_back(arg);  // includes negative numbers such as -2.5
      continue;
    }
    const OptionDef* known = nullptr;
    for (const OptionDef& option : options)
      if (option.name == arg) known = &option;
    if (known == nullptr) throw UsageError("unknown option " + arg);
    if (values_.count(arg) > 0) throw UsageError("option " + arg + " given twice");
    if (!known->takesValue) {
      values_[arg] = "";
    } else if (i + 1 < args.size()) {
      values_[arg] = args[++i];
    } else {
      throw UsageError("option " + arg + " needs a value");
    }
  }
}

void Arguments::expectPositional(std::size_t least, std::size_t most) const {
  if (positional_.size() < least) throw UsageError("too few arguments");
  if (positional_.size() > most) throw UsageError("unexpected argument " + positional_[most]);
}

std::optional<std::string> Arguments::value(std::string_view option) const {
  const auto found = values_.find(std::string(option));
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

double parseReal(const std::string& text, std::string_view what) {
  double value = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (begin != end && *begin == '+') ++begin;  // from_chars takes no plus sign
  const auto result = std::from_chars(begin, end, value);
  if (text.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
    throw UsageError(std::string(what) + " must be a number, not '" + text + "'");
  return value;
}

int parseInt(const std::string& text, int least, int most, std::string_view what) {
  int value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() ||
      value < least || value > most)
    throw UsageError(std::string(what) + " must be an integer from " + std::to_string(least) +
                     " to " + std::to_string(most) + ", not '" + text + "'");
  return value;
}

std::string trimmed(const std::string& text) {
  const std::size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string absolutePath(const std::string& path, std::string_view what) {
  if (path.empty()) throw UsageError(std::string(what) + " must not be empty");
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error)
    throw ToolError("cannot find the current folder for " + path + ": " + error.message(), 1);
  return absolute.string();
}

}  // namespace vorn::tool
