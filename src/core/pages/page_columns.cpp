/*
 * Appends the fixed opening lines of the portal-layout columns and the separator table. Callers
 * add the item list and then the matching column end constant.
 */
#include "core/pages/page_columns.h"

namespace lanshan::pages {

void LeftColumnHead(PageLines& lines, std::string heading, std::string_view listOpen) {
  // The heading's DIV is closed below. kLeftColumnEnd closes the list, col_main and col_left,
  // which leaves the page wrapper and the three-column row open.
  lines.insert(lines.end(), {"<DIV class=webpage_content> ", "<DIV class=\"layout_col3 col3_lls\"> ",
                             "<DIV class=col_left> ", "<DIV class=col_main>  ", "<DIV class=ProductsTit>  "});
  lines.push_back(std::move(heading));
  lines.insert(lines.end(),
               {"</DIV> ", "<DIV class=blank10></DIV>", "<DIV class=\"list fontgray font12\"> "});
  lines.emplace_back(listOpen);
}

void MiddleColumnHead(PageLines& lines, std::string heading, std::string_view listOpen) {
  // Opens no row of its own: the last two closing tags of kMiddleColumnEnd shut the wrapper and
  // row that LeftColumnHead opened.
  lines.insert(lines.end(), {"<DIV class=col_middle>", "<DIV class=col_main>", "<DIV class=ProductsTit>"});
  lines.push_back(std::move(heading));
  lines.insert(lines.end(),
               {"</DIV> ", "<DIV class=blank10></DIV>", "<DIV class=\"list fontgray font12\"> "});
  lines.emplace_back(listOpen);
}

void SeparatorTable(PageLines& lines, std::string_view image) {
  lines.emplace_back(" <table width=\"1000\" align=\"center\">");
  lines.push_back("<tr><td height=\"18\" background=\"" + std::string(image) +
                  "\" style=\"background-repeat:repeat-x\">&nbsp;</td>");
  lines.emplace_back("</tr></table> ");
}

} // namespace lanshan::pages
