#pragma once
// The information-source websites (table websource) that the website crawler
// and the site search work from: the management window's list and its single
// and batch changes. Ticks belong to the window; these take the ticked ids.

#include "core/catalog/outcome.h"
#include "core/catalog/website_address.h"
#include "core/store/database.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lanshan::catalog {

// Kinds a source is listed under.
inline constexpr char kSourceKindNews[] = "新闻";
inline constexpr char kSourceKindForum[] = "论坛";

// Collection modes as the lists show them (websource.idepth 2, 1, 0); the
// middle one is the preset.
inline constexpr char kModeDeep[] = "深度采集";
inline constexpr char kModeFast[] = "快速采集";
inline constexpr char kModeQuickest[] = "极速采集";
inline constexpr std::array<const char*, 3> kModeTexts = {kModeDeep, kModeFast, kModeQuickest};
inline constexpr int kPresetModePosition = 1;

// The workbook import's test for an address already listed, once per row;
// the column ignores ASCII letter case.
inline constexpr char kListedAddressSql[] = "select count(*) from websource where website=?";

// 2 "深度采集", 1 "快速采集", any other value "极速采集".
std::string ModeText(std::int64_t idepth);
// 0 "极速采集", 2 "深度采集", 1 for any other text.
std::int64_t ModeValue(std::string_view text);

namespace messages {
inline constexpr char kInfoSourceWindowNote[] = "请注意：信息源网站必须是个开放式的网站，不需要会员登录也能看"
                                                "到网站内容的。新浪腾讯之类的门户大网站不需要设为自"
                                                "定义信息源，已纳入普通采集。(参看常见问题解答)";
inline constexpr char kDeleteInfoSourceCaption[] = "删除信息源网站确认";
inline constexpr char kEditInfoSourceError[] = "修改自定义信息源网站出错:";
inline constexpr char kTickForMode[] = "请先勾选需要批量修改采集方式的网站!";
inline constexpr char kTickForKind[] = "请先勾选需要批量修改类别的网站!";
} // namespace messages

struct InfoSource {
  std::int64_t id = 0;
  std::string name;
  std::string address;
  std::string kind;
  std::int64_t depth = 0; // idepth
  std::string crawled;    // cjdt; empty until the crawler has taken the website
};

// Newest first.
std::vector<InfoSource> ListInfoSources(store::Database& db);

// `input` has passed CheckWebsiteInput. Names and addresses are unique; a new
// row has no crawl time, so the crawler takes it first. The outcome's id is
// the new row's.
Outcome AddInfoSource(store::Database& db, const WebsiteInput& input, std::string_view kind,
                      std::int64_t depth);
Outcome EditInfoSource(store::Database& db, std::int64_t id, const WebsiteInput& input, std::string_view kind,
                       std::int64_t depth);
// Items collected from the website stay.
Outcome DeleteInfoSource(store::Database& db, std::int64_t id);
std::string DeleteInfoSourceQuestion(std::string_view name); // "您确定要删除网站：…吗?"

// Batch changes: no ticked id gives the tick reminder; a database failure
// changes nothing and reports no message.
Outcome SetInfoSourcesMode(store::Database& db, const std::vector<std::int64_t>& ids, std::int64_t depth);
Outcome SetInfoSourcesKind(store::Database& db, const std::vector<std::int64_t>& ids, std::string_view kind);

} // namespace lanshan::catalog
