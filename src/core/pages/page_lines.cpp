/*
 * Appends the fixed line groups that open and close a portal-layout page: head, top strip, banner,
 * count line and closing. Builders call them in page order, PageHead first and PageClosing or
 * PageClosingAfterBar last, and write the body in between. Which top strip is shown depends on the
 * build's second and on the addresses LoadTopStripAddresses reads from news.ini.
 */
#include "core/pages/page_lines.h"

#include "core/pages/strip_address.h"
#include "core/settings/ini_file.h"

#include "core/text/html_escape.h"

#include <algorithm>

namespace lanshan::pages {

void PageHead(PageLines& lines, std::string_view metaLine) {
  lines.insert(lines.end(),
               {
                   "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                   "\"http://www.w3.org/TR/html4/loose.dtd\">",
                   "<HTML  xmlns=\"http://www.w3.org/1999/xhtml\" ><HEAD><TITLE>岚杉新闻定制系统</TITLE> ",
                   std::string(metaLine),
                   "<META name=publishid content=114699.0.2> ",
                   "<META name=keywords",
                   "content=>",
                   "<style type=\"text/css\"> em {font-style:normal;color:#FF0000}</style>",
                   " <LINK rel=stylesheet ",
                   "type=text/css href=\"base.css\"><LINK rel=stylesheet",
                   "type=text/css href=\"frame.css\">                 ",
                   "<META name=GENERATOR content=\"MSHTML 8.00.6001.23507\"></HEAD>",
                   "<BODY>",
               });
}

namespace {

std::string StripFrame(const std::string& address) {
  // The address is escaped as an attribute value because it can come from news.ini. The line also
  // closes the div and center that kStripStart opens.
  return "<iframe src=\"" + text::EscapeAttribute(address) +
         "\" style=\"margin-top:0px;\" width=\"980\" height=\"20\" scrolling=\"no\" "
         "frameborder=\"0\"></iframe></div> </center>";
}

constexpr char kStripStart[] = "<center><div class=\"nav2\" ><span style=\"   font-size:12px;\"> </span> ";

} // namespace

void TopStrip(PageLines& lines, const settings::Settings& settings, int second,
              const TopStripAddresses& addresses) {
  if (settings.bprox) return;
  // Example: second 12 shows the announcement. Second 13 shows the ticker when showstock is on and
  // a ticker address is set, and otherwise no strip at all.
  const bool everyThird = second % 3 == 0;
  if (settings.showstock && !addresses.ticker.empty()) {
    lines.emplace_back(kStripStart);
    lines.push_back(StripFrame(everyThird ? addresses.announcement : addresses.ticker));
  } else if (everyThird) {
    lines.emplace_back(kStripStart);
    lines.push_back(StripFrame(addresses.announcement));
  }
}

void PageBanner(PageLines& lines) {
  lines.emplace_back("<DIV id=webpage_content7>");
  lines.emplace_back(
      "<DIV class=pl_lanmu3><SPAN><img src=\"title.jpg\" width=\"980\" height=\"50\"></SPAN> <br></DIV>");
}

int CountLineLeft(int browserWidth) {
  // Centres the count line in wide browsers but never places it left of 270. Width 1600 gives
  // (1600-1120)/2+270 = 510, and width 1000 gives 210, which is raised to 270.
  return std::max((browserWidth - 1120) / 2 + 270, 270);
}

void CountHeader(PageLines& lines, int browserWidth, int boxWidth, std::string_view caption,
                 std::int64_t total) {
  // The total is written as a number and the caption exactly as given, so the caption must already
  // be escaped markup.
  lines.push_back(
      "<div style=\"position:absolute;top:90;left:" + std::to_string(CountLineLeft(browserWidth)) +
      "px;width:" + std::to_string(boxWidth) + "px;border:0px solid black;FONT-SIZE:16px\" >" +
      std::string(caption) + "<em>" + std::to_string(total) + "</em> 条</div><DIV class=col_main></DIV>");
}

void CountHeaderEnd(PageLines& lines) {
  lines.emplace_back("</DIV></DIV> <br>");
  lines.emplace_back("<DIV class=clear></DIV>");
}

void PageClosing(PageLines& lines) {
  lines.emplace_back(" <DIV class=clear></DIV>  ");
  // Shares its last six lines with PageClosingAfterBar, so the two endings stay identical.
  PageClosingAfterBar(lines);
}

void PageClosingAfterBar(PageLines& lines) {
  lines.insert(lines.end(), {
                                "<DIV id=webpage_content7> ",
                                "<DIV class=col_main> ",
                                "<DIV class=pl_lanmu3><SPAN><img src=\"x_title1.gif\" width=\"100%\" "
                                "height=\"7\"></SPAN> </DIV> ",
                                "<DIV class=col_main></DIV> ",
                                "</DIV></DIV> ",
                                "</DIV></BODY></HTML> ",
                            });
}

TopStripAddresses LoadTopStripAddresses(const std::string& iniPath) {
  // Starts from the defaults: the announcement points at the local page, and the ticker is empty,
  // which keeps TopStrip from showing a ticker.
  TopStripAddresses addresses;
  // A refused address leaves the default in place; the strip is decoration,
  // not worth an error.
  if (auto value = settings::ReadIniValue(iniPath, "hosts", "announcement"); IsAcceptedStripAddress(value))
    addresses.announcement = std::move(value);
  // Each key is read and checked on its own, so one refused address does not drop the other.
  if (auto value = settings::ReadIniValue(iniPath, "hosts", "ticker"); IsAcceptedStripAddress(value))
    addresses.ticker = std::move(value);
  return addresses;
}

} // namespace lanshan::pages
