#pragma once
// What the settings dialog shows: the items of its lists, the ranges of its
// number boxes, and the mapping between the in-memory settings and the
// dialog's values. The dialog only copies these into widgets and back.

#include "core/settings/settings.h"

#include <string>
#include <vector>

namespace lanshan::settings {

using ItemList = std::vector<std::string>;

inline constexpr char kChosenBrowser[] = "指定浏览器";
inline constexpr char kSoundReminder[] = "播放声音";

// List items, in the order the dialog shows them.
const ItemList& MultiKeyItems();          // multiKey
const ItemList& MatchModeItems();         // wbuser
const ItemList& MatchScopeItems();        // wbpwd
const ItemList& SourceScopeItems();       // bk0
const ItemList& SubscriptionCrawlItems(); // OrderCjfs
const ItemList& CrawlModeItems();         // st0
const ItemList& PageStyleItems();         // bbbsStyle
const ItemList& CategoryDisplayItems();   // bClassbyKey
const ItemList& PageOpenItems();          // pageopenstyle
const ItemList& ReminderItems();          // newinfo
const ItemList& ReminderKindItems();      // newstyle
const ItemList& WebsiteOpenItems();       // webopenstyle

// The position of a text among the items (ASCII letter case ignored, as the
// database compares text), or -1: a text that is not there selects nothing.
int ItemIndex(const ItemList& items, const std::string& text);
// The text of the selected item; no selection gives empty text.
std::string ItemText(const ItemList& items, int index);

// bbbsStyle: "门户网站风格" is false, "论坛风格" true.
std::string PageStyleText(bool forumStyle);
bool ForumStyleFromText(const std::string& text);
// bClassbyKey: "按关键字分组" is true, "按栏目混排" false.
std::string CategoryDisplayText(bool byKeyword);
bool ByKeywordFromText(const std::string& text);
// st0: "深度采集" is 2, "快速采集" 1; another stored number selects nothing
// and is kept when nothing is selected.
std::string CrawlModeText(int st0);
int CrawlModeFromText(const std::string& text, int unselected);

struct SpinRange {
  int min;
  int max;
  int step = 1;
};
inline constexpr SpinRange kSimnumRange{50, 100};
inline constexpr SpinRange kDaysRange{1, 365};
inline constexpr SpinRange kProxportRange{1, 600000, 5};
inline constexpr SpinRange kAutorefreshRange{1, 600000, 5};
inline constexpr SpinRange kClshomenumRange{5, 600000};
inline constexpr SpinRange kClsnumRange{5, 600000};
inline constexpr SpinRange kNewsnumRange{1, 100};
inline constexpr SpinRange kCrawlGapRange{0, 1440};

// A number box shows a value outside its range at the nearer end.
int ClampToRange(int value, SpinRange range);

// The dialog's values. List fields hold the text the list shows (empty when
// nothing is selected).
struct SyssetForm {
  // "采集选项"
  int simnum = 0;
  std::string multiKey;
  bool news = false;
  bool blog = false;
  bool bbs = false;
  bool tieba = false;
  bool weibo = false;
  int days = 0;
  std::string wbuser;
  std::string wbpwd;
  std::string bk0;
  std::string orderCjfs;
  int crawlgap = 0; // minutes
  bool bprox = false;
  std::string proxip;
  int proxport = 0;
  int autorefreshtime = 0; // hidden
  std::string crawlMode;   // hidden, st0
  bool robotstxt = false;
  // "显示选项"
  int clshomenum = 0;
  int clsnum = 0;
  std::string pageStyle;       // bbbsStyle
  std::string categoryDisplay; // bClassbyKey
  std::string pageopenstyle;
  std::string explorer;
  std::string newinfo;
  std::string newstyle;
  bool showweb = false;
  bool showstock = false;
  bool mediaAllowed = false; // st1
  std::string webopenstyle;  // hidden
  int newsnum = 0;           // hidden
  // "其他选项"
  std::string jysoft;
  std::string stockweb;
  ItemList quoteSites; // stockview.hqweb in id order

  bool operator==(const SyssetForm&) const = default;
};

// The dialog's values for the in-memory settings.
SyssetForm FormFromSettings(const Settings& s, ItemList quoteSites);

// Copies the dialog's values into the settings (the trading program trimmed,
// st1 as 1 or 0). Values the dialog does not edit are left alone.
void ApplyForm(const SyssetForm& form, Settings& s);

} // namespace lanshan::settings
