/*
 * Creates a folder with a random name under the system temporary directory for one test, and
 * removes it with all its contents when the object is destroyed.
 */
#pragma once

#include <filesystem>
#include <random>
#include <string>

// A fresh folder per test, removed afterwards.
class TempDir {
public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("lanshan-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    // Removal errors are collected here rather than thrown, so the destructor never throws.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
  std::filesystem::path path_;
};
