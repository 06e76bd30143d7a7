/*
 * CheckClearRequest enforces the dialog's rules, and ClearBatchSql builds the batched delete for
 * an item kind or for subscriptions. ClearData walks ClearObject in enum order and runs each
 * chosen object once: batched for collected items, a single statement for catalogue tables. Its
 * progress callback adds the rows removed by earlier objects to the running batch count. The
 * outcome records each step and flags keyword or common-website changes.
 */
#include "core/store/clear_data.h"

#include <algorithm>
#include <exception>

namespace lanshan::store {

namespace {

// The rejected text is appended to this message.
constexpr char kBadDay[] = "发布时间必须是 yyyy-MM-dd 格式的日期：";

bool Has(const std::vector<ClearObject>& objects, ClearObject object) {
  return std::find(objects.begin(), objects.end(), object) != objects.end();
}

bool IsItemKind(ClearObject object) {
  // Relies on enum order: News through Weibo are the kinds deleted from newstab.
  return object <= ClearObject::Weibo;
}

SqlText TableStatement(ClearObject object) {
  switch (object) {
  case ClearObject::Keywords:
    return SqlText("delete from keystrings");
  case ClearObject::Categories:
    return SqlText("delete from clstab");
  case ClearObject::CommonWebsites:
    return SqlText("delete from weblink");
  // Only InfoSourceSites reaches here, because ClearData calls this only for objects from Keywords
  // on.
  default:
    return SqlText("delete from websource");
  }
}

int DaysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // Month must be 1..12, which IsDayText checks first. Example: 1900 is divisible by 100 but not
  // by 400, so its February has 28 days; 2000 gives 29.
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// Expects ASCII digits only, which IsDayText checks first. Four digits cannot overflow.
int Number(std::string_view digits) {
  int value = 0;
  for (char c : digits)
    value = value * 10 + (c - '0');
  return value;
}

} // namespace

// Subscription items carry no origin, so every origin clears them alike.
// The kind and the day are a range of newstabkindday, which also holds the
// origin flag: a batch reads the rows it removes and, of the kind's rows
// before the day, those of the other origin, never the other kinds'.
SqlText ClearBatchSql(ClearObject object, const ClearRequest& request) {
  // Subscriptions live in blogstab and ignore the origin; the day is their only filter.
  if (object == ClearObject::Subscriptions)
    return SqlText("delete from blogstab where id in (select id from blogstab where dtime<? limit ?)",
                   request.before);
  // The kind's caption is the newstype value the rows are matched on.
  SqlText sql("delete from newstab where id in (select id from newstab where newstype=?",
              std::string(CaptionOf(object)));
  // A missing origin flag counts as an item of no user-named website.
  if (request.origin == ClearOrigin::OtherWebsites) sql.Add(" and coalesce(userdefine,0)=0");
  if (request.origin == ClearOrigin::UserWebsites) sql.Add(" and userdefine<>0");
  // The limit sits inside the subquery as the last placeholder, after the day, so BatchedDelete
  // can supply it.
  sql.Add(" and dtime<? limit ?)", request.before);
  return sql;
}

std::string_view CaptionOf(ClearObject object) {
  // The object must be one of the listed enumerators; it indexes the array directly.
  return kClearObjectCaptions[static_cast<std::size_t>(object)];
}

std::optional<ClearObject> ClearObjectNamed(std::string_view caption) {
  for (std::size_t i = 0; i < kClearObjectCaptions.size(); ++i)
    if (kClearObjectCaptions[i] == caption) return static_cast<ClearObject>(i);
  return std::nullopt;
}

bool IsLostForGood(ClearObject object) {
  // Relies on enum order: Keywords and every object after it.
  return object >= ClearObject::Keywords;
}

std::optional<ClearOrigin> ClearOriginNamed(std::string_view caption) {
  for (std::size_t i = 0; i < kClearOriginCaptions.size(); ++i)
    if (kClearOriginCaptions[i] == caption) return static_cast<ClearOrigin>(i);
  return std::nullopt;
}

bool IsDayText(std::string_view text) {
  // Shape first: exactly ten characters, dashes at positions 4 and 7, digits everywhere else. A
  // day past its month's length then fails the calendar test.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (i != 4 && i != 7 && (text[i] < '0' || text[i] > '9')) return false;
  const int year = Number(text.substr(0, 4));
  const int month = Number(text.substr(5, 2));
  const int day = Number(text.substr(8, 2));
  // Year 0 is refused.
  return year >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= DaysIn(year, month);
}

std::string CheckClearRequest(const ClearRequest& request) {
  if (request.objects.empty()) return kClearNothingChosen;
  if (Has(request.objects, ClearObject::Categories) && !Has(request.objects, ClearObject::Keywords))
    return kClearCategoriesNeedKeywords;
  const bool clearsItems =
      std::any_of(request.objects.begin(), request.objects.end(), [](ClearObject object) {
        return IsItemKind(object) || object == ClearObject::Subscriptions;
      });
  // Only item kinds and subscriptions need the day, so a request with only catalogue objects
  // passes with any before text.
  if (clearsItems && !IsDayText(request.before)) return kBadDay + request.before;
  return {};
}

ClearOutcome ClearData(Database& db, const ClearRequest& request, const BatchedDelete::Progress& progress,
                       const DeleteBatching& batching) {
  ClearOutcome outcome;
  outcome.message = CheckClearRequest(request);
  if (!outcome.message.empty()) return outcome;
  // The progress lambda captures this by reference, so the count it reports grows across objects.
  std::int64_t removedBefore = 0; // by the objects already cleared
  BatchedDelete batches(db, batching, {}, [&](std::int64_t removed) {
    if (progress) progress(removedBefore + removed);
  });
  try {
    // Walks the enum rather than request.objects, so the order is fixed and a duplicate entry runs
    // once.
    for (std::size_t i = 0; i < kClearObjectCount; ++i) {
      const auto object = static_cast<ClearObject>(i);
      if (!Has(request.objects, object)) continue;
      std::int64_t removed = 0;
      if (IsLostForGood(object)) {
        // The catalogue tables are small: one statement each.
        TableStatement(object).Prepare(db).Run();
        removed = db.Changes();
      } else {
        // One BatchedDelete serves every kind, so the batch size it settled on carries over to the
        // next kind.
        removed = batches.Run(ClearBatchSql(object, request));
      }
      removedBefore += removed;
      outcome.steps.push_back({object, removed});
      if (object == ClearObject::Keywords || object == ClearObject::Categories)
        outcome.keywordTreeChanged = true;
      if (object == ClearObject::CommonWebsites) outcome.commonWebsitesCleared = true;
    }
  } catch (const std::exception& e) {
    // steps keeps the objects already cleared, which stay deleted, and ok stays false.
    outcome.message = kClearFailed + std::string(e.what());
    return outcome;
  }
  outcome.ok = true;
  outcome.message = kClearDone;
  return outcome;
}

} // namespace lanshan::store
