#pragma once
// The two lines that show one item in a block. Every web value passes the
// sanitizer here, so callers hand over rows exactly as stored.

#include "core/pages/item_row.h"
#include "core/pages/page_lines.h"

#include <string>

namespace lanshan::pages {

enum class ItemVariant {
  News,       // news blocks: source cut to width 6, date after it
  OtherKinds, // forum, Tieba, blog blocks: whole source, date as a dummy link
};

// Small differences of the category and keyword pages; the defaults give
// the portal page's lines.
struct ItemLineStyle {
  bool oneSpaceAfterTooltip = false; // news: `" target=_blank>` and no space before the blue source
  bool fontClosedFirst = false;      // other kinds: `</font></A>` instead of `</A></font>`
  bool tooltipOnFirstLine = false;   // title="…" ends the first line
};

// "mm-dd hh:mm" of a "yyyy-mm-dd hh:mm:ss" text.
std::string ItemDate(const std::string& dtime);

// The tooltip's title part: the title without "<em>", "</em>" and '"'.
std::string PlainTitle(const std::string& title);

// Appends the item's two lines. Marking the item read is the caller's
// (MarkItemRead), so that a page marks its rows in one transaction.
void ItemLine(PageLines& lines, const ItemRow& row, ItemVariant variant, const ItemLineStyle& style = {});

} // namespace lanshan::pages
