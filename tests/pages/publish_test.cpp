/*
 * Tests WritePageFile, which writes page lines to a file as GBK bytes with a CRLF after each line.
 * Each test gets a fresh temporary folder holding an image subfolder, which is removed afterwards.
 * The tests check that the old file is fully replaced, that missing folders are created, and that
 * a write that fails partway throws and leaves the previous page byte for byte. FileSizeLimit
 * makes that failure happen by lowering the process's file-size limit for as long as it lives.
 */
#include "core/pages/publish.h"

#include "core/text/gbk_codec.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace lanshan::pages {
namespace {

class WritePageFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::random_device device;
    // A random suffix keeps separate runs from sharing, and then deleting, one another's folder.
    dir_ = std::filesystem::temp_directory_path() / ("lanshan-publish-" + std::to_string(device()));
    std::filesystem::create_directories(dir_ / "image");
  }
  void TearDown() override {
    // The error_code overload keeps teardown from throwing if the folder is already gone.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  std::string Page() const { return (dir_ / "image" / "news.htm").string(); }

  std::string Read() const {
    std::ifstream in(Page(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  // Names in image/ other than the page itself.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "image")) {
      // Any temporary or backup file that WritePageFile left in image/ appears here.
      if (entry.path().filename() != "news.htm") names.push_back(entry.path().filename().string());
    }
    return names;
  }

  std::filesystem::path dir_;
};

TEST_F(WritePageFileTest, ReplacesTheWholeFileAndLeavesNothingBeside) {
  { std::ofstream(Page(), std::ios::binary) << std::string(10'000, 'x'); }
  WritePageFile(Page(), {"<HTML>", "新闻"});
  EXPECT_EQ(Read(), text::ToGbkWithReferences("<HTML>\r\n新闻\r\n"));
  EXPECT_TRUE(Leftovers().empty());
}

TEST_F(WritePageFileTest, CreatesMissingFolders) {
  const std::string path = (dir_ / "image" / "sub" / "page.htm").string();
  WritePageFile(path, {"x"});
  EXPECT_TRUE(std::filesystem::exists(path));
}

// Writes stop at a file-size limit, as on a full disk. The page shown so far
// must stay whole: never removed first, never truncated.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the test
    // process.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limited = previous_;
    limited.rlim_cur = bytes;
    // Only the soft limit is lowered, so the destructor can raise it back to the saved value.
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST_F(WritePageFileTest, FailedWriteKeepsThePreviousPage) {
  WritePageFile(Page(), {"<HTML>old</HTML>"});
  const std::string before = Read();
  // 20,000 lines of 50 bytes plus CRLFs come to about 1,040,000 bytes, far past the 65,536-byte
  // limit.
  const PageLines large(20'000, std::string(50, 'n'));
  {
    // The inner scope lifts the limit before the page is read back.
    const FileSizeLimit limit(64 * 1024);
    EXPECT_THROW(WritePageFile(Page(), large), std::runtime_error);
  }
  EXPECT_EQ(Read(), before);
  EXPECT_TRUE(Leftovers().empty());
}

} // namespace
} // namespace lanshan::pages
