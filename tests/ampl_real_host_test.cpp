// The AMPL library loaded by a real host that we did not write: Debian's gjh_asl_json,
// built on the AMPL Solver Library, reads a model in the .nl text form, loads the library
// named in AMPLFUNC and writes the objective's value, gradient and Lagrangian Hessian at
// the model's point as JSON, with 15 significant digits. Each model here is one call of
// one function; its JSON must show the GAMS export's numbers at the same point, to those
// digits. A coldstart that fails and a point out of reach reach the host as failed
// evaluations, and the library's lines go to standard error alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "methods/registry.h"
#include "tests/reference/loaded_data.h"
#include "tests/reference/reference_data.h"
#include "tests/support/ampl_host.h"
#include "tests/support/boundary.h"
#include "tests/support/standard_data.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tool_runs.h"
#include "tools/loader/child_process.h"
#include "tools/loader/export_call.h"

namespace vorn::test {
namespace {

using reference::Point;

constexpr const char* host = "/usr/bin/gjh_asl_json";

// A number as the .nl text and the host's JSON write it.
std::string exact(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}
std::string digits15(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", v);
  return text;
}

// The .nl text of a model whose objective is the call of `method`'s function, at x (and
// y) for function `ifun`, its variables free.
std::string callModel(Method method, double x, double y, double ifun) {
  const MethodDef& def = methodDef(method);
  const int vars = def.dims;
  std::ostringstream nl;
  nl << "g3 1 1 0\n"
     << " " << vars << " 0 1 0 0\n"  // variables, constraints, objectives, ranges, equations
     << " 0 1\n"                     // nonlinear constraints, objectives
     << " 0 0\n"                     // network constraints
     << " 0 " << vars << " 0\n"      // nonlinear variables in constraints, objectives, both
     << " 0 1 0 1\n"                 // linear network variables, functions, arith, flags
     << " 0 0 0 0 0\n"               // discrete variables
     << " 0 " << vars << "\n"        // nonzeros in the Jacobian, the gradients
     << " 0 0\n"                     // name lengths
     << " 0 0 0 0 0\n"               // common expressions
     << "F0 0 " << def.minArgs << " " << def.exportName << "\n"
     << "O0 0\n"
     << "f0 " << def.minArgs << "\n";
  for (int k = 0; k < vars; ++k) nl << "v" << k << "\n";
  nl << "n" << exact(ifun) << "\n"
     << "x" << vars << "\n"
     << "0 " << exact(x) << "\n";
  if (vars == 2) nl << "1 " << exact(y) << "\n";
  nl << "b\n";
  for (int k = 0; k < vars; ++k) nl << "3\n";
  nl << "k" << vars - 1 << "\n";
  for (int k = 1; k < vars; ++k) nl << "0\n";
  nl << "G0 " << vars << "\n";
  for (int k = 0; k < vars; ++k) nl << k << " 0\n";
  return nl.str();
}

// The objective's initial evaluation in the host's JSON: "value", "gradient.K" and
// "hessian.I_J", each as the host wrote it.
std::map<std::string, std::string> objectiveEvaluation(const std::string& json) {
  std::map<std::string, std::string> found;
  const std::size_t start = json.find("\"objective function\"");
  if (start == std::string::npos) return found;
  const std::string part = json.substr(start, json.find("\"constraints\"", start) - start);
  const std::regex entry("\"([a-z0-9_ ]+)\": *([-+.eE0-9a-zA-Z]+)");
  std::string group;
  std::istringstream lines(part);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("\"gradient\"") != std::string::npos) group = "gradient.";
    if (line.find("\"lagrangian hessian\"") != std::string::npos) group = "hessian.";
    std::smatch m;
    if (std::regex_search(line, m, entry)) found[(m[1] == "value" ? "" : group) + m[1].str()] = m[2];
  }
  return found;
}

struct HostRun {
  int exitStatus;
  std::string output;  // standard output, and standard error with `withStderr`
  std::string json;    // the JSON file, empty when none was written
};

// Runs the host on the model in a fresh folder, with the AMPL library in AMPLFUNC and
// the data in `dataFolder`.
HostRun runHost(const std::string& model, const std::string& dataFolder, bool withStderr) {
  const TempDir work;
  work.write("call.nl", model);
  setenv("AMPLFUNC", amplLibraryPath().c_str(), 1);
  setenv("VORN_DATA_DIR", dataFolder.c_str(), 1);
  const ChildResult child = runChild(host, {"call.nl"}, work.str(),
                                     withStderr ? ChildStderr::merge : ChildStderr::discard);
  unsetenv("AMPLFUNC");
  unsetenv("VORN_DATA_DIR");
  return {child.exitStatus, child.out, readFile(work.path() / "call.json")};  // "" when none
}

using AmplRealHost = StandardData;

TEST_F(AmplRealHost, EveryFunctionGivesTheGamsExportsNumbersToFifteenDigits) {
  for (const reference::StandardFunction& s : reference::standardFunctions()) {
    SCOPED_TRACE(std::string(methodDef(s.method).name) + " function " + std::to_string(s.number));
    const int dims = methodDef(s.method).dims;
    for (const Point& p : reference::randomPoints(store(), s.number, s.method, 5, 0.2,
                                                  static_cast<std::uint64_t>(57 + s.number))) {
      const ExportResult gams = callExport(library(), s.method, 2, p.x, p.y, s.number);
      ASSERT_EQ(gams.status, 0) << gams.message;
      const HostRun run =
          runHost(callModel(s.method, p.x, p.y, s.number), data_->folder().str(), false);
      ASSERT_EQ(run.exitStatus, 0) << run.output;
      // The library writes nothing to standard output, which may be the solver's.
      EXPECT_EQ(run.output.find("[VORN]"), std::string::npos) << run.output;
      const EvalResult r = gams.gathered(dims, 2);
      std::map<std::string, std::string> expected{{"value", digits15(r.value)},
                                                  {"gradient.0", digits15(r.grad[0])},
                                                  {"hessian.0_0", digits15(r.hess[0])}};
      if (dims == 2) {
        expected["gradient.1"] = digits15(r.grad[1]);
        expected["hessian.0_1"] = digits15(r.hess[1]);
        expected["hessian.1_0"] = digits15(r.hess[1]);
        expected["hessian.1_1"] = digits15(r.hess[3]);
      }
      EXPECT_EQ(objectiveEvaluation(run.json), expected);
    }
  }
}

// The host's words for an objective that it could not evaluate.
constexpr const char* failedEvaluation = "Problem evaluating objective";

TEST_F(AmplRealHost, APointOutOfReachIsAFailedEvaluation) {
  const ExportResult gams = callExport(library(), Method::PCSXYS, 2, 500, 500, 13);
  ASSERT_TRUE(gams.reported);
  const HostRun run = runHost(callModel(Method::PCSXYS, 500, 500, 13), data_->folder().str(), true);
  EXPECT_NE(run.exitStatus, 0);
  EXPECT_NE(run.output.find(failedEvaluation), std::string::npos) << run.output;
}

TEST(AmplRealHostColdstart, AFailedColdstartWritesItsLinesToStandardErrorAndFailsEveryEvaluation) {
  const TempDir empty;
  const std::string model = callModel(Method::PCSX, 0.5, 0, 1);
  const HostRun merged = runHost(model, empty.str(), true);
  EXPECT_NE(merged.exitStatus, 0);
  const std::string missing =
      "[VORN] File '" + (empty.path() / "$vornfun.par").string() + "' not found.\r\n";
  EXPECT_NE(merged.output.find("[VORN] Coldstarting Vorn Extrinsic Functions Package...\r\n" +
                               missing),
            std::string::npos)
      << merged.output;
  EXPECT_NE(merged.output.find(failedEvaluation), std::string::npos) << merged.output;
  const HostRun quiet = runHost(model, empty.str(), false);
  EXPECT_EQ(quiet.output.find("[VORN]"), std::string::npos) << quiet.output;
}

}  // namespace
}  // namespace vorn::test
