/*
 * Reads RSS, RDF and Atom feeds from raw bytes. ReadFeed checks the leading bytes for a feed root,
 * then decodes by byte-order mark or XML declaration. FeedParser walks XmlCursor's tokens with a
 * stack of open element names, collects one PendingEntry's fields at a time, and turns each
 * finished entry into a FeedEntry. Unusable entries and fields are not errors: each case is
 * counted in Feed::problems, which DescribeProblems puts into words.
 */
#include "core/collect/feed_reader.h"

#include "core/collect/feed_dates.h"
#include "core/collect/feed_text.h"
#include "core/collect/feed_xml.h"
#include "core/net/charset.h"
#include "core/text/text_search.h"

#include <algorithm>
#include <optional>

namespace lanshan::collect {

namespace {

constexpr std::size_t kPrologScan = 64u * 1024u;
// Elements nested deeper are read as text of the element around them.
constexpr std::size_t kMaxDepth = 1024;
// How far up an end tag looks for the element it closes; a stray one is ignored.
constexpr std::size_t kCloseSearch = 16;

bool Blank(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    // The mark can also stand in raw bytes, so a UTF-8 feed with a mark passes DetectFeed before
    // decoding. Adding 2 here, plus the loop's own step, moves past the mark's three bytes.
    if (s.substr(i).starts_with("\xEF\xBB\xBF")) { // a byte-order mark left in decoded text
      i += 2;
      continue;
    }
    return false;
  }
  return true;
}

FeedFormat FormatOfRoot(std::string_view name) {
  const std::string local = LocalName(name);
  if (local == "rss") return FeedFormat::Rss;
  if (local == "rdf") return FeedFormat::Rdf;
  if (local == "feed") return FeedFormat::Atom;
  return FeedFormat::None;
}

// The declared encoding, unless the declaration names a wide one that the
// bytes cannot be (text handed on already decoded).
std::string ByteEncoding(std::string_view bytes) {
  std::string name = net::XmlDeclaredEncoding(bytes);
  if ((name.starts_with("utf-16") || name.starts_with("utf-32")) &&
      bytes.find('\0') == std::string_view::npos)
    name.clear();
  return name;
}

std::string DecodeFeedBytes(std::string_view bytes) {
  std::string text;
  // Byte-order marks take precedence over the declaration. The UTF-8 and GB18030 marks are cut off
  // before decoding; the UTF-16 one goes to the decoder with the bytes.
  if (bytes.starts_with("\xEF\xBB\xBF"))
    text = net::DecodeToUtf8(bytes.substr(3), "utf-8");
  else if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
    text = net::DecodeToUtf8(bytes, "utf-16");
  else if (bytes.starts_with("\x84\x31\x95\x33"))
    text = net::DecodeToUtf8(bytes.substr(4), "gb18030");
  else
    text = net::DecodeToUtf8(bytes, ByteEncoding(bytes));
  // Drops any mark still standing at the start of the decoded text.
  if (std::string_view(text).starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  return text;
}

enum class Field { None, Title, Link, Guid, Published, Updated, Description, Content };

Field FieldOf(const std::string& local) {
  if (local == "title") return Field::Title;
  if (local == "link") return Field::Link;
  if (local == "guid") return Field::Guid;
  if (local == "pubdate" || local == "date" || local == "published" || local == "issued" ||
      local == "created")
    return Field::Published;
  if (local == "updated" || local == "modified") return Field::Updated;
  if (local == "description" || local == "summary") return Field::Description;
  if (local == "encoded" || local == "content") return Field::Content;
  return Field::None;
}

// One entry while it is being read. linkFromHref marks a link taken from an href, which no later
// link element may replace; guidIsLink turns false when isPermaLink="false" is seen.
struct PendingEntry {
  std::string title;
  bool plainTitle = false; // Atom's type="text"
  std::string link;
  bool linkFromHref = false;
  std::string guid;
  bool guidIsLink = true;
  std::string about;
  std::string published;
  std::string updated;
  std::string description;
  std::string content;
};

// Walks the token stream once. stack_ holds the open elements' local names, entry_ is the entry
// being read (opened at depth entryLevel_), and field_ is the entry child whose text is being
// collected (opened at fieldLevel_). Only direct children of the entry become fields, and only one
// field is open at a time.
class FeedParser {
public:
  FeedParser(Feed& feed, std::string_view feedUrl, const FeedLimits& limits)
      : feed_(feed), feedUrl_(feedUrl), limits_(limits),
        entryName_(feed.format == FeedFormat::Atom ? "entry" : "item") {}

  void Run(std::string_view text) {
    XmlCursor cursor(text);
    for (XmlToken token = cursor.Next(); token.kind != XmlToken::Kind::End_of_input; token = cursor.Next()) {
      switch (token.kind) {
      case XmlToken::Kind::Start:
        Open(token);
        break;
      case XmlToken::Kind::End:
        Close(LocalName(token.name));
        break;
      case XmlToken::Kind::Text:
        Text(token);
        break;
      case XmlToken::Kind::End_of_input:
        break;
      }
    }
    // Popping each remaining level finishes an entry that the input cut off.
    while (!stack_.empty())
      Pop(); // an unclosed last entry still counts
    if (cursor.SawEntityDeclarations()) Note(FeedProblem::EntityDeclared);
    if (unknownEntities_ > 0) Note(FeedProblem::UnknownEntity, unknownEntities_);
  }

private:
  void Note(FeedProblem p, int n = 1) { feed_.problems[static_cast<std::size_t>(p)] += n; }

  void Open(const XmlToken& token) {
    // Past the depth cap a start tag is not pushed, so its content goes to the field already open.
    if (stack_.size() >= kMaxDepth) return;
    const std::string local = LocalName(token.name);
    const std::size_t level = stack_.size();
    stack_.push_back(local);
    if (!entry_) {
      // An entry opens at its element name at any depth, but never inside another open entry.
      if (local == entryName_) {
        entry_.emplace();
        entryLevel_ = level;
        entry_->about = XmlAttribute(token.attrs, "rdf:about");
      }
    } else if (field_ == Field::None && level == entryLevel_ + 1) {
      StartField(local, token.attrs);
      if (field_ != Field::None) fieldLevel_ = level;
    }
    // A self-closing tag is popped at once, so <link href="..."/> both opens and closes its field.
    if (token.selfClosing) Pop();
  }

  void StartField(const std::string& local, std::string_view attrs) {
    field_ = FieldOf(local);
    switch (field_) {
    case Field::Title: {
      const std::string type = text::AsciiLower(XmlAttribute(attrs, "type"));
      entry_->plainTitle = feed_.format == FeedFormat::Atom && (type.empty() || type == "text");
      // Clearing the title lets a later title element replace an earlier one instead of adding to
      // it.
      entry_->title.clear();
      break;
    }
    case Field::Link: {
      const std::string href = XmlAttribute(attrs, "href");
      if (href.empty()) break; // RSS: the address is the element's text
      const std::string rel = text::AsciiLower(XmlAttribute(attrs, "rel"));
      // Only the first href with no rel, or with rel="alternate", is taken. Setting field_ to None
      // makes the parser ignore any text inside the element.
      if ((rel.empty() || rel == "alternate") && !entry_->linkFromHref) {
        entry_->link = Capped(href);
        entry_->linkFromHref = true;
      }
      field_ = Field::None;
      break;
    }
    case Field::Guid:
      entry_->guidIsLink = text::AsciiLower(XmlAttribute(attrs, "ispermalink")) != "false";
      break;
    default:
      break;
    }
    // A repeated date or text element adds nothing to the first one.
    if (std::string* target = Target(); target && !target->empty() && field_ != Field::Title)
      field_ = Field::None;
    // Once an href gave the link, RSS-style link text is ignored.
    if (field_ == Field::Link && entry_->linkFromHref) field_ = Field::None;
  }

  std::string* Target() {
    if (!entry_) return nullptr;
    switch (field_) {
    case Field::Title:
      return &entry_->title;
    case Field::Link:
      return &entry_->link;
    case Field::Guid:
      return &entry_->guid;
    case Field::Published:
      return &entry_->published;
    case Field::Updated:
      return &entry_->updated;
    case Field::Description:
      return &entry_->description;
    case Field::Content:
      return &entry_->content;
    case Field::None:
      break;
    }
    return nullptr;
  }

  std::string Capped(std::string s) const {
    if (s.size() > limits_.maxFieldBytes) s = CutUtf8(s, limits_.maxFieldBytes);
    return s;
  }

  void Text(const XmlToken& token) {
    std::string* target = Target();
    // Text beyond maxFieldBytes is dropped: each chunk is cut to the room left, and any overshoot
    // after entity decoding is cut back with CutUtf8.
    if (!target || target->size() >= limits_.maxFieldBytes) return;
    if (token.cdata)
      target->append(token.raw.substr(0, limits_.maxFieldBytes - target->size()));
    else
      AppendXmlText(*target, token.raw.substr(0, limits_.maxFieldBytes - target->size()), unknownEntities_);
    if (target->size() > limits_.maxFieldBytes) *target = Capped(std::move(*target));
  }

  void Close(const std::string& local) {
    // Only the kCloseSearch innermost elements are searched. A match pops that element and every
    // element left open inside it. Example: with rss, channel, item, description, p open,
    // </description> pops p and description.
    const std::size_t reach = std::min(stack_.size(), kCloseSearch);
    for (std::size_t i = 1; i <= reach; ++i) {
      if (stack_[stack_.size() - i] != local) continue;
      for (std::size_t n = 0; n < i; ++n)
        Pop();
      return;
    }
  }

  void Pop() {
    stack_.pop_back();
    const std::size_t level = stack_.size();
    // Leaving the field's own level ends the field. Reaching the entry's level finishes the entry,
    // whether by its own end tag or by an enclosing one.
    if (field_ != Field::None && level == fieldLevel_) field_ = Field::None;
    if (entry_ && level == entryLevel_) {
      FinishEntry(*entry_);
      entry_.reset();
      field_ = Field::None;
    }
  }

  void FinishEntry(PendingEntry& e) {
    FeedEntry entry;
    entry.title = e.plainTitle ? CollapseBlanks(e.title) : HtmlToText(e.title);
    if (entry.title.empty()) return Note(FeedProblem::NoTitle);
    std::string link = e.link;
    // Link fallbacks, in order: the link element, then the guid when it is a permalink and a web
    // address, then rdf:about.
    if (TrimmedEmpty(link) && e.guidIsLink && IsWebAddress(e.guid)) link = e.guid;
    if (TrimmedEmpty(link)) link = e.about;
    entry.link = ResolveFeedLink(feedUrl_, link);
    if (entry.link.empty()) return Note(FeedProblem::NoLink);
    // published wins over updated. A date that cannot be read drops the entry, while no date at
    // all leaves entry.date as FeedEntry sets it.
    const std::string& dateText = !TrimmedEmpty(e.published) ? e.published : e.updated;
    if (!TrimmedEmpty(dateText)) {
      const std::optional<text::LocalDateTime> date = ParseFeedDate(dateText);
      if (!date) return Note(FeedProblem::BadDate);
      entry.date = text::FormatDateTime(*date);
    }
    entry.text = Capped(HtmlToText(!TrimmedEmpty(e.description) ? e.description : e.content));
    // The entry limit is checked last, so TooManyEntries counts only entries that were otherwise
    // usable.
    if (feed_.entries.size() >= limits_.maxEntries) return Note(FeedProblem::TooManyEntries);
    feed_.entries.push_back(std::move(entry));
  }

  Feed& feed_;
  std::string_view feedUrl_;
  const FeedLimits& limits_;
  const std::string entryName_;
  std::vector<std::string> stack_; // local names of the open elements
  std::optional<PendingEntry> entry_;
  std::size_t entryLevel_ = 0;
  Field field_ = Field::None;
  std::size_t fieldLevel_ = 0;
  int unknownEntities_ = 0;
};

} // namespace

FeedFormat DetectFeed(std::string_view text) {
  // Only the first kPrologScan bytes are tokenized. The first start tag decides; non-blank text,
  // CDATA or an end tag before it means no feed.
  XmlCursor cursor(text.substr(0, kPrologScan));
  for (XmlToken token = cursor.Next(); token.kind != XmlToken::Kind::End_of_input; token = cursor.Next()) {
    if (token.kind == XmlToken::Kind::Start) return FormatOfRoot(token.name);
    if (token.kind != XmlToken::Kind::Text || token.cdata || !Blank(token.raw)) return FeedFormat::None;
  }
  return FeedFormat::None;
}

bool Feed::HasProblems() const {
  return std::any_of(problems.begin(), problems.end(), [](int n) { return n > 0; });
}

Feed ReadFeed(std::string_view bytes, std::string_view feedUrl, const FeedLimits& limits) {
  Feed feed;
  // A page is known from its first bytes, before any decoding; only a wide
  // or GB18030 byte-order mark needs the text decoded first.
  const bool wide =
      bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF") || bytes.starts_with("\x84\x31\x95\x33");
  // The raw check saves decoding for ordinary pages. Bytes behind a UTF-16 or GB18030 mark cannot
  // be tokenized raw, so they are decoded first.
  if (!wide && DetectFeed(bytes) == FeedFormat::None) return feed;
  // Bytes past maxBytes are cut before decoding. TooLarge is recorded only if the rest still reads
  // as a feed.
  const bool capped = bytes.size() > limits.maxBytes;
  const std::string text = DecodeFeedBytes(bytes.substr(0, limits.maxBytes));
  feed.format = DetectFeed(text);
  if (feed.format == FeedFormat::None) return feed;
  if (capped) feed.problems[static_cast<std::size_t>(FeedProblem::TooLarge)] = 1;
  FeedParser(feed, feedUrl, limits).Run(text);
  return feed;
}

std::string DescribeProblems(const Feed& feed) {
  // Clauses are joined by a full-width semicolon in a fixed order, and the result is empty when
  // none of these problems is counted.
  std::string out;
  const auto add = [&out](const std::string& clause) {
    if (!out.empty()) out += "；";
    out += clause;
  };
  const auto n = [&feed](FeedProblem p) { return std::to_string(feed.Problem(p)); };
  if (feed.Problem(FeedProblem::TooLarge)) add("内容过大，超出部分未读");
  if (feed.Problem(FeedProblem::TooManyEntries))
    add("条目过多，" + n(FeedProblem::TooManyEntries) + "条未读");
  if (feed.Problem(FeedProblem::EntityDeclared)) add("文档类型中的实体定义已忽略");
  if (feed.Problem(FeedProblem::UnknownEntity))
    add(n(FeedProblem::UnknownEntity) + "处未定义的实体按原文保留");
  if (feed.Problem(FeedProblem::NoTitle)) add(n(FeedProblem::NoTitle) + "条没有标题，已跳过");
  if (feed.Problem(FeedProblem::NoLink)) add(n(FeedProblem::NoLink) + "条没有可用链接，已跳过");
  if (feed.Problem(FeedProblem::BadDate)) add(n(FeedProblem::BadDate) + "条日期无法识别，已跳过");
  return out;
}

} // namespace lanshan::collect
