/*
 * Renders one stored item as two HTML lines for a block. Title, URL and source are sanitized or
 * escaped, and for news the source is cut to a short shown width. The title is shortened by the
 * room the source takes, and a month, day and time date is added. The style flags only shift
 * spaces, the tooltip's line and the order of closing tags, so the different pages get their own
 * markup from one function.
 */
#include "core/pages/item_line.h"

#include "core/pages/page_text.h"
#include "core/text/gbk_width.h"
#include "core/text/html_escape.h"
#include "core/text/html_sanitizer.h"

namespace lanshan::pages {

namespace {

constexpr std::size_t kNewsSourceWidth = 6;

void EraseAll(std::string& text, std::string_view part) {
  // Each search resumes where the removed part began, so back-to-back repeats such as "<em><em>"
  // are both removed.
  for (std::size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos))
    text.erase(pos, part.size());
}

} // namespace

std::string ItemDate(const std::string& dtime) {
  // Takes up to 11 characters from index 5. Texts of 5 characters or fewer give an empty date, and
  // shorter texts give whatever follows index 5.
  return dtime.size() > 5 ? dtime.substr(5, 11) : std::string();
}

std::string PlainTitle(const std::string& title) {
  std::string plain = title;
  EraseAll(plain, "<em>");
  EraseAll(plain, "</em>");
  EraseAll(plain, "\"");
  return plain;
}

void ItemLine(PageLines& lines, const ItemRow& row, ItemVariant variant, const ItemLineStyle& style) {
  const bool news = variant == ItemVariant::News;
  const std::string title = text::SanitizeInline(row.title);
  const std::string url = text::EscapeAttribute(text::SafeHttpUrl(row.url));
  // The tooltip sits in a double-quoted attribute: the sanitized title has no
  // raw '"' left after PlainTitle, and < > & there are inert.
  const std::string tooltip = "title=\"" + PlainTitle(title) + url + "\"";
  const std::string fullSource = text::SanitizeInline(row.source);
  // Cutting may split a tag; sanitizing again repairs it. References are
  // never split.
  const std::string source =
      news ? text::SanitizeInline(CutToShownWidth(fullSource, kNewsSourceWidth)) : fullSource;
  // The title gives up as much shown width as the source takes, so a longer source leaves less of
  // the title.
  const std::string shortTitle = text::SanitizeInline(ShortenTitle(title, DisplayWidth(source)));
  const std::string date = text::EscapeText(ItemDate(row.dtime));

  // Unread rows (state 0) begin with the new marker image. Read rows lack it and, outside news
  // blocks, start with a space.
  std::string first = row.zt == 0 ? "<LI><img border=0 src=new2.gif><A href=\"" + url + "\" "
                                  : (news ? "<LI><A href=\"" : " <LI><A href=\"") + url + "\" ";
  std::string second;
  // When the tooltip stays on the first line, the second line begins straight at target=_blank
  // without the spacing chosen below.
  if (style.tooltipOnFirstLine) {
    first += tooltip + " ";
  } else {
    second = tooltip;
  }
  if (news) {
    second += style.tooltipOnFirstLine ? "" : (style.oneSpaceAfterTooltip ? " " : "  ");
    second += "target=_blank>" + shortTitle + "&nbsp;&nbsp;";
    if (row.userdefine) {
      second += style.oneSpaceAfterTooltip ? "<font color=blue>" : " <font color=blue>";
      second += source + "</font>";
    } else {
      second += " " + source;
    }
    second += "&nbsp;&nbsp;" + date + "</A></LI> ";
  } else {
    second += " target=_blank>" + shortTitle + "&nbsp;&nbsp;";
    if (row.userdefine) {
      // fontClosedFirst only swaps the order of </font> and </A>; the visible text is the same.
      second += "<font color=blue>" + source + (style.fontClosedFirst ? "</font></A>" : "</A></font>");
    } else {
      second += source + "</A>";
    }
    // In other-kinds blocks the date is a link to "#" rather than plain text.
    second += "&nbsp;<a href=\"#\">" + date + "</a></LI>";
  }
  lines.push_back(std::move(first));
  lines.push_back(std::move(second));
}

} // namespace lanshan::pages
