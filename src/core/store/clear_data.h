#pragma once
// Clearing chosen kinds of data (the clear-data dialog and `lanshan-cli
// clear`): collected items older than a day, by kind and origin, and whole
// catalogue tables. The texts are the dialog's own.

#include "core/store/batched_delete.h"
#include "core/store/database.h"
#include "core/store/sql_text.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lanshan::store {

inline constexpr char kClearQuestion[] = "您确定要做数据清除么？";
inline constexpr char kClearQuestionCaption[] = "数据清除确认";
inline constexpr char kClearDone[] = "数据清除完成!";
inline constexpr char kClearNothingChosen[] = "请先选择需要清除的数据对像!";
inline constexpr char kClearCategoriesNeedKeywords[] = "清除分类和栏目必须先选择清除关键词!";
inline constexpr char kClearFailed[] = "清除数据时出错：";

// The objects in the order they are cleared.
enum class ClearObject {
  News,
  Blogs,
  Forums,
  Tieba,
  Weibo,
  Subscriptions,
  Keywords,        // lost for good
  Categories,      // lost for good; only together with Keywords
  CommonWebsites,  // lost for good
  InfoSourceSites, // lost for good
};
inline constexpr std::size_t kClearObjectCount = 10;

// The captions, in ClearObject order: the check boxes and the CLI's names.
inline constexpr std::array<std::string_view, kClearObjectCount> kClearObjectCaptions = {
    "新闻",     "博客",
    "论坛",     "贴吧",
    "微博",     "订阅新闻",
    "关键词",   "关键词分类和栏目",
    "常用网站", "自定义信息源网站"};

std::string_view CaptionOf(ClearObject object);
std::optional<ClearObject> ClearObjectNamed(std::string_view caption);
// Whether the object is a catalogue table that cannot be collected again.
bool IsLostForGood(ClearObject object);

// Which collected items of a kind go.
enum class ClearOrigin { All, OtherWebsites, UserWebsites };
inline constexpr std::array<std::string_view, 3> kClearOriginCaptions = {"全部", "非自定义信息来源网站",
                                                                         "自定义信息来源网站"};
std::optional<ClearOrigin> ClearOriginNamed(std::string_view caption);

struct ClearRequest {
  std::vector<ClearObject> objects; // any order; each at most once counts
  ClearOrigin origin = ClearOrigin::All;
  std::string before; // "yyyy-MM-dd": items published before this day go
};

// Whether a text is a real calendar day written "yyyy-MM-dd".
bool IsDayText(std::string_view text);

// The rules the dialog enforces before anything is deleted: empty when the
// request may run, else the message to show.
std::string CheckClearRequest(const ClearRequest& request);

// One batch of an item kind (its text ends with "limit ?)"), as ClearData
// hands it to BatchedDelete.
SqlText ClearBatchSql(ClearObject object, const ClearRequest& request);

struct ClearStep {
  ClearObject object;
  std::int64_t removed = 0;
};

struct ClearOutcome {
  bool ok = false;
  std::string message;          // kClearDone, or kClearFailed + the engine's text
  std::vector<ClearStep> steps; // the statements that ran, in order
  bool keywordTreeChanged = false;
  bool commonWebsitesCleared = false;
};

// The user waits for a clear, unlike for the start-up purge: longer batches
// (fewer pauses), still far under the collectors' busy time-out.
inline constexpr DeleteBatching kClearBatching{.batchTarget = std::chrono::milliseconds(500)};

// Runs the request's statements in order, each on its own; a failure stops
// there and the ones before stay done. Collected items go in batches, so
// collectors writing beside it are never shut out for long (a whole kind in
// one statement held the write lock past their busy time-out); `progress`
// hears the rows removed so far, between batches. The request must have
// passed CheckClearRequest (a request that has not is refused with its
// message).
ClearOutcome ClearData(Database& db, const ClearRequest& request,
                       const BatchedDelete::Progress& progress = {},
                       const DeleteBatching& batching = kClearBatching);

} // namespace lanshan::store
