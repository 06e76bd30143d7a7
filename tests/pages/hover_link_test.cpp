#include "core/pages/hover_link.h"

#include <gtest/gtest.h>

namespace lanshan::pages {
namespace {

TEST(HoverLink, KeepsOnlyWebAddresses) {
  const std::pair<std::string, std::string> cases[] = {
      {"http://a.com/x", "http://a.com/x"},
      {"https://a.com/x", "https://a.com/x"},
      {"CLASS:宏观经济", ""},
      {"file:///etc/passwd", ""},
      {"完成", ""},
      {"", ""},
  };
  for (const auto& [status, link] : cases)
    EXPECT_EQ(HoverLinkFromStatus(status), link) << status;
}

} // namespace
} // namespace lanshan::pages
