#pragma once
// A tolerant reader of XML markup for feeds: tags, text and CDATA in document
// order, nothing validated. Comments, processing instructions and the
// document type are skipped; entities are never declared, so only the five
// predefined ones and numeric character references are expanded and any
// other "&name;" stays as written. Every input is read in one linear pass.

#include <cstddef>
#include <string>
#include <string_view>

namespace lanshan::collect {

struct XmlToken {
  enum class Kind { Start, End, Text, End_of_input };
  Kind kind = Kind::End_of_input;
  std::string_view name;  // Start, End: the qualified name as written
  std::string_view attrs; // Start: the raw attribute text
  bool selfClosing = false;
  std::string_view raw; // Text: as written (entities not yet expanded), or CDATA content
  bool cdata = false;
};

class XmlCursor {
public:
  explicit XmlCursor(std::string_view xml) : s_(xml) {}

  XmlToken Next();

  // A document type with a subset that declares entities was skipped.
  bool SawEntityDeclarations() const { return entityDeclarations_; }

private:
  void SkipPast(std::string_view marker);
  void SkipDoctype();

  std::string_view s_;
  std::size_t pos_ = 0;
  bool entityDeclarations_ = false;
};

// Appends `raw` with the predefined entities and numeric references
// expanded; counts the other references, which are kept as written.
void AppendXmlText(std::string& out, std::string_view raw, int& unknownEntities);

// The value of attribute `name` (compared without ASCII case), expanded; ""
// when absent.
std::string XmlAttribute(std::string_view attrs, std::string_view name);

// What follows the last ':' of a qualified name, ASCII-lowered.
std::string LocalName(std::string_view qualified);

} // namespace lanshan::collect
