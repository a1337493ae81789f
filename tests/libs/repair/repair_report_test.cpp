// The report reader: which lines are items, how they split into tokens,
// and what bad files (binary, NUL bytes, huge lines or files, folders) give.
#include "repair_report.h"

#include <QString>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "board_fixtures.h"

namespace kerrow::repair {
namespace {

std::vector<std::string> Tokens(const RepairItem& item) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < item.Tokens.size(); ++i) out.emplace_back(item.Token(i));
  return out;
}

// "line:token token|line:..." for a whole report.
std::string Shape(const RepairReport& report) {
  std::string out;
  for (const RepairItem& item : report.Items) {
    if (!out.empty()) out += '|';
    out += std::to_string(item.Line) + ':';
    const std::vector<std::string> tokens = Tokens(item);
    for (std::size_t i = 0; i < tokens.size(); ++i) out += (i ? " " : "") + tokens[i];
  }
  return out;
}

struct LinesCase {
  const char* what;
  std::string text;
  const char* shape;
};

TEST(RepairReport, ItemsCommentsAndTokens) {
  const LinesCase cases[] = {
      {"comments need a blank or the line end after #", "# board 42\n#\n  #\tnote\n#12 open\n",
       "4:#12 open"},
      {"blank lines count but are no items", "\n   \n\t\nOPEN U1.4\n", "4:OPEN U1.4"},
      {"white space, commas and semicolons split", "SHORT nails 112,113;U7.2\t R1 ,, ;",
       "1:SHORT nails 112 113 U7.2 R1"},
      {"a line of separators is an item without tokens", ",;,\nR1\n", "1:|2:R1"},
      {"CRLF, lone CR and a last line without a line end", "A\r\nB\rC\n\r\nD", "1:A|2:B|3:C|5:D"},
      {"a UTF-8 byte-order mark is no part of the first token", "\xEF\xBB\xBFU1 open\n",
       "1:U1 open"},
      {"bytes that are not UTF-8 stay as they are",
       "R\xFC"
       "1 \xFF\xFE\n",
       "1:R\xFC"
       "1 \xFF\xFE"},
      {"an empty file has no items", "", ""},
  };
  for (const LinesCase& c : cases) {
    SCOPED_TRACE(c.what);
    RepairReport report;
    const ReportReadResult r = ParseRepairReport(c.text, report);
    ASSERT_TRUE(r.Ok()) << r.Message;
    EXPECT_EQ(Shape(report), c.shape);
    EXPECT_FALSE(report.Truncated);
  }
}

TEST(RepairReport, TextKeepsTheLineWithoutItsEnd) {
  RepairReport report;
  ASSERT_TRUE(ParseRepairReport("  OPEN  U1.4 \r\n", report).Ok());
  ASSERT_EQ(report.Items.size(), 1u);
  EXPECT_EQ(report.Items[0].Text, "  OPEN  U1.4 ");
}

struct BadCase {
  const char* what;
  std::string bytes;
  ReportProblem problem;
  const char* told;
};

TEST(RepairReport, BinaryDataIsRefusedWithAClearMessage) {
  const BadCase cases[] = {
      {"a NUL byte", std::string("OPEN U1.4\nR1\0 low\n", 19), ReportProblem::NotText,
       "NUL byte at offset 12"},
      {"a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), ReportProblem::NotText,
       "not a plain-text report"},
      {"control bytes without NULs", std::string(200, '\x01') + "U1\n", ReportProblem::NotText,
       "mostly control bytes"},
      {"UTF-16 text", std::string("\xFF\xFEO\0P\0E\0N\0", 10), ReportProblem::NotText, "UTF-16"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    RepairReport report;
    const ReportReadResult r = ParseRepairReport(c.bytes, report, "fails.txt");
    EXPECT_EQ(r.Problem, c.problem);
    EXPECT_NE(r.Message.find("fails.txt"), std::string::npos) << r.Message;
    EXPECT_NE(r.Message.find(c.told), std::string::npos) << r.Message;
    EXPECT_TRUE(report.Items.empty());
  }
}

TEST(RepairReport, FilesThatCannotBeRead) {
  test::TempDir dir;
  std::filesystem::create_directory(dir.Path() / "folder");
  const struct {
    std::string path;
    const char* told;
  } cases[] = {{dir.File("folder"), "it is a folder"}, {dir.File("missing.txt"), "No such file"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    RepairReport report;
    const ReportReadResult r = ReadRepairReport(c.path, report);
    EXPECT_EQ(r.Problem, ReportProblem::CannotOpen);
    EXPECT_NE(r.Message.find(c.path), std::string::npos) << r.Message;
    EXPECT_NE(r.Message.find(c.told), std::string::npos) << r.Message;
  }
}

TEST(RepairReport, AMegabyteLineIsCut) {
  const std::string line = "OPEN " + std::string(1 << 20, 'x') + " U1.4";
  RepairReport report;
  ASSERT_TRUE(ParseRepairReport("R1\n" + line + "\nR2\n", report).Ok());
  ASSERT_EQ(report.Items.size(), 3u);
  EXPECT_EQ(report.Items[1].Text.size(), kReportLineCap);
  EXPECT_EQ(report.CutLines, std::vector<std::int32_t>{2});
  EXPECT_EQ(Tokens(report.Items[1]).front(), "OPEN");
  EXPECT_EQ(report.Items[2].Line, 3);
}

TEST(RepairReport, TheItemCapCutsAndSaysSo) {
  for (const int lines : {kReportItemCap, kReportItemCap + 1}) {
    SCOPED_TRACE(lines);
    std::string text;
    for (int i = 0; i < lines; ++i) text += "# note\nOPEN U1." + std::to_string(i) + "\n";
    RepairReport report;
    ASSERT_TRUE(ParseRepairReport(text, report).Ok());
    EXPECT_EQ(report.Items.size(), static_cast<std::size_t>(kReportItemCap));
    EXPECT_EQ(report.Truncated, lines > kReportItemCap);
    EXPECT_EQ(report.Items.back().Line, 2 * kReportItemCap);
  }
}

// 100 MB of text loads its first items without reading it all into memory,
// and a file read in pieces gives what the same bytes give at once: lines,
// a CRLF and a long line straddling the pieces, and the digest.
TEST(RepairReport, LargeFilesReadInPiecesAsFromMemory) {
  test::TempDir dir;
  const std::string path = dir.File("big.txt");
  std::string head;
  head += std::string((1 << 20) - 1, ' ') + "\r\n";  // the CRLF straddles the first piece
  head += "R7 " + std::string(70000, 'y') + " tail\n";
  {
    std::ofstream out(path, std::ios::binary);
    out << head;
    const std::string block = [] {
      std::string b;
      for (int i = 0; i < 1000; ++i) b += "SHORT U1.12,U1.13 nails 112 113\n";
      return b;
    }();
    for (std::size_t written = head.size(); written < (100u << 20); written += block.size()) {
      out << block;
    }
  }
  RepairReport fromFile;
  ASSERT_TRUE(ReadRepairReport(path, fromFile).Ok());
  EXPECT_TRUE(fromFile.Truncated);
  ASSERT_EQ(fromFile.Items.size(), static_cast<std::size_t>(kReportItemCap));
  EXPECT_EQ(fromFile.Items[0].Line, 2);
  EXPECT_EQ(fromFile.CutLines, std::vector<std::int32_t>{2});
  EXPECT_EQ(fromFile.Items[1].Text, "SHORT U1.12,U1.13 nails 112 113");

  // The bytes up to a little past the cap, parsed at once.
  const std::string all = test::ReadAll(path).substr(0, head.size() + 33u * 100010u);
  RepairReport fromMemory;
  ASSERT_TRUE(ParseRepairReport(all, fromMemory).Ok());
  EXPECT_EQ(Shape(fromMemory), Shape(fromFile));
  EXPECT_EQ(fromMemory.Digest, fromFile.Digest);
}

TEST(RepairReport, TextsShowInTheReportsEncoding) {
  const struct {
    const char* what;
    std::string bytes;
    ReportEncoding encoding;
    QString second;  // how the second line reads
  } cases[] = {
      {"UTF-8", "R1\nR2 12\xCE\xA9\n", ReportEncoding::Utf8, QString::fromUtf8(u8"R2 12Ω")},
      {"Big5 on one line", "R1 ok\nSHORT \xB5\x75\xB8\xF4\n", ReportEncoding::Big5,
       QString::fromUtf8(u8"SHORT 短路")},
      {"neither: each line by the board text rule", "R1 \xCE\xA9\nR2 \xFF\n",
       ReportEncoding::Latin1, QString::fromLatin1("R2 \xFF")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RepairReport report;
    ASSERT_TRUE(ParseRepairReport(c.bytes, report).Ok());
    EXPECT_EQ(report.Encoding, c.encoding);
    ASSERT_EQ(report.Items.size(), 2u);
    EXPECT_EQ(ReportText(report, report.Items[1].Text), c.second);
  }
}

TEST(RepairReport, DigestFollowsTheContent) {
  RepairReport a, b, c;
  ASSERT_TRUE(ParseRepairReport("# run 1\nOPEN U1.4\n", a).Ok());
  ASSERT_TRUE(ParseRepairReport("# run 1\nOPEN U1.4\n", b).Ok());
  ASSERT_TRUE(ParseRepairReport("# run 2\nOPEN U1.4\n", c).Ok());
  EXPECT_EQ(a.Digest, b.Digest);
  EXPECT_NE(a.Digest, c.Digest);
  EXPECT_EQ(a.Digest.size(), 64u);
}

}  // namespace
}  // namespace kerrow::repair
