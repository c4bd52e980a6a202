// The input files of one folder, loaded so that a fatal data error cannot end the tool:
// a child process creates an instance first; only when its coldstart has finished does
// this process create its own instance and read the files through the query interface.
#pragma once

#include <string>

#include "methods/queries.h"
#include "tools/vorn/session.h"

namespace vorn::tool {

// The hidden command that the child runs: create an instance on the files in `dir`,
// free it, exit 0. The library ends the child itself after a fatal data error.
inline constexpr const char* createInstanceCommand = "create-instance";

class DataFolder {
 public:
  // Enters `dir` (the current folder from then on) when the data load. Throws ToolError
  // when `dir` is not a folder or the child cannot be run.
  DataFolder(Session& session, const std::string& dir);
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  const std::string& dir() const { return dir_; }
  // The child's coldstart finished: the instance of this process exists.
  bool loaded() const { return loaded_; }
  // Everything the library wrote during the child's coldstart.
  const std::string& libraryOutput() const { return libraryOutput_; }
  // Writes that output to standard output byte for byte (CR LF line ends included).
  void printLibraryOutput() const;
  // Why the data did not load, for the tool's own message: the library's last line and
  // the child's exit status.
  std::string failure() const;
  // The files as the library's readers read them (loaded only).
  const queries::DataSet& data() const { return data_; }

 private:
  Session& session_;
  std::string dir_;
  bool loaded_ = false;
  int childStatus_ = -1;
  std::string libraryOutput_;
  queries::DataSet data_;
  void* instance_ = nullptr;
};

}  // namespace vorn::tool
