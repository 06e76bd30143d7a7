/*
 * Parses JSON by recursive descent over one string view and one byte cursor. Value looks at the
 * next non-blank character and hands off to Object, Array, String or Literal. Each of these leaves
 * the cursor just past what it read, or returns false, which abandons the whole parse. Containers
 * pass depth + 1 to their children, so nesting is capped by kMaxJsonDepth. Object members are kept
 * as two parallel vectors, which Member searches in order.
 */
#include "core/text/json_value.h"

#include "core/text/letter_escape.h"
#include "core/text/utf8.h"

#include <cctype>

namespace lanshan::text {

namespace {

class JsonParser {
public:
  explicit JsonParser(std::string_view text) : s_(text) {}

  std::optional<JsonValue> Document() {
    JsonValue value;
    if (!Value(value, 0)) return std::nullopt;
    SkipBlanks();
    // Anything but blanks after the value makes the whole text fail.
    if (pos_ != s_.size()) return std::nullopt;
    return value;
  }

private:
  void SkipBlanks() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r'))
      ++pos_;
  }

  bool Take(char c) {
    SkipBlanks();
    if (pos_ >= s_.size() || s_[pos_] != c) return false;
    ++pos_;
    return true;
  }

  bool Value(JsonValue& out, int depth) {
    // The top-level value has depth 0; any value at depth 65 fails the parse.
    if (depth > kMaxJsonDepth) return false;
    SkipBlanks();
    if (pos_ >= s_.size()) return false;
    switch (s_[pos_]) {
    case '{':
      return Object(out, depth);
    case '[':
      return Array(out, depth);
    case '"':
      out.kind = JsonValue::Kind::String;
      return String(out.text);
    default:
      return Literal(out);
    }
  }

  bool Object(JsonValue& out, int depth) {
    out.kind = JsonValue::Kind::Object;
    ++pos_;
    if (Take('}')) return true;
    do {
      SkipBlanks();
      std::string key;
      // Keys must be strings; a trailing comma reaches this check with "}" and fails.
      if (pos_ >= s_.size() || s_[pos_] != '"' || !String(key) || !Take(':')) return false;
      out.keys.push_back(std::move(key));
      // The key and its value are appended together, so keys[i] names items[i].
      if (!Value(out.items.emplace_back(), depth + 1)) return false;
    } while (Take(','));
    return Take('}');
  }

  bool Array(JsonValue& out, int depth) {
    out.kind = JsonValue::Kind::Array;
    ++pos_;
    if (Take(']')) return true;
    do {
      if (!Value(out.items.emplace_back(), depth + 1)) return false;
    } while (Take(','));
    return Take(']');
  }

  // Numbers, true, false and null: their spelling is kept, not checked digit by digit.
  bool Literal(JsonValue& out) {
    const std::size_t start = pos_;
    // Consumes letters, digits, signs and dots: "-1.5e+3" becomes a Number with that spelling,
    // while "nan" or an empty run fails below.
    while (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '-' ||
                                s_[pos_] == '+' || s_[pos_] == '.'))
      ++pos_;
    out.text = std::string(s_.substr(start, pos_ - start));
    if (out.text == "null")
      out.kind = JsonValue::Kind::Null;
    else if (out.text == "true" || out.text == "false")
      out.kind = JsonValue::Kind::Boolean;
    else if (!out.text.empty() &&
             (out.text[0] == '-' || std::isdigit(static_cast<unsigned char>(out.text[0]))))
      out.kind = JsonValue::Kind::Number;
    else
      return false;
    return true;
  }

  bool Hex4(unsigned& value) {
    if (pos_ + 4 > s_.size()) return false;
    value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = s_[pos_++];
      value <<= 4;
      if (c >= '0' && c <= '9')
        value |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f')
        value |= static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        value |= static_cast<unsigned>(c - 'A' + 10);
      else
        return false;
    }
    return true;
  }

  bool String(std::string& out) {
    ++pos_; // the opening quote
    while (pos_ < s_.size()) {
      const char c = s_[pos_++];
      if (c == '"') return true;
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      if (pos_ >= s_.size()) return false;
      const char e = s_[pos_++];
      if (e != 'u') {
        out.push_back(LetterEscape(e, "ntrbf").value_or(e)); // \" \\ \/ and anything else as itself
        continue;
      }
      unsigned unit = 0;
      if (!Hex4(unit)) return false;
      char32_t cp = unit;
      if (unit >= 0xD800 && unit <= 0xDBFF && pos_ + 1 < s_.size() && s_[pos_] == '\\' &&
          s_[pos_ + 1] == 'u') {
        pos_ += 2;
        unsigned low = 0;
        if (!Hex4(low)) return false;
        cp = (low >= 0xDC00 && low <= 0xDFFF) ? 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00) : 0xFFFD;
      } else if (unit >= 0xD800 && unit <= 0xDFFF) {
        cp = 0xFFFD;
      }
      AppendUtf8(out, cp);
    }
    // Running out of text before the closing quote fails.
    return false;
  }

  std::string_view s_;
  std::size_t pos_ = 0;
};

} // namespace

const JsonValue* JsonValue::Member(std::string_view key) const {
  // Linear search: with duplicate keys the first one wins, and any non-object gives null.
  if (kind != Kind::Object) return nullptr;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == key) return &items[i];
  }
  return nullptr;
}

std::optional<JsonValue> ParseJson(std::string_view text) {
  return JsonParser(text).Document();
}

} // namespace lanshan::text
