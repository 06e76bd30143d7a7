/*
 * Tests the workbook layer: WriteXlsx and ReadWorkbook round-trip rows of text, ReadWorkbook turns
 * every kind of cell into the text a General cell would show and refuses damaged, foreign, older
 * or protected files with a reason the user can read, and ReadTable picks columns out of a Sheet
 * by their titles. Test workbooks come from WriteXlsx itself, from libxlsxwriter for cells
 * WriteXlsx never writes, and from fixture builders for raw sheet XML and .xls compound files.
 * Cells refer to the Sheet's texts by index, and the Sheet enforces a size limit both when texts
 * are added and when full rows are built.
 */
#include "core/catalog/number_text.h"
#include "core/catalog/sheet.h"
#include "core/catalog/sheet_table.h"
#include "core/catalog/workbook.h"

#include "case_printer.h"
#include "catalog_fixture.h"
#include "support/table_cases.h"
#include "xls_fixture.h"
#include "xlsx_fixture.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>

namespace lanshan::catalog {
namespace {

using testing::PrintTo;

// ErrorOf returns the WorkbookError text, or "no error" when the read succeeds; any other
// exception ends the test.
class Workbooks : public testing::CatalogFixture {
protected:
  void WriteBytes(const std::string& name, const std::string& bytes) {
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before anything reads it.
    std::ofstream(PathOf(name), std::ios::binary) << bytes;
  }
  std::string ReadBytes(const std::string& name) {
    std::ifstream in(PathOf(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::string ErrorOf(const std::string& name) {
    try {
      ReadWorkbook(PathOf(name));
    } catch (const WorkbookError& e) {
      return e.what();
    }
    return "no error";
  }
};

TEST_F(Workbooks, TextCellsRoundTrip) {
  // Quotes, markup, an emoji, a 1000-character text, a leading empty cell, padding, line breaks,
  // control characters and texts that look like _xHHHH_ escapes must all read back byte for byte.
  const SheetRows rows{{"分类栏目", "关键词"},
                       {"it's \"quoted\"", "100% _x\\y"},
                       {"<script>alert(1)</script>", "&amp; <b>"},
                       {"表情😀", test_support::Repeat("长", 1000)},
                       {"", "first cell empty"},
                       {"  padded  ", "line\nbreak"},
                       {"control\x01\x1F", "crlf\r\n"},
                       {"_x0041_ _x005F_", "_x12 _xZZZZ_"}};
  WriteXlsx(PathOf("a.xlsx"), rows);
  EXPECT_EQ(ReadWorkbook(PathOf("a.xlsx")), rows);
}

TEST_F(Workbooks, EscapedCharactersAsExcelWritesThem) {
  const std::string path = PathOf("escapes.xlsx");
  lxw_workbook* workbook = workbook_new(path.c_str());
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Sheet1");
  worksheet_write_string(sheet, 0, 0, "a_x000D_b _x005F_x0041_ _xD83D__xDE00_", nullptr);
  ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);
  // Read back, _x000D_ becomes a carriage return, _x005F_ becomes a literal underscore so the
  // following _x0041_ stays text, and the two surrogate escapes join into one emoji.
  EXPECT_EQ(ReadWorkbook(path), SheetRows{{"a\rb _x0041_ 😀"}});
}

TEST_F(Workbooks, NulCharactersAreDropped) {
  const std::pair<std::string, std::string> cases[] = {
      {"_x0000_", ""},
      {"a_x0000_b", "ab"},
      {"_x0000_标题_x0000_", "标题"},
      {"http://example.com/_x0000_news", "http://example.com/news"},
  };
  const std::string path = PathOf("nul.xlsx");
  lxw_workbook* workbook = workbook_new(path.c_str());
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Sheet1");
  SheetRows expected;
  lxw_row_t row = 0;
  for (const auto& [written, read] : cases) {
    worksheet_write_string(sheet, row++, 0, written.c_str(), nullptr);
    // A cell that held only a NUL reads as no cell at all, so its row is expected empty rather
    // than holding one empty string.
    expected.push_back(read.empty() ? std::vector<std::string>{} : std::vector<std::string>{read});
  }
  ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);
  EXPECT_EQ(ReadWorkbook(path), expected);
}

TEST_F(Workbooks, WritingReplacesAnExistingFileAndLeavesNoPartialFile) {
  WriteBytes("a.xlsx", "old");
  WriteXlsx(PathOf("a.xlsx"), {{"网站名", "网址"}});
  EXPECT_EQ(ReadWorkbook(PathOf("a.xlsx")), (SheetRows{{"网站名", "网址"}}));
  for (const auto& entry : std::filesystem::directory_iterator(dir_))
    EXPECT_FALSE(entry.path().string().ends_with(".part")) << entry.path();
}

TEST_F(Workbooks, WritingIntoAMissingFolderFails) {
  // The missing folder is not created; the write throws WorkbookError instead.
  EXPECT_THROW(WriteXlsx(PathOf("missing/a.xlsx"), {{"a"}}), WorkbookError);
}

// A sheet as Excel users make them: shared strings, numbers, formulas with
// cached results, booleans, gaps of empty rows, and a second sheet.
TEST_F(Workbooks, CellsOfEveryKindReadAsText) {
  const std::string path = PathOf("kinds.xlsx");
  lxw_workbook* workbook = workbook_new(path.c_str());
  // The other sheet is added first, so Sheet1 must be found by its name, not by its place.
  lxw_worksheet* other = workbook_add_worksheet(workbook, "说明");
  worksheet_write_string(other, 0, 0, "not this one", nullptr);
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Sheet1");
  worksheet_write_string(sheet, 0, 0, "关键词", nullptr);
  worksheet_write_number(sheet, 1, 0, 600519, nullptr);
  worksheet_write_number(sheet, 2, 0, 1.5, nullptr);
  // Formulas read as their cached results, 3 and 降准, not as the formula text; the boolean then
  // reads as TRUE.
  worksheet_write_formula_num(sheet, 3, 0, "=1+2", nullptr, 3);
  worksheet_write_formula_str(sheet, 4, 0, "=\"降\"&\"准\"", nullptr, "降准");
  worksheet_write_boolean(sheet, 5, 0, 1, nullptr);
  // This cell leaves rows 6 and 7 empty and gives row 8 two empty cells before C9; the row count
  // stops at 9.
  worksheet_write_string(sheet, 8, 2, "C9", nullptr);
  ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);

  const SheetRows rows = ReadWorkbook(path);
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[0], SheetRow{"关键词"});
  EXPECT_EQ(rows[1], SheetRow{"600519"});
  EXPECT_EQ(rows[2], SheetRow{"1.5"});
  EXPECT_EQ(rows[3], SheetRow{"3"});
  EXPECT_EQ(rows[4], SheetRow{"降准"});
  EXPECT_EQ(rows[5], SheetRow{"TRUE"});
  EXPECT_TRUE(rows[6].empty());
  EXPECT_TRUE(rows[7].empty());
  EXPECT_EQ(rows[8], (SheetRow{"", "", "C9"}));
}

TEST_F(Workbooks, WithoutASheet1TheFirstSheetIsRead) {
  const std::string path = PathOf("named.xlsx");
  lxw_workbook* workbook = workbook_new(path.c_str());
  // Neither sheet is named Sheet1, so the first one added is read.
  worksheet_write_string(workbook_add_worksheet(workbook, "数据"), 0, 0, "first", nullptr);
  worksheet_write_string(workbook_add_worksheet(workbook, "其他"), 0, 0, "second", nullptr);
  ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);
  EXPECT_EQ(ReadWorkbook(path), SheetRows{{"first"}});
}

struct BrokenCase {
  const char* name;
  std::function<std::string(const std::string& workbook)> bytes;
  const char* error;
};

class BrokenWorkbooks : public Workbooks, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenWorkbooks, FailWithAReason) {
  // Each case damages a freshly written good workbook, and the damaged file has no extension.
  WriteXlsx(PathOf("good.xlsx"), {{"网站名", "网址"}, {"新浪", "http://sina.com"}});
  WriteBytes("broken", GetParam().bytes(ReadBytes("good.xlsx")));
  EXPECT_TRUE(ErrorOf("broken").starts_with(GetParam().error)) << ErrorOf("broken");
}

// Empty bytes, plain text and markup are told apart from a real workbook that is cut short, has
// damaged members or holds only a compound-file header.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenWorkbooks,
    ::testing::Values(
        BrokenCase{"Empty", [](const std::string&) { return std::string(); }, "文件为空"},
        BrokenCase{"PlainText", [](const std::string&) { return std::string("网站名,网址\n"); },
                   "文件不是Excel工作簿"},
        BrokenCase{"Html", [](const std::string&) { return std::string("<html><table></table></html>"); },
                   "文件不是Excel工作簿"},
        BrokenCase{"Truncated", [](const std::string& good) { return good.substr(0, good.size() / 2); },
                   "文件已损坏或不完整"},
        BrokenCase{"LastByteMissing", [](const std::string& good) { return good.substr(0, good.size() - 1); },
                   "文件已损坏或不完整"},
        BrokenCase{"MemberDamaged",
                   [](const std::string& good) {
                     // Every member's data, up to the central directory.
                     std::string bad = good;
                     const std::size_t directory = bad.find("PK\x01\x02");
                     // XORs every seventh byte with a fixed mask, from offset 40 up to the first
                     // directory marker, leaving the directory itself intact.
                     for (std::size_t i = 40; i < directory; i += 7)
                       bad[i] = static_cast<char>(bad[i] ^ 0x5A);
                     return bad;
                   },
                   "文件已损坏或不完整"},
        BrokenCase{"CompoundFileHeaderOnly",
                   [](const std::string&) {
                     // Eight header bytes followed by 504 zero bytes, 512 in all, with nothing
                     // after.
                     return std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0');
                   },
                   "文件已损坏或不完整"}),
    test_support::CaseName);

TEST_F(Workbooks, MissingOrUnreadableFilesFail) {
  // The message is a fixed prefix followed by the system's text for the errno: ENOENT for a
  // missing file, EISDIR for a folder named like a workbook.
  EXPECT_EQ(ErrorOf("absent.xlsx"), std::string("无法打开文件: ") + std::strerror(ENOENT));
  std::filesystem::create_directories(PathOf("folder.xlsx"));
  EXPECT_EQ(ErrorOf("folder.xlsx"), std::string("无法打开文件: ") + std::strerror(EISDIR));
}

Sheet SheetOf(const SheetRows& rows) {
  Sheet sheet;
  // ExtendTo creates every row first, so rows with no cells still exist; empty strings are added
  // as texts like any other.
  sheet.ExtendTo(rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      sheet.SetCell(r, c, sheet.AddText(rows[r][c]));
  return sheet;
}

TEST_F(Workbooks, TablesFindColumnsByTitle) {
  // Row 0 is empty, so the titles are found in row 1 and match after trimming; columns come back
  // in the requested order with values trimmed, the empty row after the titles becomes two empty
  // strings, and a row with only an address gets an empty name.
  const Sheet sheet =
      SheetOf({{}, {" 网址 ", "备注", "网站名"}, {"http://a.com", "x", " A "}, {}, {"http://b.com"}});
  EXPECT_EQ(ReadTable(sheet, {"网站名", "网址"}),
            (SheetRows{{"A", "http://a.com"}, {"", ""}, {"", "http://b.com"}}));
  try {
    ReadTable(sheet, {"网站名", "名称"});
    FAIL();
  } catch (const WorkbookError& e) {
    EXPECT_STREQ(e.what(), "找不到列:名称");
  }
  // A sheet whose only non-empty row holds a blank title also throws.
  EXPECT_THROW(ReadTable(SheetOf({{}, {" "}}), {"网站名"}), WorkbookError);
}

TEST_F(Workbooks, AHundredThousandRowsRoundTrip) {
  SheetRows rows{{"分类栏目", "关键词", "采集来源", "启用状态"}};
  // 100,000 data rows under one title row, with 50 categories repeating.
  for (int i = 0; i < 100000; ++i)
    rows.push_back({"分类" + std::to_string(i % 50), "关键词" + std::to_string(i), "全部", "启用"});
  WriteXlsx(PathOf("big.xlsx"), rows);
  EXPECT_EQ(ReadWorkbook(PathOf("big.xlsx")), rows);
}

TEST_F(Workbooks, OlderExcelFilesAreReadToo) {
  using testing::XlsRows;
  // XlsRows cells hold either text or numbers; the empty row must read back as no cells and the
  // numbers as 600519 and 1.5.
  const XlsRows rows{{std::string("网站名"), std::string("网址")},
                     {std::string("新浪 😀"), std::string("http://sina.com")},
                     {},
                     {600519.0, 1.5}};
  WriteBytes("old.xls", testing::XlsBuilder::Build("Sheet1", rows));
  EXPECT_EQ(ReadWorkbook(PathOf("old.xls")),
            (SheetRows{{"网站名", "网址"}, {"新浪 😀", "http://sina.com"}, {}, {"600519", "1.5"}}));
  // Recognised by content: the extension does not matter.
  WriteBytes("old.xlsx", testing::XlsBuilder::Build("数据", rows));
  EXPECT_EQ(ReadWorkbook(PathOf("old.xlsx")).front(), (SheetRow{"网站名", "网址"}));
}

// Other programs store a number's full binary value ("%.17g"); a General
// cell shows at most 15 significant digits, and so does the .xls path.
TEST_F(Workbooks, XlsxNumbersReadAsAGeneralCellShowsThem) {
  // Full-precision values round to 15 significant digits, so 0.30000000000000004 reads as 0.3 and
  // the E+19 value keeps exponent form with 15 digits; negative zero reads as 0, and a value that
  // is not a number is kept as typed.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"1.1000000000000001", "1.1"},
      {"0.30000000000000004", "0.3"},
      {"600519", "600519"},
      {"6.0051900000000000E+5", "600519"},
      {"-2.5", "-2.5"},
      {"1.2345678901234567E+19", "1.23456789012346e+19"},
      {"-0", "0"},
      {"12abc", "12abc"}};
  std::string rows;
  // The cells carry no type attribute, so each value is read as a number.
  for (std::size_t i = 0; i < cases.size(); ++i)
    rows += "<row r=\"" + std::to_string(i + 1) + "\"><c r=\"A" + std::to_string(i + 1) + "\"><v>" +
            cases[i].first + "</v></c></row>";
  WriteBytes("numbers.xlsx", testing::XlsxBuilder::Build(rows));
  const SheetRows read = ReadWorkbook(PathOf("numbers.xlsx"));
  ASSERT_EQ(read.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(read[i], SheetRow{cases[i].second}) << cases[i].first;
}

// Workbooks that cannot be read say why, in words the user can act on.
struct UnreadableCase {
  const char* name;
  std::function<std::string()> bytes;
  const char* error;
};

class UnreadableWorkbooks : public Workbooks, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableWorkbooks, SayWhatTheyAre) {
  WriteBytes("file.xls", GetParam().bytes());
  EXPECT_EQ(ErrorOf("file.xls"), GetParam().error);
}

// The Excel95 row expects kOlderFormatWorkbook; the .xls built with Build's third argument true
// and the compound file holding encryption streams both expect kProtectedWorkbook.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableWorkbooks,
    ::testing::Values(UnreadableCase{"Excel95",
                                     [] {
                                       return testing::XlsBuilder::BuildExcel95("Sheet1", {"网站名", "新浪"});
                                     },
                                     kOlderFormatWorkbook},
                      UnreadableCase{"PasswordProtectedXls",
                                     [] {
                                       return testing::XlsBuilder::Build(
                                           "Sheet1", {{std::string("网站名")}, {std::string("新浪")}}, true);
                                     },
                                     kProtectedWorkbook},
                      // Excel keeps a password-protected .xlsx as an encrypted package
                      // inside a compound file.
                      UnreadableCase{"PasswordProtectedXlsx",
                                     [] {
                                       return testing::XlsBuilder::Compound(
                                           {{"EncryptionInfo", std::string(200, '\x04')},
                                            {"EncryptedPackage", std::string(5000, '\x7F')}});
                                     },
                                     kProtectedWorkbook}),
    test_support::CaseName);

// Hostile workbooks: memory follows what is kept, not what is referenced.
TEST_F(Workbooks, ASharedStringReferencedByEveryCellIsKeptOnceAndCut) {
  const std::string huge = test_support::Repeat("长", 350000); // about 1 MB
  std::string rows;
  // Each of the 1000 cells refers to shared string 0, so the test can show that the one text of
  // about 1 MB is kept once, not 1000 times.
  for (int r = 1; r <= 1000; ++r)
    rows +=
        "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\" t=\"s\"><v>0</v></c></row>";
  WriteBytes("shared.xlsx", testing::XlsxBuilder::Build(rows, "<si><t>" + huge + "</t></si>"));

  const Sheet sheet = ReadSheet(PathOf("shared.xlsx"));
  ASSERT_EQ(sheet.Rows().size(), 1000u);
  const std::uint32_t first = sheet.Rows()[0].at(0).text;
  for (const Sheet::Row& row : sheet.Rows()) {
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0].text, first);
  }
  const std::string& kept = sheet.Text(sheet.Rows()[0][0]);
  // Each 长 takes three bytes in UTF-8, so a cut made between characters lands within three bytes
  // under kMaxCellText.
  EXPECT_LE(kept.size(), kMaxCellText);
  EXPECT_GT(kept.size(), kMaxCellText - 3);
  EXPECT_TRUE(huge.starts_with(kept)); // cut between characters
}

TEST_F(Workbooks, RowsKeepOnlyTheirCellsEvenInTheLastColumn) {
  // XFD is the last column, index 16383; every later row has only that cell.
  std::string rows = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>网站名</t></is></c>"
                     "<c r=\"XFD1\" t=\"inlineStr\"><is><t>网址</t></is></c></row>";
  for (int r = 2; r <= 1001; ++r)
    rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"XFD" + std::to_string(r) +
            "\" t=\"inlineStr\"><is><t>http://a" + std::to_string(r) + ".com</t></is></c></row>";
  WriteBytes("wide.xlsx", testing::XlsxBuilder::Build(rows));

  const Sheet sheet = ReadSheet(PathOf("wide.xlsx"));
  ASSERT_EQ(sheet.Rows().size(), 1001u);
  // The row holds its one cell with its column, not 16384 slots.
  EXPECT_EQ(sheet.Rows()[1].size(), 1u);
  EXPECT_EQ(sheet.Rows()[1][0].column, 16383u);
  const SheetRows table = ReadTable(sheet, {"网站名", "网址"});
  ASSERT_EQ(table.size(), 1000u);
  // The first data row has no name cell, so its name reads as an empty string.
  EXPECT_EQ(table[0], (SheetRow{"", "http://a2.com"}));
}

TEST_F(Workbooks, ASheetStopsAtItsLimit) {
  // 2000 bytes fit under a limit of 4096; 3000 more would pass it and throw kWorkbookTooLarge.
  Sheet sheet(4096);
  EXPECT_NO_THROW(sheet.AddText(std::string(2000, 'a')));
  try {
    sheet.AddText(std::string(3000, 'b'));
    FAIL();
  } catch (const WorkbookError& e) {
    EXPECT_STREQ(e.what(), kWorkbookTooLarge);
  }
  // Full rows pay for their empty slots as well.
  Sheet wide(64 * 1024);
  wide.SetCell(0, 16383, wide.AddText("far right"));
  // The one text is small, so the throw comes from the 16384 slots a full row out to column 16383
  // needs.
  EXPECT_THROW(wide.FullRows(), WorkbookError);
}

struct NumberCase {
  const char* name;
  double value;
  const char* text;
};

class XlsNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(XlsNumbers, ShowAsInGeneralFormat) {
  // Checks NumberText on its own: 1e20 reads as 1e+20 and negative zero as 0.
  EXPECT_EQ(NumberText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, XlsNumbers,
                         ::testing::Values(NumberCase{"Whole", 600519, "600519"},
                                           NumberCase{"Negative", -3, "-3"},
                                           NumberCase{"Fraction", 1.5, "1.5"},
                                           NumberCase{"Tenth", 0.1, "0.1"}, NumberCase{"Huge", 1e20, "1e+20"},
                                           NumberCase{"NegativeZero", -0.0, "0"}),
                         test_support::CaseName);

} // namespace
} // namespace lanshan::catalog
