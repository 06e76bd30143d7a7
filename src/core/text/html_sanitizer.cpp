/*
 * Sanitizes HTML in one left-to-right pass. Run sends '<' to Tag, escapes stray '>' and bare '&',
 * copies well-formed character references except numeric ones naming bidi controls, and passes
 * other characters to Character. Tag discards comments and declarations, skips dangerous elements
 * along with their content, and keeps allowed tags on a stack (open_, with per-tag counts in
 * openCount_). End tags therefore close only what is open, and Run closes the rest, so the output
 * is balanced. Link and image addresses are decoded, checked by SafeHttpUrl and re-escaped.
 */
#include "core/text/html_sanitizer.h"

#include "core/text/character_reference.h"
#include "core/text/html_escape.h"
#include "core/text/utf8.h"

#include <array>
#include <cctype>
#include <vector>

namespace lanshan::text {

namespace {

// Elements kept (without attributes unless named below). br is void.
constexpr std::array<std::string_view, 9> kKeptTags{"em", "b", "i", "strong", "u", "font", "br", "a", "img"};
// These indexes must match the positions of "br", "a" and "img" in kKeptTags.
constexpr int kBr = 6;
constexpr int kA = 7;
constexpr int kImg = 8;

// Elements dropped together with everything up to their end tag.
constexpr std::array<std::string_view, 17> kDroppedWithContent{
    "script", "style", "iframe",   "object",   "applet", "noscript", "noembed", "noframes", "frameset",
    "svg",    "math",  "template", "textarea", "title",  "xmp",      "select",  "plaintext"};

// Start tags beyond this nesting depth are dropped without output.
constexpr std::size_t kMaxOpenTags = 64;

char Lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}
bool IsAsciiAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiAlnum(char c) {
  return IsAsciiAlpha(c) || (c >= '0' && c <= '9');
}
bool IsSpace(char c) {
  // '/' counts as a separator, so "<img/src=…>" and self-closing slashes split attributes.
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '/';
}

// Case-insensitive search for a lower-case needle.
std::size_t FindNoCase(std::string_view hay, std::string_view needle, std::size_t from) {
  // `needle` must be lower case; only hay is lowered.
  if (needle.empty() || hay.size() < needle.size()) return std::string_view::npos;
  for (std::size_t i = from; i + needle.size() <= hay.size(); ++i) {
    std::size_t k = 0;
    while (k < needle.size() && Lower(hay[i + k]) == needle[k])
      ++k;
    if (k == needle.size()) return i;
  }
  return std::string_view::npos;
}

struct Attribute {
  std::string name;
  std::string value;
};

std::vector<Attribute> ParseAttributes(std::string_view body) {
  std::vector<Attribute> attributes;
  std::size_t i = 0;
  while (i < body.size()) {
    while (i < body.size() && IsSpace(body[i]))
      ++i;
    if (i >= body.size()) break;
    const std::size_t nameStart = i;
    while (i < body.size() && !IsSpace(body[i]) && body[i] != '=')
      ++i;
    Attribute attribute;
    for (std::size_t k = nameStart; k < i; ++k)
      attribute.name.push_back(Lower(body[k]));
    while (i < body.size() && (body[i] == ' ' || body[i] == '\t' || body[i] == '\n' || body[i] == '\r'))
      ++i;
    if (i < body.size() && body[i] == '=') {
      ++i;
      while (i < body.size() && (body[i] == ' ' || body[i] == '\t' || body[i] == '\n' || body[i] == '\r'))
        ++i;
      if (i < body.size() && (body[i] == '"' || body[i] == '\'')) {
        const char quote = body[i++];
        // An unterminated quote takes the rest of the body as the value.
        const std::size_t end = body.find(quote, i);
        const std::size_t stop = end == std::string_view::npos ? body.size() : end;
        attribute.value = body.substr(i, stop - i);
        i = stop == body.size() ? stop : stop + 1;
      } else {
        const std::size_t start = i;
        while (i < body.size() && body[i] != ' ' && body[i] != '\t' && body[i] != '\n' && body[i] != '\r')
          ++i;
        attribute.value = body.substr(start, i - start);
      }
    }
    if (nameStart == i) ++i; // a lone '=' or similar: skip it
    attributes.push_back(std::move(attribute));
  }
  return attributes;
}

std::string SafeAddressOf(const std::vector<Attribute>& attributes, std::string_view name) {
  for (const Attribute& attribute : attributes) {
    // The first attribute with that name wins. The empty fallback makes "" mean missing or
    // refused: href="javascript&colon;x" decodes to "javascript:x" and yields "".
    if (attribute.name == name) return SafeHttpUrl(DecodeAttributeReferences(attribute.value), "");
  }
  return {};
}

class Sanitizer {
public:
  Sanitizer(std::string_view input, const SanitizeOptions& options) : in_(input), options_(options) {
    out_.reserve(input.size() + input.size() / 8);
  }

  std::string Run() {
    while (pos_ < in_.size()) {
      const char c = in_[pos_];
      if (c == '<') {
        Tag();
      } else if (c == '>') {
        out_ += "&gt;";
        ++pos_;
      } else if (c == '&') {
        const std::size_t length = CharacterReferenceLength(in_, pos_);
        if (length > 0) {
          const std::string_view reference = in_.substr(pos_, length);
          // NumericReferenceValue is 0 for named references, so only numeric bidi references such
          // as "&#x202E;" are dropped; the rest are copied verbatim.
          if (!IsBidiControl(NumericReferenceValue(reference))) out_.append(reference);
          pos_ += length;
        } else {
          // An '&' that starts no well-formed reference is escaped, as in "AT&T".
          out_ += "&amp;";
          ++pos_;
        }
      } else {
        Character();
      }
    }
    // Closing what is left keeps the output balanced: "<b>x" becomes "<b>x</b>".
    while (!open_.empty())
      Close();
    return std::move(out_);
  }

private:
  void Character() {
    const std::size_t start = pos_;
    const char32_t cp = NextCodePoint(in_, pos_);
    if (cp == 0x7F || (cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r') || IsBidiControl(cp)) return;
    if (cp == kReplacementChar)
      AppendUtf8(out_, cp);
    else
      out_.append(in_.substr(start, pos_ - start));
  }

  // Position of the first '>' at or after `from`; remembered so that a long
  // run of '<' without any '>' is scanned once, not once per '<'.
  std::size_t NextGreater(std::size_t from) {
    // pos_ only moves forward, so a cached '>' at or after `from` is the first one there, and once
    // no '>' is found, none turns up later; this keeps a run of unmatched '<' linear.
    if (nextGreater_ != std::string_view::npos && nextGreater_ >= from) return nextGreater_;
    if (noMoreGreater_) return std::string_view::npos;
    nextGreater_ = in_.find('>', from);
    if (nextGreater_ == std::string_view::npos) noMoreGreater_ = true;
    return nextGreater_;
  }

  void Tag() {
    const std::size_t start = pos_;
    const char next = start + 1 < in_.size() ? in_[start + 1] : '\0';
    const bool closing = next == '/';
    const bool markup =
        next == '!' || next == '?' || (closing && (start + 2 >= in_.size() || !IsAsciiAlpha(in_[start + 2])));
    // A '<' followed by anything else, as in "a < b", is text.
    if (!IsAsciiAlpha(next) && !closing && !markup) {
      out_ += "&lt;";
      ++pos_;
      return;
    }
    const std::size_t end = NextGreater(start + 1);
    // With no '>' ahead, the '<' is escaped and scanning resumes right after it, so the rest stays
    // as text.
    if (end == std::string_view::npos) {
      out_ += "&lt;";
      ++pos_;
      return;
    }
    pos_ = end + 1;
    if (markup) return; // comments, declarations, processing instructions
    const std::string_view body = in_.substr(start + 1, end - start - 1);
    // The name is the leading ASCII letters and digits, lower-cased: "<B class=x>" gives "b",
    // while "<b2>" gives "b2", which is not kept.
    std::size_t nameEnd = closing ? 1 : 0;
    while (nameEnd < body.size() && IsAsciiAlnum(body[nameEnd]))
      ++nameEnd;
    std::string name;
    for (std::size_t k = closing ? 1 : 0; k < nameEnd; ++k)
      name.push_back(Lower(body[k]));

    // A dropped element's start tag skips through its end tag; a stray end tag is just removed.
    for (std::string_view dropped : kDroppedWithContent) {
      if (name == dropped) {
        if (!closing) SkipContent(name);
        return;
      }
    }
    int kept = -1;
    for (std::size_t k = 0; k < kKeptTags.size(); ++k) {
      if (name == kKeptTags[k]) kept = static_cast<int>(k);
    }
    // Unknown tags, and links or images the options forbid, vanish while their inner text stays.
    if (kept < 0 || (kept == kA && !options_.allowLinks) || (kept == kImg && !options_.allowImages)) return;
    if (closing) {
      // br and img are void, so their end tags are ignored.
      if (kept != kBr && kept != kImg) CloseThrough(kept);
      return;
    }
    if (kept == kBr) {
      out_ += "<br>";
      return;
    }
    if (kept == kImg) {
      const std::string src = SafeAddressOf(ParseAttributes(body.substr(nameEnd)), "src");
      if (!src.empty()) out_ += "<img src=\"" + EscapeAttribute(src) + "\">";
      return;
    }
    // Only tags that go on the stack reach this check; br and img never count.
    if (open_.size() >= kMaxOpenTags) return;
    if (kept == kA) {
      const std::string href = SafeAddressOf(ParseAttributes(body.substr(nameEnd)), "href");
      // A link without an acceptable href still opens "<a>", so its end tag has something to
      // close.
      out_ +=
          href.empty() ? std::string("<a>") : "<a href=\"" + EscapeAttribute(href) + "\" target=\"_blank\">";
    } else {
      out_ += "<" + std::string(kKeptTags[static_cast<std::size_t>(kept)]) + ">";
    }
    open_.push_back(kept);
    // open_ and openCount_ change together; CloseThrough relies on the count to ignore end tags of
    // elements that are not open.
    ++openCount_[static_cast<std::size_t>(kept)];
  }

  // Everything up to and including the element's end tag goes; without an
  // end tag, the rest of the input goes.
  void SkipContent(const std::string& name) {
    const std::string endTag = "</" + name;
    std::size_t from = pos_;
    while (true) {
      const std::size_t found = FindNoCase(in_, endTag, from);
      if (found == std::string_view::npos) {
        pos_ = in_.size();
        return;
      }
      const std::size_t after = found + endTag.size();
      // A longer name such as "</scripts" does not end a script element.
      if (after < in_.size() && IsAsciiAlnum(in_[after])) {
        from = after;
        continue;
      }
      const std::size_t end = in_.find('>', after);
      // E.g. "<script>x</script >y" resumes at "y".
      pos_ = end == std::string_view::npos ? in_.size() : end + 1;
      return;
    }
  }

  void CloseThrough(int kept) {
    // An end tag with nothing of its kind open is ignored.
    if (openCount_[static_cast<std::size_t>(kept)] == 0) return;
    while (!open_.empty()) {
      const int top = open_.back();
      Close();
      // Every tag above the match is closed too: "<b><i>x</b>" emits "</i></b>", and a later
      // "</i>" is then ignored.
      if (top == kept) return;
    }
  }

  void Close() {
    const int top = open_.back();
    open_.pop_back();
    --openCount_[static_cast<std::size_t>(top)];
    out_ += "</" + std::string(kKeptTags[static_cast<std::size_t>(top)]) + ">";
  }

  std::string_view in_;
  SanitizeOptions options_;
  std::string out_;
  std::size_t pos_ = 0;
  // Cache for NextGreater; noMoreGreater_ records that no '>' remains.
  std::size_t nextGreater_ = std::string_view::npos;
  bool noMoreGreater_ = false;
  // Indexes into kKeptTags of the open elements, innermost last.
  std::vector<int> open_;
  std::array<std::size_t, kKeptTags.size()> openCount_{};
};

} // namespace

std::string SanitizeHtml(std::string_view html, const SanitizeOptions& options) {
  return Sanitizer(html, options).Run();
}

} // namespace lanshan::text
