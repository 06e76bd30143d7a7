/*
 * Holds the dialog's list items and converts between Settings and SyssetForm. FormFromSettings
 * clamps each number into its spin range and turns each stored text into the item it matches, or
 * empty. ApplyForm copies the form back and turns the list texts for bbbsStyle, bClassbyKey and
 * st0 into their flags and numbers. The item lists are function-local statics, built on first use
 * and returned by reference.
 */
#include "core/settings/settings_form.h"

#include "core/settings/program_paths.h"
#include "core/store/database.h"

#include <algorithm>

namespace lanshan::settings {

namespace {

constexpr char kPortalStyle[] = "门户网站风格";
constexpr char kForumStyle[] = "论坛风格";
constexpr char kByKeyword[] = "按关键字分组";
constexpr char kMixed[] = "按栏目混排";
constexpr char kDeepCrawl[] = "深度采集";
constexpr char kQuickCrawl[] = "快速采集";

// A stored text shows only when it is one of the items.
std::string Shown(const ItemList& items, const std::string& text) {
  // A text matched without letter case comes back spelled as the item is; a text that is not among
  // the items gives -1 and so empty text.
  return ItemText(items, ItemIndex(items, text));
}

} // namespace

const ItemList& MultiKeyItems() {
  static const ItemList items{"只采集一次", "每关键词各采集一次"};
  return items;
}
const ItemList& MatchModeItems() {
  static const ItemList items{"模糊匹配", "精准匹配"};
  return items;
}
const ItemList& MatchScopeItems() {
  static const ItemList items{"标题匹配", "全文匹配"};
  return items;
}
const ItemList& SourceScopeItems() {
  static const ItemList items{"不限网站", "仅限自定义信息源网站"};
  return items;
}
const ItemList& SubscriptionCrawlItems() {
  static const ItemList items{"极速采集", "快速采集"};
  return items;
}
const ItemList& CrawlModeItems() {
  static const ItemList items{kDeepCrawl, kQuickCrawl};
  return items;
}
const ItemList& PageStyleItems() {
  static const ItemList items{kPortalStyle, kForumStyle};
  return items;
}
const ItemList& CategoryDisplayItems() {
  static const ItemList items{kByKeyword, kMixed};
  return items;
}
const ItemList& PageOpenItems() {
  static const ItemList items{"系统内部", "默认浏览器", kChosenBrowser};
  return items;
}
const ItemList& ReminderItems() {
  static const ItemList items{"关闭", "打开"};
  return items;
}
const ItemList& ReminderKindItems() {
  static const ItemList items{"自动弹窗", kSoundReminder};
  return items;
}
const ItemList& WebsiteOpenItems() {
  static const ItemList items{"系统内部", "默认浏览器"};
  return items;
}

int ItemIndex(const ItemList& items, const std::string& text) {
  const auto found = std::find_if(items.begin(), items.end(),
                                  [&](const std::string& item) { return store::EqualsNoCase(item, text); });
  return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

std::string ItemText(const ItemList& items, int index) {
  // Covers the -1 that ItemIndex gives for no match.
  if (index < 0 || index >= static_cast<int>(items.size())) return {};
  return items[static_cast<std::size_t>(index)];
}

std::string PageStyleText(bool forumStyle) {
  return forumStyle ? kForumStyle : kPortalStyle;
}
bool ForumStyleFromText(const std::string& text) {
  // An exact, case-sensitive comparison, unlike ItemIndex; any other text, including empty, reads
  // as false.
  return text == kForumStyle;
}

std::string CategoryDisplayText(bool byKeyword) {
  return byKeyword ? kByKeyword : kMixed;
}
bool ByKeywordFromText(const std::string& text) {
  // Exact comparison as well; an empty or unknown text reads as false.
  return text == kByKeyword;
}

std::string CrawlModeText(int st0) {
  if (st0 == 2) return kDeepCrawl;
  if (st0 == 1) return kQuickCrawl;
  return {};
}
// For empty or unknown text, the caller's value comes back; ApplyForm passes the current st0, so
// it is kept.
int CrawlModeFromText(const std::string& text, int unselected) {
  if (text == kDeepCrawl) return 2;
  if (text == kQuickCrawl) return 1;
  return unselected;
}

int ClampToRange(int value, SpinRange range) {
  // For example, a stored simnum of 30 shows as 50 and one of 120 as 100.
  return std::clamp(value, range.min, range.max);
}

SyssetForm FormFromSettings(const Settings& s, ItemList quoteSites) {
  SyssetForm f;
  f.simnum = ClampToRange(s.simnum, kSimnumRange);
  f.multiKey = Shown(MultiKeyItems(), s.multiKey);
  f.news = s.news;
  f.blog = s.blog;
  f.bbs = s.bbs;
  f.tieba = s.tieba;
  f.weibo = s.weibo;
  f.days = ClampToRange(s.days, kDaysRange);
  f.wbuser = Shown(MatchModeItems(), s.wbuser);
  f.wbpwd = Shown(MatchScopeItems(), s.wbpwd);
  f.bk0 = Shown(SourceScopeItems(), s.bk0);
  f.orderCjfs = Shown(SubscriptionCrawlItems(), s.OrderCjfs);
  f.crawlgap = ClampToRange(s.crawlgap, kCrawlGapRange);
  f.bprox = s.bprox;
  f.proxip = s.proxip;
  f.proxport = ClampToRange(s.proxport, kProxportRange);
  f.autorefreshtime = ClampToRange(s.autorefreshtime, kAutorefreshRange);
  // An st0 other than 1 or 2 gives empty text, so no item is selected.
  f.crawlMode = CrawlModeText(s.st0);
  f.robotstxt = s.robotstxt;

  f.clshomenum = ClampToRange(s.clshomenum, kClshomenumRange);
  f.clsnum = ClampToRange(s.clsnum, kClsnumRange);
  f.pageStyle = PageStyleText(s.bbbsStyle);
  f.categoryDisplay = CategoryDisplayText(s.bClassbyKey);
  f.pageopenstyle = Shown(PageOpenItems(), s.pageopenstyle);
  f.explorer = s.explorer;
  f.newinfo = Shown(ReminderItems(), s.newinfo);
  f.newstyle = Shown(ReminderKindItems(), s.newstyle);
  f.showweb = s.showweb;
  f.showstock = s.showstock;
  // Any nonzero st1 counts, including a negative one.
  f.mediaAllowed = s.st1 != 0;
  f.webopenstyle = Shown(WebsiteOpenItems(), s.webopenstyle);
  f.newsnum = ClampToRange(s.newsnum, kNewsnumRange);

  f.jysoft = s.jysoft;
  // Must run before the next line, which moves the caller's names into the form.
  f.stockweb = Shown(quoteSites, s.stockweb);
  f.quoteSites = std::move(quoteSites);
  return f;
}

void ApplyForm(const SyssetForm& f, Settings& s) {
  s.simnum = f.simnum;
  s.multiKey = f.multiKey;
  s.news = f.news;
  s.blog = f.blog;
  s.bbs = f.bbs;
  s.tieba = f.tieba;
  s.weibo = f.weibo;
  s.days = f.days;
  s.wbuser = f.wbuser;
  s.wbpwd = f.wbpwd;
  s.bk0 = f.bk0;
  s.OrderCjfs = f.orderCjfs;
  s.crawlgap = f.crawlgap;
  s.bprox = f.bprox;
  s.proxip = f.proxip;
  s.proxport = f.proxport;
  s.autorefreshtime = f.autorefreshtime;
  // Keeps the old st0 when the hidden list has nothing selected.
  s.st0 = CrawlModeFromText(f.crawlMode, s.st0);
  s.robotstxt = f.robotstxt;

  s.clshomenum = f.clshomenum;
  s.clsnum = f.clsnum;
  s.bbbsStyle = ForumStyleFromText(f.pageStyle);
  s.bClassbyKey = ByKeywordFromText(f.categoryDisplay);
  s.pageopenstyle = f.pageopenstyle;
  s.explorer = f.explorer;
  // Stored as the shown text; an empty one later leaves the two on/off items of ReminderSwitches
  // unset.
  s.newinfo = f.newinfo;
  s.newstyle = f.newstyle;
  s.showweb = f.showweb;
  s.showstock = f.showstock;
  // st1 is written only as 1 or 0, and st1NonZero is kept in step with it.
  s.st1 = f.mediaAllowed ? 1 : 0;
  s.st1NonZero = f.mediaAllowed;
  s.webopenstyle = f.webopenstyle;
  s.newsnum = f.newsnum;

  s.jysoft = TrimmedText(f.jysoft);
  s.stockweb = f.stockweb;
  // pageDepth is derived when the row is loaded; a new `days` takes effect
  // on it at the next start.
}

} // namespace lanshan::settings
