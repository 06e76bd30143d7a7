/*
 * Gives googletest a PrintTo for Settings and for SyssetForm, so a failed EXPECT_EQ prints both
 * records in full instead of as raw bytes. FieldPrinter wraps one stream. Its constructor opens
 * the brace, each chained call appends name=value with a comma before all but the first, and its
 * destructor closes the brace when PrintTo returns. Text is shown between double quotes and lists
 * between brackets.
 */
#pragma once
// Prints the settings records field by field, so a failed whole-record
// comparison names the fields that differ.

#include "core/settings/settings.h"
#include "core/settings/settings_form.h"

#include <ostream>
#include <string>
#include <vector>

namespace lanshan::settings {
namespace printing {

// Holds the stream pointer for its whole lifetime, so the caller must keep the stream alive until
// the printer is destroyed.
class FieldPrinter {
public:
  explicit FieldPrinter(std::ostream* os) : os_(os) { *os_ << '{'; }
  ~FieldPrinter() { *os_ << '}'; }
  // Copies are deleted so that only one object ever writes the closing brace.
  FieldPrinter(const FieldPrinter&) = delete;
  FieldPrinter& operator=(const FieldPrinter&) = delete;

  // Each overload returns *this so calls chain. For example, field("a", 1)("b", true) writes {a=1,
  // b=true}.
  FieldPrinter& operator()(const char* name, int value) {
    Put(name) << value;
    return *this;
  }
  // Without this overload, a bool would go through the int overload and print as 1 or 0.
  FieldPrinter& operator()(const char* name, bool value) {
    Put(name) << (value ? "true" : "false");
    return *this;
  }
  // Text goes between double quotes as it stands, so an empty string shows as "".
  FieldPrinter& operator()(const char* name, const std::string& value) {
    Put(name) << '"' << value << '"';
    return *this;
  }
  // A list prints as ["x", "y"], and an empty list as [].
  FieldPrinter& operator()(const char* name, const std::vector<std::string>& values) {
    Put(name) << '[';
    for (std::size_t i = 0; i < values.size(); ++i)
      *os_ << (i == 0 ? "\"" : ", \"") << values[i] << '"';
    *os_ << ']';
    return *this;
  }

private:
  // first_ selects the separator. It is cleared only after the first name is written, so no comma
  // ever comes before the first field.
  std::ostream& Put(const char* name) {
    *os_ << (first_ ? "" : ", ") << name << '=';
    first_ = false;
    return *os_;
  }

  std::ostream* os_;
  bool first_ = true;
};

} // namespace printing

// googletest finds this overload through argument-dependent lookup, which is why it sits in the
// settings namespace next to the types. It is inline because several test files include this
// header.
inline void PrintTo(const Settings& s, std::ostream* os) {
  // field's destructor writes the closing brace when this function ends.
  printing::FieldPrinter field(os);
  // The print order is the order of these calls, and a field left out of them is never shown in a
  // failure message.
  field("autorefreshtime", s.autorefreshtime)("stockweb", s.stockweb)("clshomenum", s.clshomenum);
  field("clsnum", s.clsnum)("webopenstyle", s.webopenstyle)("simnum", s.simnum)("newinfo", s.newinfo);
  field("jysoft", s.jysoft)("wbuser", s.wbuser)("wbpwd", s.wbpwd)("bprox", s.bprox)("proxip", s.proxip);
  field("proxport", s.proxport)("explorer", s.explorer)("newstyle", s.newstyle)("bk0", s.bk0);
  field("st0", s.st0)("st1", s.st1)("st1NonZero", s.st1NonZero)("bleft", s.bleft)("btop", s.btop);
  field("bwidth", s.bwidth)("bheight", s.bheight)("news", s.news)("OrderCjfs", s.OrderCjfs);
  field("multiKey", s.multiKey)("blog", s.blog)("bbs", s.bbs)("tieba", s.tieba)("weibo", s.weibo);
  field("days", s.days)("pageopenstyle", s.pageopenstyle)("bClassbyKey", s.bClassbyKey);
  field("showweb", s.showweb)("mainleft", s.mainleft)("maintop", s.maintop)("mainwidth", s.mainwidth);
  field("mainheight", s.mainheight)("p5height", s.p5height)("p2width", s.p2width);
  field("showstock", s.showstock)("newsnum", s.newsnum)("bbbsStyle", s.bbbsStyle)("crawlgap", s.crawlgap);
  field("robotstxt", s.robotstxt);
  field("pageDepth", s.pageDepth);
}

// Uses the same layout as the Settings printer, applied to SyssetForm values.
inline void PrintTo(const SyssetForm& f, std::ostream* os) {
  printing::FieldPrinter field(os);
  field("simnum", f.simnum)("multiKey", f.multiKey)("news", f.news)("blog", f.blog)("bbs", f.bbs);
  field("tieba", f.tieba)("weibo", f.weibo)("days", f.days)("wbuser", f.wbuser)("wbpwd", f.wbpwd);
  field("bk0", f.bk0)("orderCjfs", f.orderCjfs)("crawlgap", f.crawlgap)("bprox", f.bprox)("proxip", f.proxip);
  field("proxport", f.proxport)("autorefreshtime", f.autorefreshtime)("crawlMode", f.crawlMode);
  field("clshomenum", f.clshomenum)("clsnum", f.clsnum)("pageStyle", f.pageStyle);
  field("categoryDisplay", f.categoryDisplay)("pageopenstyle", f.pageopenstyle)("explorer", f.explorer);
  field("newinfo", f.newinfo)("newstyle", f.newstyle)("showweb", f.showweb)("showstock", f.showstock);
  field("robotstxt", f.robotstxt);
  field("mediaAllowed", f.mediaAllowed)("webopenstyle", f.webopenstyle)("newsnum", f.newsnum);
  field("jysoft", f.jysoft)("stockweb", f.stockweb)("quoteSites", f.quoteSites);
}

} // namespace lanshan::settings
