/*
 * Tests VisitedList as a set of addresses matched whole while ignoring ASCII case. Mark reports
 * whether an address was new, Contains checks membership, and Size counts distinct addresses.
 */
#include "core/collect/visited_list.h"

#include <gtest/gtest.h>

#include <string>

namespace lanshan::collect {
namespace {

TEST(VisitedListTest, ExactAddressesIgnoringAsciiCase) {
  VisitedList visited;
  EXPECT_FALSE(visited.Contains("http://e.com/a.html"));
  EXPECT_TRUE(visited.Mark("http://e.com/a.html"));
  EXPECT_FALSE(visited.Mark("HTTP://E.COM/a.HTML"));
  EXPECT_TRUE(visited.Contains("http://E.com/A.html"));
  EXPECT_EQ(visited.Size(), 1u);
}

// Prefixes, a bare host, an empty string and an added query string all differ from the marked
// address.
TEST(VisitedListTest, PartOfAMarkedAddressIsNotVisited) {
  VisitedList visited;
  visited.Mark("http://e.com/news/list.html");
  for (const std::string url :
       {"http://e.com/news/", "http://e.com/news/list", "e.com", "", "http://e.com/news/list.html?p=2"})
    EXPECT_FALSE(visited.Contains(url)) << url;
}

// The length 21 keeps the embedded NUL and the letter after it. Only ASCII letters fold, so x and
// X match, while the text cut before the NUL does not.
TEST(VisitedListTest, ChineseAndNulKeptExact) {
  VisitedList visited;
  visited.Mark(std::string("http://e.com/新闻\0x", 21));
  EXPECT_TRUE(visited.Contains(std::string("HTTP://e.com/新闻\0X", 21)));
  EXPECT_FALSE(visited.Contains("http://e.com/新闻"));
}

// A hundred thousand distinct addresses are all kept, and a neighbouring unmarked one is still
// absent.
TEST(VisitedListTest, ManyAddresses) {
  VisitedList visited;
  for (int i = 0; i < 100'000; ++i)
    visited.Mark("http://e.com/" + std::to_string(i) + ".html");
  EXPECT_EQ(visited.Size(), 100'000u);
  EXPECT_TRUE(visited.Contains("http://e.com/99999.html"));
  EXPECT_FALSE(visited.Contains("http://e.com/100000.html"));
}

} // namespace
} // namespace lanshan::collect
