// The AMPL model and the Pyomo script of the pump example, as far as they can be checked
// without AMPL, Pyomo or a solver: every function they use is one that the AMPL library
// registers, every call passes its registered count of arguments, and each call's
// function number evaluates on the example's data, read by the AMPL library from the
// example's folder.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/ampl_host.h"
#include "tests/support/process.h"
#include "tests/support/tool_runs.h"

namespace vorn::test {
namespace {

const std::filesystem::path exampleFolder = example("pump");

// One call in the text: the function's name and its arguments as written.
struct WrittenCall {
  std::string function;
  std::vector<std::string> args;
};

// The calls of `callee` (written as `callee(`) in `text`, named `function`, each with its
// arguments split at the commas outside parentheses.
std::vector<WrittenCall> callsOf(const std::string& text, const std::string& callee,
                                 const std::string& function) {
  std::vector<WrittenCall> calls;
  const std::string opening = callee + "(";
  for (std::size_t at = text.find(opening); at != std::string::npos;
       at = text.find(opening, at + 1)) {
    const bool partOfName = at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) ||
                                       text[at - 1] == '_' || text[at - 1] == '.');
    if (partOfName) continue;
    WrittenCall call{function, {""}};
    int depth = 0;
    for (std::size_t k = at + opening.size(); k < text.size(); ++k) {
      const char c = text[k];
      if (c == ')' && depth == 0) break;
      if (c == '(') ++depth;
      if (c == ')') --depth;
      if (c == ',' && depth == 0)
        call.args.emplace_back();
      else if (c != ' ')
        call.args.back() += c;
    }
    calls.push_back(call);
  }
  return calls;
}

// The AMPL model's calls: of every function that a `function NAME;` line declares.
std::vector<WrittenCall> amplModelCalls(const std::string& text) {
  std::vector<WrittenCall> calls;
  const std::regex declaration("(^|\\n)function ([a-z_0-9]+);");
  for (std::sregex_iterator m(text.begin(), text.end(), declaration), end; m != end; ++m) {
    const std::string name = (*m)[2];
    for (const WrittenCall& call : callsOf(text, name, name)) calls.push_back(call);
  }
  return calls;
}

// The Pyomo script's calls: of every object `OBJECT = ExternalFunction(..., function="NAME")`.
std::vector<WrittenCall> pyomoScriptCalls(const std::string& text) {
  std::vector<WrittenCall> calls;
  const std::regex declaration(
      "([A-Za-z_.0-9]+) = ExternalFunction\\([^)]*function=\"([a-z_0-9]+)\"\\)");
  for (std::sregex_iterator m(text.begin(), text.end(), declaration), end; m != end; ++m)
    for (const WrittenCall& call : callsOf(text, (*m)[1], (*m)[2])) calls.push_back(call);
  return calls;
}

void expectCallsServed(const std::vector<WrittenCall>& calls) {
  ASSERT_FALSE(calls.empty());
  std::set<std::string> used;
  std::vector<std::string> probeArgs;
  for (const WrittenCall& call : calls) {
    SCOPED_TRACE(call.function);
    used.insert(call.function);
    const AmplFunction registered = amplFunction(call.function);
    ASSERT_NE(registered.function, nullptr) << "not registered by the library";
    ASSERT_EQ(static_cast<int>(call.args.size()), registered.nargs);
    // At the coordinates 0 (a knot of the pump's tables), for the call's function number.
    probeArgs.push_back(call.function);
    for (int k = 0; k + 1 < registered.nargs; ++k) probeArgs.push_back("0");
    probeArgs.push_back(call.args.back());
  }
  const ProcessResult run = runProcess(amplProbePath(), probeArgs, exampleFolder.string());
  EXPECT_EQ(run.exitStatus, 0);
  const std::vector<std::string> evaluated = lines(run.out);
  for (const std::string& line : evaluated)
    EXPECT_NE(line.find(" value "), std::string::npos) << line;
  EXPECT_EQ(evaluated.size(), calls.size());
}

TEST(AmplExamples, ThePumpModelCallsTheLibrarysFunctionsOnItsFolder) {
  expectCallsServed(amplModelCalls(readFile(exampleFolder / "pump.mod")));
}

TEST(AmplExamples, ThePumpScriptCallsTheLibrarysFunctionsOnItsFolder) {
  expectCallsServed(pyomoScriptCalls(readFile(exampleFolder / "pump.py")));
}

}  // namespace
}  // namespace vorn::test
