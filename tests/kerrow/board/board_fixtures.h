#pragma once
// Test fixtures: board files written as plain text in the tests and
// scrambled at test time, plus a temporary folder for files on disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "krw_codec.h"

namespace kerrow::test {

// The stored (scrambled) form of a plain board text; fails the test when the
// text cannot be stored.
inline std::string Krw(std::string_view plain) {
  std::string stored;
  EncodeProblem problem;
  EXPECT_TRUE(EncodeBoardText(plain, stored, &problem))
      << "line " << problem.Line << " column " << problem.Column << ": " << problem.What;
  return stored;
}

// A folder under the system's temporary folder, removed at the end.
class TempDir {
 public:
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("kerrow-") + (info ? info->test_suite_name() : "t") + "-" +
                       (info ? info->name() : "x");
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    path_ = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  std::string Write(const std::string& name, std::string_view bytes) const {
    const std::string path = File(name);
    std::ofstream(path, std::ios::binary).write(bytes.data(), bytes.size());
    return path;
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace kerrow::test
