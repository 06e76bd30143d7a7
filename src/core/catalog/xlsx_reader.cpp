#include "core/catalog/xlsx_reader.h"

#include "core/catalog/number_text.h"
#include "core/catalog/sheet.h"
#include "core/catalog/zip_archive.h"
#include "core/text/utf8.h"

#include <expat.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>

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

// A SAX pass over one XML member, read slice by slice as it is inflated;
// the handlers see local names. What a handler throws stops the parser and
// is thrown again here, so no exception crosses the parser's C frames.
class XmlPass {
public:
  std::function<void(std::string_view, const char**)> start;
  std::function<void(std::string_view)> end;
  std::function<void(std::string_view)> text;

  // False when the member is absent.
  bool Run(const ZipArchive& zip, std::string_view member) {
    const std::unique_ptr<std::remove_pointer_t<XML_Parser>, void (*)(XML_Parser)> parser(
        XML_ParserCreate(nullptr), XML_ParserFree);
    if (!parser) throw std::bad_alloc();
    parser_ = parser.get();
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(
        parser_,
        [](void* self, const XML_Char* name, const XML_Char** attributes) {
          static_cast<XmlPass*>(self)->Call([&](XmlPass& pass) {
            if (pass.start) pass.start(LocalName(name), attributes);
          });
        },
        [](void* self, const XML_Char* name) {
          static_cast<XmlPass*>(self)->Call([&](XmlPass& pass) {
            if (pass.end) pass.end(LocalName(name));
          });
        });
    XML_SetCharacterDataHandler(parser_, [](void* self, const XML_Char* s, int length) {
      static_cast<XmlPass*>(self)->Call([&](XmlPass& pass) {
        if (pass.text) pass.text(std::string_view(s, static_cast<std::size_t>(length)));
      });
    });
    bool ok = true;
    const bool found = zip.ReadInSlices(member, [&](std::string_view slice) {
      if (ok) ok = XML_Parse(parser_, slice.data(), static_cast<int>(slice.size()), 0) == XML_STATUS_OK;
      Rethrow();
    });
    if (!found) return false;
    if (ok) ok = XML_Parse(parser_, nullptr, 0, 1) == XML_STATUS_OK;
    Rethrow();
    if (!ok) throw WorkbookError("文件已损坏或不完整");
    return true;
  }

private:
  template <class Handler> void Call(const Handler& handler) {
    if (failure_) return;
    try {
      handler(*this);
    } catch (...) {
      failure_ = std::current_exception();
      XML_StopParser(parser_, XML_FALSE);
    }
  }
  void Rethrow() {
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
  }

  XML_Parser parser_ = nullptr;
  std::exception_ptr failure_;
};

// Raw cell text is kept only this far: enough for the longest cell kept
// even when every character arrives as a 7-byte "_xHHHH_" escape.
constexpr std::size_t kMaxRawCellText = 7 * kMaxCellText;

void AppendCapped(std::string& to, std::string_view s) {
  if (to.size() < kMaxRawCellText) to.append(s.substr(0, kMaxRawCellText - to.size()));
}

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

// The shared strings, each kept once in `sheet`; the result maps a shared
// string's index to its text number there.
std::vector<std::uint32_t> SharedStrings(const ZipArchive& zip, Sheet& sheet) {
  std::vector<std::uint32_t> strings;
  std::string item;
  bool inItem = false, inText = false;
  int phonetic = 0; // reading aids (<rPh>) are not part of the value
  XmlPass pass;
  pass.start = [&](std::string_view name, const char**) {
    if (name == "si") {
      inItem = true;
      item.clear();
    } else if (name == "rPh") {
      ++phonetic;
    } else if (name == "t") {
      inText = inItem && phonetic == 0;
    }
  };
  pass.end = [&](std::string_view name) {
    if (name == "si") {
      inItem = false;
      strings.push_back(sheet.AddText(DecodeEscapes(item)));
    } else if (name == "rPh") {
      --phonetic;
    } else if (name == "t") {
      inText = false;
    }
  };
  pass.text = [&](std::string_view s) {
    if (inText) AppendCapped(item, s);
  };
  pass.Run(zip, "xl/sharedStrings.xml");
  return strings;
}

std::string Join(std::string_view base, std::string_view target) {
  if (!target.empty() && target.front() == '/') return std::string(target.substr(1));
  return std::string(base) + std::string(target);
}

// The member holding "Sheet1", or the first worksheet when none has that name.
std::string SheetMember(const ZipArchive& zip) {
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
  if (!sheets.Run(zip, "xl/workbook.xml")) throw WorkbookError("文件不是Excel工作簿");
  const std::string wanted = namedId.empty() ? firstId : namedId;
  if (wanted.empty()) throw WorkbookError("工作簿中没有工作表");

  std::string target;
  XmlPass relations;
  relations.start = [&](std::string_view name, const char** attributes) {
    const char* id = Attribute(attributes, "Id");
    const char* to = Attribute(attributes, "Target");
    if (name == "Relationship" && id && to && wanted == id) target = to;
  };
  relations.Run(zip, "xl/_rels/workbook.xml.rels");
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

// A number cell as a General cell shows it; other text as it stands.
std::string NumberCell(const std::string& value) {
  double number = 0;
  const char* first = value.data();
  const char* last = first + value.size();
  const auto [stop, error] = std::from_chars(first, last, number);
  if (value.empty() || error != std::errc() || stop != last || !std::isfinite(number)) return value;
  return NumberText(number);
}

void SheetCells(const ZipArchive& zip, const std::string& member, const std::vector<std::uint32_t>& shared,
                Sheet& sheet) {
  std::size_t rowCount = 0, row = 0, column = 0;
  std::string type, value, inlineText;
  bool inValue = false, inInlineText = false, inCell = false;
  XmlPass pass;
  pass.start = [&](std::string_view name, const char** attributes) {
    if (name == "row") {
      const char* r = Attribute(attributes, "r");
      const long number = r ? std::strtol(r, nullptr, 10) : 0;
      // Rows carry their number; gaps are rows with nothing in them.
      row = number > 0 && number <= 1048576 ? static_cast<std::size_t>(number - 1) : rowCount;
      if (row < rowCount) throw WorkbookError("文件已损坏或不完整");
      rowCount = row + 1;
      sheet.ExtendTo(rowCount);
      column = 0;
    } else if (name == "c") {
      if (rowCount == 0) sheet.ExtendTo(rowCount = 1);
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
      inCell = false;
      if (type == "s") {
        char* stop = nullptr;
        const unsigned long index = std::strtoul(value.c_str(), &stop, 10);
        if (value.empty() || *stop || index >= shared.size()) throw WorkbookError("文件已损坏或不完整");
        sheet.SetCell(row, column++, shared[index]); // the text is shared, not copied
        return;
      }
      std::string cell;
      if (type == "inlineStr") {
        cell = DecodeEscapes(inlineText);
      } else if (type == "b") {
        cell = value == "1" ? "TRUE" : "FALSE";
      } else if (type == "str") {
        cell = DecodeEscapes(value); // a formula's text result
      } else if (type.empty() || type == "n") {
        cell = NumberCell(value);
      } else {
        cell = value; // error codes, dates written as text
      }
      if (!cell.empty()) sheet.SetCell(row, column, sheet.AddText(std::move(cell)));
      ++column;
    }
  };
  pass.text = [&](std::string_view s) {
    if (inValue) AppendCapped(value, s);
    if (inInlineText) AppendCapped(inlineText, s);
  };
  if (!pass.Run(zip, member)) throw WorkbookError("文件已损坏或不完整");
}

} // namespace

Sheet ReadXlsxBytes(std::string bytes) {
  const ZipArchive zip(std::move(bytes));
  const std::string member = SheetMember(zip);
  Sheet sheet;
  const std::vector<std::uint32_t> shared = SharedStrings(zip, sheet);
  SheetCells(zip, member, shared, sheet);
  return sheet;
}

} // namespace lanshan::catalog
