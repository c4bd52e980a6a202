// A stress host: loads the library the way the modelling system does (by its file name,
// from this program's folder), reads the catalogue, creates an instance on the data in a
// folder and evaluates every catalogue function at every derivative level many thousand
// times, with calls the library refuses through the error callback in between.
//
//   vorn_stress_host DATA_DIR RESULTS_FILE [ROUNDS]
//
// RESULTS_FILE receives the catalogue and, for every function and point, the value,
// gradient and Hessian as %.17g numbers, or the refusal; the Linux and the Windows builds
// must write the same bytes. A call that disagrees with the first call at the same point
// and level, a wrong refusal, or a broken stack (a calling convention mismatch corrupts
// it within a few calls) ends the program with a non-zero status.
//
// The instance is created and evaluated under a locale whose decimal separator is a
// comma, as on a German Windows: the library must still read the data file's reals with
// their decimal point. Standard output stays in its text mode, as a host's does.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/loader/library.h"

namespace {

// The data set in tests/windows/stress-data: function k is prepared for catalogue entry
// k (1 PCSX, 2 PCSXYS, 3 PCSXYG, 4 PCHX, 5 PCHXYG along both axes), and function 6 is the
// PCHXYG prepared along one axis.
struct Subject {
  int funcIndex;
  double ifun;
  double xFrom, xTo, yFrom, yTo;  // the points: 9 x 7 over this box (9 in one dimension)
};
constexpr Subject subjects[] = {
    {1, 1, -0.5, 7.5, 0, 0},   {2, 2, 0.5, 3.5, 0.5, 2.5}, {3, 3, -0.5, 5.5, -1.5, 3.5},
    {4, 4, 0.5, 8.5, 0, 0},    {5, 5, -0.5, 4.5, -0.5, 7.5}, {5, 6, -0.5, 4.5, -0.5, 7.5},
};

struct Output {
  std::int32_t result = 0;
  double value = 0, grad[3] = {}, hess[9] = {};
  // Bit for bit, so that NaNs compare too.
  bool operator==(const Output& other) const {
    return result == other.result && std::memcmp(&value, &other.value, sizeof value) == 0 &&
           std::memcmp(grad, other.grad, sizeof grad) == 0 &&
           std::memcmp(hess, other.hess, sizeof hess) == 0;
  }
};

struct Callback {
  int calls = 0;
  std::int32_t lastCode = 0;
  std::string lastMessage;

  static std::int32_t VORN_CALL record(std::int32_t one, std::int32_t code, const char* message,
                                       void* context) {
    auto* self = static_cast<Callback*>(context);
    ++self->calls;
    self->lastCode = one == 1 ? code : -1;
    self->lastMessage.assign(message + 1, static_cast<unsigned char>(message[0]));
    return 3;
  }
};

struct Call {
  vorn::InterpolationFn fn;
  int mode;
  int nargs;
  double args[3];
};

Output evaluate(const Call& call, Callback& callback) {
  Output out;
  out.result = call.fn(nullptr, call.mode, call.nargs, call.args, &out.value, out.grad,
                       out.hess, &Callback::record, &callback);
  return out;
}

bool twoDimensional(int funcIndex) { return funcIndex == 2 || funcIndex == 3 || funcIndex == 5; }

std::vector<Call> callsFor(const vorn::LoadedLibrary& library, const Subject& s) {
  std::vector<Call> calls;
  const bool twoDim = twoDimensional(s.funcIndex);
  const int nx = 9;
  const int ny = twoDim ? 7 : 1;
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j) {
      const double x = s.xFrom + (s.xTo - s.xFrom) * i / (nx - 1);
      const double y = twoDim ? s.yFrom + (s.yTo - s.yFrom) * j / (ny - 1) : 0.0;
      for (int mode = 0; mode <= 2; ++mode) {
        Call call{library.entry(s.funcIndex), mode, twoDim ? 3 : 2, {x, y, s.ifun}};
        if (!twoDim) call.args[1] = s.ifun;
        calls.push_back(call);
      }
    }
  return calls;
}

void writeCatalogue(const vorn::LoadedLibrary& library, std::FILE* out) {
  std::int32_t count = 0;
  char* text = nullptr;
  library.querylibrary(0, 2, &count, &text);
  std::fprintf(out, "library %d %s\n", count, text);
  for (int f = 1; f <= count; ++f) {
    std::int32_t value = 0;
    library.querylibrary(f, 1, &value, &text);
    std::fprintf(out, "function %d %s", f, text);
    library.querylibrary(f, 7, &value, &text);
    const int arguments = value;
    for (int a = 1; a <= arguments; ++a) {
      library.querylibrary(f, 1000 + a, &value, &text);
      std::fprintf(out, " %s:%d", text, value);
    }
    std::fprintf(out, "\n");
  }
}

// The first answer at one point and level, with the refusal if there was one.
struct Answer {
  std::string name;  // the catalogue name
  const Subject* subject;
  Call call;
  Output output;
  std::int32_t code;
  std::string message;
};

void writeAnswer(std::FILE* out, const Answer& a) {
  std::fprintf(out, "%s %g %d %.17g %.17g :", a.name.c_str(), a.subject->ifun, a.call.mode,
               a.call.args[0], twoDimensional(a.subject->funcIndex) ? a.call.args[1] : 0.0);
  const Output& o = a.output;
  if (o.result != 0) {
    std::fprintf(out, " refused %d %d %s\n", o.result, a.code, a.message.c_str());
    return;
  }
  std::fprintf(out, " %.17g", o.value);
  for (const double g : o.grad) std::fprintf(out, " %.17g", g);
  for (const double h : o.hess) std::fprintf(out, " %.17g", h);
  std::fprintf(out, "\n");
}

// Switches to a locale with a decimal comma; its name, or nullptr when there is none.
const char* useCommaLocale() {
#ifdef _WIN32
  const char* names[] = {"German_Germany.1252"};
#else
  const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE"};
#endif
  for (const char* name : names)
    if (std::setlocale(LC_ALL, name) != nullptr &&
        std::strcmp(std::localeconv()->decimal_point, ",") == 0)
      return name;
  std::setlocale(LC_ALL, "C");
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: vorn_stress_host DATA_DIR RESULTS_FILE [ROUNDS]\n");
    return 2;
  }
  const std::string resultsFile = std::filesystem::absolute(argv[2]).string();
  const long rounds = argc == 4 ? std::strtol(argv[3], nullptr, 10) : 2000;

  vorn::LoadedLibrary library(vorn::executableFolder() + vorn::libraryFileName());
  if (!library.ok()) {
    std::fprintf(stderr, "vorn_stress_host: %s\n", library.error().c_str());
    return 2;
  }
  std::FILE* out = std::fopen(resultsFile.c_str(), "wb");
  if (out == nullptr) {
    std::fprintf(stderr, "vorn_stress_host: cannot write %s\n", resultsFile.c_str());
    return 2;
  }
  writeCatalogue(library, out);
  char handshake[64] = {};
  if (library.libinit(0, 1, handshake) != 0) {
    std::fprintf(stderr, "vorn_stress_host: libinit refused client version 1\n");
    return 1;
  }

  std::error_code error;
  std::filesystem::current_path(argv[1], error);
  if (error) {
    std::fprintf(stderr, "vorn_stress_host: cannot enter %s\n", argv[1]);
    return 2;
  }
  const char* locale = useCommaLocale();
#ifdef _WIN32
  if (locale == nullptr) {
    std::fprintf(stderr, "vorn_stress_host: no locale with a decimal comma\n");
    return 1;
  }
#endif
  void* instance = nullptr;
  library.xcreate(&instance);
  if (instance == nullptr) {
    std::fprintf(stderr, "vorn_stress_host: xcreate gave no instance\n");
    return 1;
  }

  // The first call at every point and level gives the expected answer of every repeat.
  std::vector<Answer> answers;
  Callback callback;
  for (const Subject& s : subjects) {
    std::int32_t unused = 0;
    char* name = nullptr;
    library.querylibrary(s.funcIndex, 1, &unused, &name);
    const std::string functionName = name;
    for (const Call& call : callsFor(library, s)) {
      const Output o = evaluate(call, callback);
      answers.push_back({functionName, &s, call, o, callback.lastCode, callback.lastMessage});
    }
  }

  // A call the library refuses, so that every round goes through the error callback: a
  // function number that does not exist.
  const Call refused{library.entry(1), 2, 2, {1.0, 64.0, 0.0}};
  const std::string refusal = "PCSX(:,64) does not exist";

  long mismatches = 0;
  long evaluations = 0;
  for (long round = 0; round < rounds; ++round) {
    for (const Answer& a : answers) {
      if (!(evaluate(a.call, callback) == a.output)) ++mismatches;
      ++evaluations;
    }
    callback.calls = 0;
    const Output o = evaluate(refused, callback);
    if (o.result != 3 || callback.calls != 1 || callback.lastCode != 1 ||
        callback.lastMessage != refusal)
      ++mismatches;
    ++evaluations;
  }
  library.xfree(&instance);

  // The results in the C locale, so that both builds write the same bytes.
  std::setlocale(LC_ALL, "C");
  for (const Answer& a : answers) writeAnswer(out, a);
  std::fclose(out);
  std::printf("stress: %ld calls in %ld rounds under the locale %s, %ld mismatches\n",
              evaluations, rounds, locale != nullptr ? locale : "C (none with a decimal comma)",
              mismatches);
  return mismatches == 0 && instance == nullptr ? 0 : 1;
}
