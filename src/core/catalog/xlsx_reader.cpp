#include "catalog/xlsx_reader.h"

#include "catalog/zip_archive.h"
#include "text/utf8.h"

#include <expat.h>

#include <cstring>
#include <functional>
#include <optional>

namespace lanshan::catalog {

namespace {

// Element and attribute names without their namespace prefix.
std::string_view LocalName(const char* name) {
  const char* colon = std::strrchr(name, ':');
  return colon ? colon + 1 : name;
}

const char* Attribute(const char** attributes, std::string_view name) {
  for (int i = 0; attributes[i]; i += 2)
    if (LocalName(attributes[i]) == name) return attributes[i + 1];
  return nullptr;
}

// A SAX pass over one XML member; the handlers see local names.
class XmlPass {
public:
  std::function<void(std::string_view, const char**)> start;
  std::function<void(std::string_view)> end;
  std::function<void(std::string_view)> text;

  void Run(const std::string& xml) {
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser) throw WorkbookError("内存不足");
    XML_SetUserData(parser, this);
    XML_SetElementHandler(
        parser,
        [](void* self, const XML_Char* name, const XML_Char** attributes) {
          auto* pass = static_cast<XmlPass*>(self);
          if (pass->start) pass->start(LocalName(name), attributes);
        },
        [](void* self, const XML_Char* name) {
          auto* pass = static_cast<XmlPass*>(self);
          if (pass->end) pass->end(LocalName(name));
        });
    XML_SetCharacterDataHandler(parser, [](void* self, const XML_Char* s, int length) {
      auto* pass = static_cast<XmlPass*>(self);
      if (pass->text) pass->text(std::string_view(s, static_cast<std::size_t>(length)));
    });
    const bool ok = XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    if (!ok) throw WorkbookError("文件已损坏或不完整");
  }
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Cell text escapes what XML cannot carry as "_xHHHH_" (one UTF-16 unit);
// Excel writes a carriage return as "_x000D_" and a literal "_x" as "_x005F_x".
std::string DecodeEscapes(const std::string& raw) {
  if (raw.find("_x") == std::string::npos) return raw;
  std::string out;
  char32_t highSurrogate = 0;
  for (std::size_t i = 0; i < raw.size();) {
    int unit = -1;
    if (i + 7 <= raw.size() && raw.compare(i, 2, "_x") == 0 && raw[i + 6] == '_') {
      unit = 0;
      for (std::size_t k = i + 2; k < i + 6 && unit >= 0; ++k)
        unit = HexDigit(raw[k]) < 0 ? -1 : unit * 16 + HexDigit(raw[k]);
    }
    if (unit < 0) {
      out += raw[i++];
      continue;
    }
    i += 7;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      highSurrogate = static_cast<char32_t>(unit);
      continue;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
      if (highSurrogate) text::AppendUtf8(out, 0x10000 + ((highSurrogate - 0xD800) << 10) + (unit - 0xDC00));
      highSurrogate = 0;
      continue;
    }
    text::AppendUtf8(out, static_cast<char32_t>(unit));
  }
  return out;
}

std::vector<std::string> SharedStrings(const ZipArchive& zip) {
  std::vector<std::string> strings;
  const auto xml = zip.Read("xl/sharedStrings.xml");
  if (!xml) return strings;
  bool inItem = false, inText = false;
  int phonetic = 0; // reading aids (<rPh>) are not part of the value
  XmlPass pass;
  pass.start = [&](std::string_view name, const char**) {
    if (name == "si") {
      inItem = true;
      strings.emplace_back();
    } else if (name == "rPh") {
      ++phonetic;
    } else if (name == "t") {
      inText = inItem && phonetic == 0;
    }
  };
  pass.end = [&](std::string_view name) {
    if (name == "si")
      inItem = false;
    else if (name == "rPh")
      --phonetic;
    else if (name == "t")
      inText = false;
  };
  pass.text = [&](std::string_view s) {
    if (inText) strings.back() += s;
  };
  pass.Run(*xml);
  for (std::string& s : strings)
    s = DecodeEscapes(s);
  return strings;
}

std::string Join(std::string_view base, std::string_view target) {
  if (!target.empty() && target.front() == '/') return std::string(target.substr(1));
  return std::string(base) + std::string(target);
}

// The member holding "Sheet1", or the first worksheet when none has that name.
std::string SheetMember(const ZipArchive& zip) {
  const auto workbook = zip.Read("xl/workbook.xml");
  if (!workbook) throw WorkbookError("文件不是Excel工作簿");
  std::string firstId, namedId;
  XmlPass sheets;
  sheets.start = [&](std::string_view name, const char** attributes) {
    if (name != "sheet") return;
    const char* id = Attribute(attributes, "id");
    const char* sheetName = Attribute(attributes, "name");
    if (!id) return;
    if (firstId.empty()) firstId = id;
    if (namedId.empty() && sheetName && std::string_view(sheetName) == kSheetName) namedId = id;
  };
  sheets.Run(*workbook);
  const std::string wanted = namedId.empty() ? firstId : namedId;
  if (wanted.empty()) throw WorkbookError("工作簿中没有工作表");

  std::string target;
  if (const auto rels = zip.Read("xl/_rels/workbook.xml.rels")) {
    XmlPass relations;
    relations.start = [&](std::string_view name, const char** attributes) {
      const char* id = Attribute(attributes, "Id");
      const char* to = Attribute(attributes, "Target");
      if (name == "Relationship" && id && to && wanted == id) target = to;
    };
    relations.Run(*rels);
  }
  if (target.empty()) throw WorkbookError("文件已损坏或不完整");
  return Join("xl/", target);
}

// "BC12" -> column 54 (zero-based); nullopt without letters.
std::optional<std::size_t> ColumnOf(const char* reference) {
  std::size_t column = 0;
  bool any = false;
  for (const char* p = reference; *p >= 'A' && *p <= 'Z'; ++p) {
    column = column * 26 + static_cast<std::size_t>(*p - 'A' + 1);
    any = true;
    if (column > 16384) return std::nullopt;
  }
  if (!any) return std::nullopt;
  return column - 1;
}

SheetRows SheetCells(const std::string& xml, const std::vector<std::string>& shared) {
  SheetRows rows;
  std::size_t column = 0;
  std::string type, value, inlineText;
  bool inValue = false, inInlineText = false, inCell = false;
  XmlPass pass;
  pass.start = [&](std::string_view name, const char** attributes) {
    if (name == "row") {
      const char* r = Attribute(attributes, "r");
      const long number = r ? std::strtol(r, nullptr, 10) : 0;
      // Rows carry their number; gaps are rows with nothing in them.
      const std::size_t index =
          number > 0 && number <= 1048576 ? static_cast<std::size_t>(number - 1) : rows.size();
      if (index < rows.size()) throw WorkbookError("文件已损坏或不完整");
      rows.resize(index + 1);
      column = 0;
    } else if (name == "c") {
      if (rows.empty()) rows.emplace_back();
      const char* r = Attribute(attributes, "r");
      if (const auto at = r ? ColumnOf(r) : std::nullopt) column = *at;
      const char* t = Attribute(attributes, "t");
      type = t ? t : "";
      value.clear();
      inlineText.clear();
      inCell = true;
    } else if (name == "v") {
      inValue = inCell;
    } else if (name == "t") {
      inInlineText = inCell && type == "inlineStr";
    }
  };
  pass.end = [&](std::string_view name) {
    if (name == "v") {
      inValue = false;
    } else if (name == "t") {
      inInlineText = false;
    } else if (name == "c") {
      std::string cell;
      if (type == "s") {
        char* stop = nullptr;
        const unsigned long index = std::strtoul(value.c_str(), &stop, 10);
        if (value.empty() || *stop || index >= shared.size()) throw WorkbookError("文件已损坏或不完整");
        cell = shared[index];
      } else if (type == "inlineStr") {
        cell = DecodeEscapes(inlineText);
      } else if (type == "b") {
        cell = value == "1" ? "TRUE" : "FALSE";
      } else if (type == "str") {
        cell = DecodeEscapes(value); // a formula's text result
      } else {
        cell = value; // numbers, error codes
      }
      auto& row = rows.back();
      if (!cell.empty()) {
        if (row.size() <= column) row.resize(column + 1);
        row[column] = std::move(cell);
      }
      ++column;
      inCell = false;
    }
  };
  pass.text = [&](std::string_view s) {
    if (inValue) value += s;
    if (inInlineText) inlineText += s;
  };
  pass.Run(xml);
  return rows;
}

} // namespace

SheetRows ReadXlsxBytes(std::string bytes) {
  const ZipArchive zip(std::move(bytes));
  const std::string member = SheetMember(zip);
  const auto sheet = zip.Read(member);
  if (!sheet) throw WorkbookError("文件已损坏或不完整");
  return SheetCells(*sheet, SharedStrings(zip));
}

} // namespace lanshan::catalog
