// A minimal host for the process-level tests: it loads the library by file name, creates
// an instance in the current folder (which runs the coldstart and may end the process),
// optionally evaluates, and exits 0. Everything the library writes reaches standard
// output untouched, so a test can compare the exact bytes and the exit status.
//
//   vorn_probe LIBRARY                          create an instance, free it
//   vorn_probe LIBRARY create-twice             create two instances, free both
//   vorn_probe LIBRARY libinit VERSION          call libinit only; print its result and
//                                               the 40 bytes of its buffer in hex
//   vorn_probe LIBRARY EXPORT IFUN X [Y] ...    then evaluate (mode 2) at each point and
//                                               print "value" lines or "error CODE TEXT"
//   vorn_probe LIBRARY again FROM TO [EXPORT IFUN X [Y] ...]
//                                               create, evaluate and free; print "again";
//                                               copy the file FROM over TO (none when FROM
//                                               is "-"); create, evaluate and free again
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "tools/loader/library.h"

namespace {

// The probe's own lines, written byte for byte ("\n" stays LF) while standard output stays
// in text mode, as a real host's does; the library's lines must survive that mode.
void emit(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (length <= 0) return;
  const std::size_t size = length < static_cast<int>(sizeof text) ? static_cast<std::size_t>(length) : sizeof text - 1;
  std::fflush(stdout);
#ifdef _WIN32
  const int previousMode = _setmode(_fileno(stdout), _O_BINARY);
  std::fwrite(text, 1, size, stdout);
  std::fflush(stdout);
  if (previousMode != -1) _setmode(_fileno(stdout), previousMode);
#else
  std::fwrite(text, 1, size, stdout);
  std::fflush(stdout);
#endif
}

std::int32_t VORN_CALL printError(std::int32_t, std::int32_t code, const char* message, void*) {
  emit("error %d %.*s\n", code, static_cast<unsigned char>(message[0]), message + 1);
  return 1;
}

// Writes the bytes of file `from` over file `to`. (std::filesystem::copy_file with
// overwrite_existing fails on an existing file in the mingw-w64 runtime.)
bool copyFile(const char* from, const char* to) {
  std::ifstream in(from, std::ios::binary);
  if (!in) return false;
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

// Evaluates at mode 2 what `args` asks, "EXPORT IFUN X [Y] ...", and prints each result.
// False for an export it does not know.
bool evaluate(const vorn::LoadedLibrary& library, int count, char** args) {
  const std::string exportName = args[0];
  int f = 1;
  while (f <= vorn::methodCount && exportName != vorn::exportShapes[f].name) ++f;
  const vorn::InterpolationFn fn = library.entry(f);
  if (fn == nullptr) return false;
  const int dims = vorn::exportShapes[f].dims;
  const double ifun = std::strtod(args[1], nullptr);
  for (int a = 2; a + dims - 1 < count; a += dims) {
    double point[3] = {std::strtod(args[a], nullptr), 0, 0};
    if (dims == 2) point[1] = std::strtod(args[a + 1], nullptr);
    point[dims] = ifun;
    double value = 0, grad[3] = {}, hess[9] = {};
    if (fn(nullptr, 2, dims + 1, point, &value, grad, hess, &printError, nullptr) == 0)
      emit("%.17g %.17g %.17g %.17g %.17g %.17g\n", value, grad[0], grad[1], hess[0], hess[1],
           hess[4]);
  }
  return true;
}

// Creates an instance (two with `twice`), evaluates what `args` asks when it holds at least
// three arguments, and frees the instances.
bool createAndEvaluate(const vorn::LoadedLibrary& library, int count, char** args,
                       bool twice = false) {
  void* instance = nullptr;
  library.xcreate(&instance);
  if (twice) {
    void* second = nullptr;
    library.xcreate(&second);
    library.xfree(&second);
  }
  const bool known = count < 3 || evaluate(library, count, args);
  library.xfree(&instance);
  return known;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  vorn::LoadedLibrary library(argv[1]);
  if (!library.ok()) {
    std::fprintf(stderr, "%s\n", library.error().c_str());
    return 2;
  }
  if (argc == 4 && std::string(argv[2]) == "libinit") {
    unsigned char buffer[40];
    for (unsigned char& b : buffer) b = 0xEE;
    const int result = library.libinit(0, std::atoi(argv[3]), reinterpret_cast<char*>(buffer));
    std::string report = "result " + std::to_string(result) + " bytes";
    char hex[4];
    for (unsigned char b : buffer) {
      std::snprintf(hex, sizeof hex, " %02x", b);
      report += hex;
    }
    emit("%s\n", report.c_str());
    return 0;
  }
  if (argc >= 5 && std::string(argv[2]) == "again") {
    if (!createAndEvaluate(library, argc - 5, argv + 5)) return 2;
    emit("again\n");
    if (std::string(argv[3]) != "-" && !copyFile(argv[3], argv[4])) return 2;
    return createAndEvaluate(library, argc - 5, argv + 5) ? 0 : 2;
  }
  const bool twice = argc == 3 && std::string(argv[2]) == "create-twice";
  return createAndEvaluate(library, twice ? 0 : argc - 2, argv + 2, twice) ? 0 : 2;
}
