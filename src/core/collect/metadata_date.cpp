/*
 * Looks for a publish time the page states about itself, in three sources in turn: meta tags,
 * JSON-LD scripts, and time tags in the first article element. Every value found goes through
 * DateOfValue, which turns a machine-written time into local text, else falls back to
 * FindPublishDate, and rejects any result not starting with a 20xx year. Caps on tags, script
 * bytes and JSON values bound the work on any page.
 */
#include "core/collect/metadata_date.h"

#include "core/collect/article_check.h"
#include "core/text/iso_date_time.h"
#include "core/text/json_value.h"
#include "core/text/tag_attributes.h"
#include "core/text/text_search.h"

#include <algorithm>
#include <array>
#include <optional>

namespace lanshan::collect {

using text::AttributeValue;
using text::FindStartTags;
using text::JsonValue;
using text::ReadTagAttributes;

namespace {

// Enough for any real page's head and structured data; a hostile page costs no more.
constexpr std::size_t kMaxTags = 300;
// A JSON-LD body longer than this is cut before parsing; if the cut body does not parse, that
// script gives no date.
constexpr std::size_t kMaxScriptBytes = 256 * 1024;
// Counts the values visited in one script's tree; the count is shared across the recursion through
// the walked reference.
constexpr int kMaxJsonWalk = 2000;

bool InYears(std::string_view date) {
  return date.size() >= 4 && date.substr(0, 2) == "20" && text::IsInt32Text(date.substr(2, 2));
}

// A stated value as stored date text, or "".
std::string DateOfValue(std::string_view value) {
  std::string date = text::IsoDateTimeAsLocalText(value).value_or(std::string());
  if (date.empty()) date = FindPublishDate(value);
  return InYears(date) ? date : std::string();
}

std::string FromMetaTags(std::string_view page) {
  static constexpr std::array<std::string_view, 3> kNames = {"pubdate", "publishdate", "publish_time"};
  std::string named;
  for (const std::string_view tag : FindStartTags(page, "meta", kMaxTags)) {
    const auto attributes = ReadTagAttributes(tag);
    const std::optional<std::string> content = AttributeValue(attributes, "content");
    if (!content) continue;
    // Tested before the name test so that this property wins at once, even over a named tag seen
    // earlier.
    if (text::AsciiLower(AttributeValue(attributes, "property").value_or("")) == "article:published_time") {
      std::string date = DateOfValue(*content);
      if (!date.empty()) return date;
    }
    // Only the first named tag that yields a date is kept; a named tag whose value gives "" leaves
    // named empty, so a later one can still fill it.
    if (!named.empty()) continue;
    const std::string name = text::AsciiLower(AttributeValue(attributes, "name").value_or(""));
    const bool listed = std::find(kNames.begin(), kNames.end(), name) != kNames.end();
    if (listed || text::AsciiLower(AttributeValue(attributes, "itemprop").value_or("")) == "datepublished")
      named = DateOfValue(*content);
  }
  // Reached only after every scanned tag, so an article:published_time anywhere among them beats a
  // named tag.
  return named;
}

bool IsArticleType(const JsonValue* type) {
  static constexpr std::array<std::string_view, 3> kTypes = {"NewsArticle", "Article", "BlogPosting"};
  const auto listed = [](const JsonValue& v) {
    return v.kind == JsonValue::Kind::String &&
           std::find(kTypes.begin(), kTypes.end(), v.text) != kTypes.end();
  };
  if (type == nullptr) return false;
  if (type->kind == JsonValue::Kind::Array)
    return std::any_of(type->items.begin(), type->items.end(), listed);
  return listed(*type);
}

// Depth first through arrays, @graph and every member, at most kMaxJsonWalk values.
std::string FromJsonValue(const JsonValue& value, int& walked) {
  // Once the budget is spent, every remaining call returns "" at once, which ends the walk without
  // a date.
  if (++walked > kMaxJsonWalk) return {};
  if (value.kind == JsonValue::Kind::Object && IsArticleType(value.Member("@type"))) {
    const JsonValue* published = value.Member("datePublished");
    if (published != nullptr && published->kind == JsonValue::Kind::String) {
      std::string date = DateOfValue(published->text);
      if (!date.empty()) return date;
    }
  }
  // An article object whose date is missing or unusable is still searched inside, as is every
  // other value.
  for (const JsonValue& item : value.items) {
    std::string date = FromJsonValue(item, walked);
    if (!date.empty()) return date;
  }
  return {};
}

std::string FromJsonLd(std::string_view page) {
  for (const std::string_view tag : FindStartTags(page, "script", kMaxTags)) {
    const std::string type = text::AsciiLower(AttributeValue(ReadTagAttributes(tag), "type").value_or(""));
    if (text::TrimBlanks(type) != "application/ld+json") continue;
    // The body starts right after the start tag and runs to the next "</script" in any case, or to
    // the end of the page when there is none.
    const std::size_t start = static_cast<std::size_t>(tag.data() + tag.size() - page.data());
    const std::size_t end = std::min(text::FindTextNoCase("</script", page, start), page.size());
    const std::string_view body = page.substr(start, std::min(end - start, kMaxScriptBytes));
    const std::optional<JsonValue> json = text::ParseJson(body);
    int walked = 0;
    std::string date = json ? FromJsonValue(*json, walked) : std::string();
    if (!date.empty()) return date;
  }
  return {};
}

std::string FromArticleTime(std::string_view page) {
  // Only the first <article> is searched; a time tag outside it is not used.
  const std::vector<std::string_view> articles = FindStartTags(page, "article", 1);
  if (articles.empty()) return {};
  const std::size_t start = static_cast<std::size_t>(articles.front().data() - page.data());
  const std::size_t end = std::min(text::FindTextNoCase("</article", page, start), page.size());
  for (const std::string_view tag : FindStartTags(page.substr(start, end - start), "time", kMaxTags)) {
    const std::optional<std::string> stated = AttributeValue(ReadTagAttributes(tag), "datetime");
    std::string date = stated ? DateOfValue(*stated) : std::string();
    if (!date.empty()) return date;
  }
  return {};
}

} // namespace

std::string FindMetadataDate(std::string_view page) {
  for (const auto find : {FromMetaTags, FromJsonLd, FromArticleTime}) {
    std::string date = find(page);
    if (!date.empty()) return date;
  }
  return {};
}

} // namespace lanshan::collect
