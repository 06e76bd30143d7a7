/*
 * Splits feed XML into start tags, end tags and text with XmlCursor, a cursor over one string_view
 * whose pos_ only moves forward. Next skips comments, processing instructions and declarations,
 * returns CDATA as text marked cdata, and notes in entityDeclarations_ whether a document type
 * subset held "<!ENTITY". Tokens are views into the input, so the input must outlive them. Text is
 * expanded afterwards by AppendXmlText, while XmlAttribute and LocalName read the parts of a start
 * tag.
 */
#include "core/collect/feed_xml.h"

#include "core/text/character_reference.h"
#include "core/text/text_search.h"
#include "core/text/utf8.h"

namespace lanshan::collect {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A name stops at a blank, '>' or '/', so "<br/>" gives the name "br".
bool IsNameEnd(char c) {
  return IsBlank(c) || c == '>' || c == '/';
}

// Where the tag that starts at `from` ends ('>' outside quotes), or npos.
std::size_t TagEnd(std::string_view s, std::size_t from) {
  // A '>' inside a quoted value does not end the tag: in <a title="x>y"> the end is the final '>'.
  char quote = 0;
  for (std::size_t i = from; i < s.size(); ++i) {
    const char c = s[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i;
    }
  }
  return std::string_view::npos;
}

struct Predefined {
  std::string_view name;
  char value;
};
// The five predefined XML entities; AppendXmlText counts any other name as unknown and keeps it as
// written.
constexpr Predefined kPredefined[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};

} // namespace

void XmlCursor::SkipPast(std::string_view marker) {
  const std::size_t end = s_.find(marker, pos_);
  // A missing marker consumes the rest of the input, so an unclosed comment hides everything after
  // it.
  pos_ = end == std::string_view::npos ? s_.size() : end + marker.size();
}

// "<!DOCTYPE rss [ ... ]>": the internal subset may hold '>' inside its
// declarations; it ends at the first "]" followed by '>' outside quotes.
void XmlCursor::SkipDoctype() {
  char quote = 0;
  bool subset = false;
  // Brackets are not counted, so any ']' ends the subset however many '[' came before; "<!ENTITY"
  // is noticed only inside a subset.
  for (; pos_ < s_.size(); ++pos_) {
    const char c = s_[pos_];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '[') {
      subset = true;
    } else if (c == ']') {
      subset = false;
    } else if (subset && c == '<' && s_.substr(pos_).starts_with("<!ENTITY")) {
      entityDeclarations_ = true;
    } else if (!subset && c == '>') {
      ++pos_;
      return;
    }
  }
}

XmlToken XmlCursor::Next() {
  while (pos_ < s_.size()) {
    // Text runs to the next '<' or to the end; its references are left for AppendXmlText.
    if (s_[pos_] != '<') {
      const std::size_t start = pos_;
      const std::size_t lt = s_.find('<', pos_);
      pos_ = lt == std::string_view::npos ? s_.size() : lt;
      XmlToken token;
      token.kind = XmlToken::Kind::Text;
      token.raw = s_.substr(start, pos_ - start);
      return token;
    }
    const std::string_view rest = s_.substr(pos_);
    if (rest.starts_with("<!--")) {
      pos_ += 4;
      SkipPast("-->");
      continue;
    }
    if (rest.starts_with("<![CDATA[")) {
      const std::size_t start = pos_ + 9;
      pos_ = start;
      SkipPast("]]>");
      XmlToken token;
      token.kind = XmlToken::Kind::Text;
      token.cdata = true;
      // When "]]>" is missing, SkipPast leaves pos_ at the end and the content runs to the end;
      // the ends_with test keeps pos_ - 3 right when the marker is the input's last three bytes.
      const std::size_t end = pos_ == s_.size() && !s_.ends_with("]]>") ? s_.size() : pos_ - 3;
      token.raw = s_.substr(start, end - start);
      return token;
    }
    if (rest.starts_with("<?")) {
      pos_ += 2;
      SkipPast("?>");
      continue;
    }
    // Any other "<!", such as a DOCTYPE, goes through SkipDoctype, which stops just after its
    // closing '>'.
    if (rest.starts_with("<!")) {
      SkipDoctype();
      continue;
    }
    const bool closing = rest.starts_with("</");
    const std::size_t nameStart = pos_ + (closing ? 2 : 1);
    std::size_t nameEnd = nameStart;
    while (nameEnd < s_.size() && !IsNameEnd(s_[nameEnd]) && s_[nameEnd] != '<')
      ++nameEnd;
    if (nameEnd == nameStart) { // a stray '<' is text
      XmlToken token;
      token.kind = XmlToken::Kind::Text;
      token.raw = s_.substr(pos_, 1);
      ++pos_;
      return token;
    }
    // An unclosed tag takes the rest of the input as its attributes, and the cursor ends there.
    const std::size_t end = TagEnd(s_, nameEnd);
    XmlToken token;
    token.kind = closing ? XmlToken::Kind::End : XmlToken::Kind::Start;
    token.name = s_.substr(nameStart, nameEnd - nameStart);
    const std::size_t attrsEnd = end == std::string_view::npos ? s_.size() : end;
    std::string_view attrs = s_.substr(nameEnd, attrsEnd - nameEnd);
    // A trailing '/' marks "<link href='x'/>" as self-closing and is removed, so the attributes of
    // "<br/>" are empty.
    if (attrs.ends_with('/')) {
      token.selfClosing = true;
      attrs.remove_suffix(1);
    }
    token.attrs = attrs;
    pos_ = end == std::string_view::npos ? s_.size() : end + 1;
    return token;
  }
  // At the end of input the default End_of_input token is returned, and every later call returns
  // it again.
  return {};
}

void AppendXmlText(std::string& out, std::string_view raw, int& unknownEntities) {
  std::size_t pos = 0;
  while (pos < raw.size()) {
    const std::size_t amp = raw.find('&', pos);
    if (amp == std::string_view::npos) {
      out.append(raw.substr(pos));
      return;
    }
    out.append(raw.substr(pos, amp - pos));
    // A length of 0 means no reference starts at amp; otherwise the reference covers '&' through
    // ';', as the name cut below assumes.
    const std::size_t length = text::CharacterReferenceLength(raw, amp);
    if (length == 0) { // a bare '&', as malformed feeds have
      out.push_back('&');
      pos = amp + 1;
      continue;
    }
    const std::string_view reference = raw.substr(amp, length);
    pos = amp + length;
    if (reference[1] == '#') {
      const char32_t cp = text::NumericReferenceValue(reference);
      // Zero and surrogate code points (U+D800..U+DFFF) cannot stand as characters, so they become
      // text::kReplacementChar.
      const bool usable = cp != 0 && !(cp >= 0xD800 && cp <= 0xDFFF);
      text::AppendUtf8(out, usable ? cp : text::kReplacementChar);
      continue;
    }
    const std::string_view name = reference.substr(1, reference.size() - 2);
    bool known = false;
    for (const Predefined& p : kPredefined) {
      if (name == p.name) {
        out.push_back(p.value);
        known = true;
        break;
      }
    }
    if (!known) {
      ++unknownEntities;
      // Unknown names, such as "&nbsp;" in XML text, are copied whole and counted.
      out.append(reference);
    }
  }
}

std::string XmlAttribute(std::string_view attrs, std::string_view name) {
  std::size_t pos = 0;
  while (pos < attrs.size()) {
    while (pos < attrs.size() && IsBlank(attrs[pos]))
      ++pos;
    const std::size_t nameStart = pos;
    while (pos < attrs.size() && !IsBlank(attrs[pos]) && attrs[pos] != '=')
      ++pos;
    const std::string_view found = attrs.substr(nameStart, pos - nameStart);
    while (pos < attrs.size() && IsBlank(attrs[pos]))
      ++pos;
    if (pos >= attrs.size() || attrs[pos] != '=') {
      if (found.empty()) ++pos;
      continue; // an attribute without a value
    }
    ++pos;
    while (pos < attrs.size() && IsBlank(attrs[pos]))
      ++pos;
    std::string_view value;
    // Quoted values run to the matching quote, or to the end when unclosed, and unquoted ones run
    // to the next blank: in href=a.xml rel="x y", href is "a.xml" and rel is "x y".
    if (pos < attrs.size() && (attrs[pos] == '"' || attrs[pos] == '\'')) {
      const char quote = attrs[pos++];
      const std::size_t close = attrs.find(quote, pos);
      const std::size_t end = close == std::string_view::npos ? attrs.size() : close;
      value = attrs.substr(pos, end - pos);
      pos = end + 1;
    } else {
      const std::size_t start = pos;
      while (pos < attrs.size() && !IsBlank(attrs[pos]))
        ++pos;
      value = attrs.substr(start, pos - start);
    }
    // The first name that matches wins, prefixes included ("xml:base" is compared whole); the
    // value is expanded, and its unknown references are not reported.
    if (text::AsciiLower(found) == text::AsciiLower(name)) {
      std::string out;
      int ignored = 0;
      AppendXmlText(out, value, ignored);
      return out;
    }
  }
  return {};
}

std::string LocalName(std::string_view qualified) {
  const std::size_t colon = qualified.rfind(':');
  // Prefixes are dropped, so "atom:Link" and "link" both give "link".
  return text::AsciiLower(colon == std::string_view::npos ? qualified : qualified.substr(colon + 1));
}

} // namespace lanshan::collect
