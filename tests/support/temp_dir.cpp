#include "tests/support/temp_dir.h"

#include <atomic>
#include <fstream>
#include <random>

namespace vorn::test {

TempDir::TempDir() {
  static std::atomic<unsigned> counter{0};
  std::random_device device;
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    path_ = base / ("vorn-test-" + std::to_string(device()) + "-" + std::to_string(counter++));
    if (std::filesystem::create_directory(path_)) break;
  }
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path_ / name, std::ios::binary);
  out << bytes;
}

}  // namespace vorn::test
