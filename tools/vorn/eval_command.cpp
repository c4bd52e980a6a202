// vorn eval 'PCHX(75, 2)' or vorn eval PCHX 75 2: evaluations through the exports written
// as the model writes them, or one per line of a points file, with the value and the
// derivatives that the derivative level asks for.
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tools/loader/data_file_writer.h"
#include "tools/loader/export_call.h"
#include "tools/vorn/commands.h"
#include "tools/vorn/data_folder.h"
#include "tools/vorn/method_names.h"
#include "tools/vorn/model_call.h"
#include "tools/vorn/sheet_rows.h"
#include "tools/vorn/text_file.h"

namespace vorn::tool {
namespace {

struct Point {
  double x = 0;
  double y = 0;
};

using Outputs = std::vector<std::pair<const char*, double>>;

// What the export wrote at derivative level `mode`, named as the tool prints it.
Outputs outputsOf(const ExportResult& r, int dims, int mode) {
  const EvalResult e = r.gathered(dims, mode);
  Outputs out{{"value", e.value}};
  if (dims == 1) {
    if (mode > 0) out.push_back({"dx", e.grad[0]});
    if (mode > 1) out.push_back({"dxx", e.hess[0]});
  } else {
    if (mode > 0) out.insert(out.end(), {{"dx", e.grad[0]}, {"dy", e.grad[1]}});
    if (mode > 1)
      out.insert(out.end(), {{"dxx", e.hess[0]}, {"dxy", e.hess[1]}, {"dyx", e.hess[2]},
                             {"dyy", e.hess[3]}});
  }
  return out;
}

std::string errorText(const ExportResult& r) {
  return "error " + std::to_string(r.code) + ": " + r.message;
}

// The whole file, or a UsageError when it cannot be read to its end (a folder, a read
// error): a points file read in part would print a partial table as a success.
std::string readPointsFile(const std::string& file) {
  std::string text;
  const FileRead read = readFileBytes(file, text);
  if (read == FileRead::folder) throw UsageError("the points file " + file + " is a folder");
  if (read != FileRead::done) throw UsageError("cannot read the points file " + file);
  return text;
}

// One point a line, "x" or "x,y", read as a spreadsheet's table is (sheet_rows.h); lines
// starting with '#' are skipped, and so is a first line without numbers (a header).
std::vector<Point> readPoints(const std::string& file, int dims) {
  std::vector<SheetRow> rows = sheetRows(readPointsFile(file), "#");
  if (!rows.empty() && noNumbers(rows.front())) rows.erase(rows.begin());
  std::vector<Point> points;
  for (const SheetRow& row : rows) {
    const std::string where = file + " line " + std::to_string(row.line);
    if (row.fields.size() != static_cast<std::size_t>(dims))
      throw UsageError(where + ": expected " + (dims == 1 ? "\"x\"" : "\"x,y\""));
    double coordinates[2] = {0, 0};
    for (int k = 0; k < dims; ++k) {
      const std::string& text = row.fields[static_cast<std::size_t>(k)];
      const FieldProblem problem = sheetNumber(text, coordinates[k]);
      const std::string name = where + ": " + "xy"[k];
      if (problem == FieldProblem::notNumber)
        throw UsageError(name + " must be a number, not '" + text + "'");
      if (problem == FieldProblem::empty) throw UsageError(name + " is empty");
      if (problem != FieldProblem::none) throw UsageError(name + " " + problemText(problem, text));
    }
    points.push_back({coordinates[0], coordinates[1]});
  }
  return points;
}

int evaluateCall(const LoadedLibrary& library, const ModelCall& call, int mode) {
  const ExportResult r = callExport(library, call.method, mode, call.x, call.y, call.ifun);
  if (r.reported) {
    std::printf("%s\n", errorText(r).c_str());
    return 1;
  }
  for (const auto& [name, value] : outputsOf(r, methodDef(call.method).dims, mode))
    std::printf("%-6s %s\n", name, exactNumber(value).c_str());
  return 0;
}

// Each call in turn; with more than one, each one's output under the call as written.
int evaluateCalls(const LoadedLibrary& library, const std::vector<ModelCall>& calls, int mode) {
  int status = 0;
  for (const ModelCall& call : calls) {
    if (calls.size() > 1) std::printf("%s\n", call.text.c_str());
    status = std::max(status, evaluateCall(library, call, mode));
  }
  return status;
}

int evaluateCsv(const LoadedLibrary& library, Method method, int mode, double ifun,
                const std::vector<Point>& points) {
  const int dims = methodDef(method).dims;
  std::string header = dims == 1 ? "x" : "x,y";
  for (const auto& column : outputsOf(ExportResult{}, dims, mode))
    header += std::string(",") + column.first;
  std::printf("%s,error\n", header.c_str());
  int status = 0;
  for (const Point& p : points) {
    const ExportResult r = callExport(library, method, mode, p.x, p.y, ifun);
    std::string row = exactNumber(p.x) + (dims == 2 ? "," + exactNumber(p.y) : "");
    for (const auto& column : outputsOf(r, dims, mode))
      row += "," + (r.reported ? std::string() : exactNumber(column.second));
    row += "," + (r.reported ? quotedField(errorText(r)) : std::string());
    std::printf("%s\n", row.c_str());
    if (r.reported) status = 1;
  }
  return status;
}

bool writtenAsCalls(const std::vector<std::string>& positional) {
  for (const std::string& word : positional)
    if (word.find('(') != std::string::npos) return true;
  return false;
}

std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

int run(Session& session, const std::vector<std::string>& args) {
  const Arguments arguments(args, {{"--mode", true}, {"--points", true}, {"--dir", true}});
  const std::vector<std::string>& positional = arguments.positional();
  if (positional.empty()) throw UsageError("too few arguments");
  const int mode = parseInt(arguments.value("--mode").value_or("2"), 0, 2, "--mode");
  const bool fromFile = arguments.has("--points");
  std::vector<ModelCall> calls;
  std::vector<Point> points;
  Method method = Method::none;
  double ifun = 0;
  if (fromFile) {
    arguments.expectPositional(2, 2);
    method = methodOrRefusal(positional[0]);
    ifun = parseReal(positional[1], "IFUN");
    points = readPoints(*arguments.value("--points"), methodDef(method).dims);
  } else if (writtenAsCalls(positional)) {
    calls = parseModelCalls(joined(positional));
  } else {
    calls.push_back(positionalCall(positional));
  }

  const DataFolder data(session, arguments.value("--dir").value_or("."));
  if (!data.loaded()) {
    data.printLibraryOutput();
    throw ToolError(data.failure(), 1);
  }
  const LoadedLibrary& library = session.library();
  return fromFile ? evaluateCsv(library, method, mode, ifun, points)
                  : evaluateCalls(library, calls, mode);
}

std::string help() {
  return "Creates an instance on the files in DIR (default: the current folder) and calls the\n"
         "exports as the model does: CALL is written as in the model, 'PCHX(75, 2)' or\n"
         "'pchxyg(250, 1450, 2)' (quote it for the shell; several calls may follow each other,\n"
         "names in any case), or positionally as NAME X [Y] IFUN in the same order. NAME is\n" +
         methodNameList() +
         "; IFUN is the function number, last as in the\n"
         "model. Prints what the export returned at the derivative level --mode (default 2):\n"
         "value; dx (and dy); dxx (and dxy, dyx, dyy, the Hessian row by row), under a line\n"
         "with the call when there are several. A call the export refuses prints\n"
         "\"error CODE: MESSAGE\" with the code and text the error callback received.\n"
         "\n"
         "--points FILE evaluates NAME for IFUN at one point per line of FILE (\"x\" or \"x,y\";\n"
         "empty lines and lines starting with # are skipped) and prints CSV with a header line;\n"
         "a refused call leaves the numbers of its row empty and fills the error column.\n"
         "\n"
         "Exit status: 0 when every call succeeded, 1 when a call was refused or the data did\n"
         "not load, 2 for bad arguments. A " +
         methodNameList([](const MethodDef& def) { return def.refusesPoints; }) +
         " point out of reach of every node is such a\n"
         "refused call.\n";
}

}  // namespace

const Command evalCommand{
    "eval", "eval CALL... | NAME X [Y] IFUN | NAME IFUN --points FILE [--mode 0|1|2] [--dir DIR]",
    &help, false, &run};

}  // namespace vorn::tool
