#include "tools/vorn/data_folder.h"

#include <cstdio>
#include <filesystem>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "core/messages.h"
#include "store/input_files.h"
#include "tools/vorn/arguments.h"
#include "tools/vorn/child_process.h"
#include "tools/vorn/stdout_silencer.h"

namespace vorn::tool {

DataFolder::DataFolder(Session& session, const std::string& dir) : session_(session), dir_(dir) {
  std::error_code error;
  if (!std::filesystem::is_directory(dir, error)) throw ToolError("no folder " + dir, 2);
  const LoadedLibrary& library = session.library();

  const ChildResult child =
      runSelf({"--library", session.libraryPath(), createInstanceCommand, dir});
  childStatus_ = child.exitStatus;
  libraryOutput_ = child.out;
  if (childStatus_ != 0) return;

  std::filesystem::current_path(dir, error);
  if (error) throw ToolError("cannot enter " + dir + ": " + error.message(), 1);
  {
    StdoutSilencer quiet;
    library.xcreate(&instance_);
  }
  store_ = std::make_unique<FunctionStore>();
  try {
    LineCapture ignored;
    readParameterFile(*store_);
    readDataFile(*store_);
  } catch (const FatalError& fatal) {
    throw ToolError("the files in " + dir + " changed while loading: " + fatal.line(), 1);
  }
  loaded_ = true;
}

DataFolder::~DataFolder() {
  if (instance_ != nullptr) session_.library().xfree(&instance_);
}

void DataFolder::printLibraryOutput() const {
  std::fflush(stdout);
#ifdef _WIN32
  // A text-mode stream would turn the library's CR LF into CR CR LF.
  const int previousMode = _setmode(_fileno(stdout), _O_BINARY);
#endif
  std::fwrite(libraryOutput_.data(), 1, libraryOutput_.size(), stdout);
  std::fflush(stdout);
#ifdef _WIN32
  if (previousMode != -1) _setmode(_fileno(stdout), previousMode);
#endif
}

std::string DataFolder::failure() const {
  std::string lastLine;
  std::size_t begin = 0;
  while (begin < libraryOutput_.size()) {
    std::size_t end = libraryOutput_.find('\n', begin);
    if (end == std::string::npos) end = libraryOutput_.size();
    std::string line = libraryOutput_.substr(begin, end - begin);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lastLine = line;
    begin = end + 1;
  }
  std::string text = "the data in " + dir_ + " did not load: ";
  if (childStatus_ < 0) return text + "the library ended abnormally";
  text += "the library ended with exit status " + std::to_string(childStatus_);
  return lastLine.empty() ? text : text + " after \"" + lastLine + "\"";
}

}  // namespace vorn::tool
