#pragma once
// One row of the portal-layout pages: a news block on the left and a block of
// the other kinds in the middle, then the separator line. The portal,
// category and keyword pages differ only in the pieces named here.

#include "core/pages/item_line.h"
#include "core/pages/item_row.h"
#include "core/pages/page_environment.h"
#include "core/pages/page_lines.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lanshan::pages {

struct BlockRowPieces {
  std::string newsHeading;  // the whole heading line of the news block
  std::string otherHeading; // the whole heading line of the other-kinds block
  std::string separatorImage = "image/layout_line3.gif";
  ItemLineStyle newsStyle;
  ItemLineStyle otherStyle;
};

// The "more" link after a heading: <a href="«scheme»:«name»" …>, name escaped.
std::string MoreLink(std::string_view scheme, const std::string& name);

// Head (its line 3 given), top strip, banner and the count line
// "«name»当前新闻网页信息数：<em>«total»</em> 条" of the category and keyword pages.
void SubjectPageStart(PageLines& lines, const PageEnvironment& env, std::string_view metaLine, int countWidth,
                      const std::string& name, std::int64_t total);

// Appends the row; ids of the unread items it shows are added to `unread`.
void BlockRow(PageLines& lines, const BlockRowPieces& pieces, const std::vector<ItemRow>& news,
              const std::vector<ItemRow>& others, std::vector<std::int64_t>& unread);

} // namespace lanshan::pages
