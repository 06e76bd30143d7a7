#pragma once
// Pieces the store benches share: unrelated CJK text and a temporary folder
// that goes away with the program.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <stdlib.h>
#include <string>
#include <system_error>

namespace lanshan::bench {

// Characters drawn from the common CJK block.
inline std::string RandomCjk(std::mt19937& random, int characters) {
  std::uniform_int_distribution<char32_t> pick(0x4E00, 0x9FA5);
  std::string text;
  for (int i = 0; i < characters; ++i) {
    const char32_t c = pick(random);
    text += static_cast<char>(0xE0 | (c >> 12));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
  return text;
}

// A fresh folder under the temporary directory (`dir` ends in a slash), filled
// once by `fill` and removed when the object is destroyed. Hold it in a
// function-local static: an atexit handler registered while that static is
// being initialised would run after the static is already gone.
struct TempFolder {
  std::string dir;
  explicit TempFolder(const std::function<void(const std::string& dir)>& fill) {
    std::string pattern = (std::filesystem::temp_directory_path() / "lanshan-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    dir = pattern + "/";
    fill(dir);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
};

} // namespace lanshan::bench
