// A fresh temporary folder for one test, removed afterwards, with helpers to write the
// input files into it.
#pragma once

#include <filesystem>
#include <string>

namespace vorn::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  // Writes `bytes` as the file `name` in the folder, exactly as given.
  void write(const std::string& name, const std::string& bytes) const;

 private:
  std::filesystem::path path_;
};

}  // namespace vorn::test
