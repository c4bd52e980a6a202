// The command line of the tool: options and positional arguments of one command, the
// numbers inside them, and the two ways a command can refuse to go on.
#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::tool {

// Bad arguments: the tool prints the message and the command's usage line on standard
// error and exits with status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A command that cannot finish for a reason other than its arguments: the tool prints
// "vorn: " and the message on standard error and exits with `status`.
class ToolError : public std::runtime_error {
 public:
  ToolError(const std::string& message, int status)
      : std::runtime_error(message), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

// Ends the command with a ToolError of status 1: its input cannot be used, as `message` says.
[[noreturn]] inline void refuse(const std::string& message) { throw ToolError(message, 1); }

// An option a command accepts: "--mode" with a value, or a flag without one.
struct OptionDef {
  std::string_view name;
  bool takesValue;
};

// The arguments of one command, split into options (by `options`; "--help" is always
// accepted) and positional arguments, in order.
class Arguments {
 public:
  Arguments(const std::vector<std::string>& args, std::initializer_list<OptionDef> options);

  bool help() const { return help_; }
  const std::vector<std::string>& positional() const { return positional_; }
  // Refuses fewer than `least` or more than `most` positional arguments.
  void expectPositional(std::size_t least, std::size_t most) const;
  bool has(std::string_view option) const { return values_.count(std::string(option)) > 0; }
  std::optional<std::string> value(std::string_view option) const;

 private:
  std::vector<std::string> positional_;
  std::map<std::string, std::string> values_;
  bool help_ = false;
};

// A real number written in full (no trailing text, no locale-dependent separator);
// `what` names it in the message of the UsageError.
double parseReal(const std::string& text, std::string_view what);
// An integer from `least` to `most`.
int parseInt(const std::string& text, int least, int most, std::string_view what);

// `text` without spaces, tabs and CRs at either end.
std::string trimmed(const std::string& text);

// Whether `a` and `b` hold the same letters, whatever their case.
bool sameLetters(std::string_view a, std::string_view b);

// `path` made absolute against the current folder: a UsageError for an empty path (`what`
// names it), a ToolError with status 1 when the current folder cannot be found (it was
// deleted, for instance).
std::string absolutePath(const std::string& path, std::string_view what);

}  // namespace vorn::tool
