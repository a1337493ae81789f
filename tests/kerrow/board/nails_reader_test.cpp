#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_fixtures.h"
#include "sample_board.h"
#include "section_readers.h"

namespace kerrow {
namespace {

using test::Krw;

std::vector<int> NailNumbers(const BoardData& board) {
  std::vector<int> numbers;
  for (int i = 0; i < board.NailCount; ++i) numbers.push_back(board.Nails[i].NailNumber);
  return numbers;
}

TEST(ReadNailsSection, ReadsTheNailsOfTheSampleBoard) {
  BoardData board;
  EXPECT_EQ(ReadNailsSectionFromBytes(Krw(test::kSampleBoard), board), 1);
  EXPECT_TRUE(board.NailsSectionFound);
  ASSERT_EQ(board.NailCount, 3);
  const NailRecord& nail = board.Nails[1];
  EXPECT_EQ(nail.NailNumber, 2);
  EXPECT_EQ(nail.X, 20.5f);
  EXPECT_EQ(nail.Y, 10.0f);
  EXPECT_EQ(nail.Side, "(B)");
  EXPECT_EQ(nail.Field7Value, 6);
  EXPECT_EQ(nail.NetName, "VCC");
  EXPECT_EQ(board.Nails[2].NailNumber, 12);
  EXPECT_EQ(board.Nails[2].NetName, "GND");
  EXPECT_EQ(board.Nails[2].Y, 40.75f);
}

struct NailsCase {
  const char* name;
  const char* plain;
  int result;
  bool sectionFound;
  std::vector<int> numbers;
};

TEST(ReadNailsSection, SectionRules) {
  const NailsCase cases[] = {
      {"the nail line just before the pins header is not read",
       "<<nails.asc>>\n$1 0 0 a b (T) #1 N\n$2 0 0 a b (T) #1 N\n<<pins.asc>>\nPart U1 (T)\n",
       1,
       true,
       {1}},
      {"a pins header on the file's last line is never scanned",
       "<<nails.asc>>\n$1 0 0 a b (T) #1 N\n$2 0 0 a b (T) #1 N\n<<pins.asc>>\n",
       1,
       true,
       {1, 2}},
      {"without a pins section the last line is lost",
       "<<nails.asc>>\n$1 0 0 a b (T) #1 N\n$2 0 0 a b (T) #1 N\n$3 0 0 a b (B) #1 N\n",
       1,
       true,
       {1, 2}},
      {"a first field without a number gives 0",
       "<<nails.asc>>\n$123 0 0 a b (T) #1 N\n$abc 0 0 a b (T) #1 N\nend\n<<pins.asc>>\n",
       1,
       true,
       {123, 0}},
      {"lines before the first nail line carry no data",
       "<<nails.asc>>\nheading\n7 0 0 a b (T) #1 N\n$4 0 0 a b (B) #1 N\nend\n<<pins.asc>>\n",
       1,
       true,
       {4}},
      {"any line after the first nail line is a nail unless it has no space",
       "<<nails.asc>>\n$4 0 0 a b (B) #1 N\ncomment-line\nx y\nend\n<<pins.asc>>\n",
       1,
       true,
       {4, 0}},
      {"a nail-like line before the header is not the first nail line",
       "$9 0 0 a b (T) #1 N\n<<nails.asc>>\n$4 0 0 a b (T) #1 N\nend\n<<pins.asc>>\n",
       1,
       true,
       {4}},
      {"a nails header after the pins header is not found",
       "<<pins.asc>>\n<<nails.asc>>\n$4 0 0 a b (T) #1 N\nend\n",
       0,
       false,
       {}},
      {"a header without nail lines", "<<nails.asc>>\nno nails here\n<<pins.asc>>\n", 0, true, {}},
      {"no header", "$4 0 0 a b (T) #1 N\nend\n<<pins.asc>>\n", 0, false, {}},
      {"an empty line shifts the store's numbering",
       "x\n\n<<nails.asc>>\n$4 0 0 a b (T) #1 N\nend\n<<pins.asc>>\n",
       0,
       false,
       {}},
      {"nail lines with a side but no $ never start the list",
       "<<nails.asc>>\n4 0 0 a b (T) #1 N\nend\n<<pins.asc>>\n",
       0,
       true,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BoardData board;
    board.NailsSectionFound = !c.sectionFound;
    EXPECT_EQ(ReadNailsSectionFromBytes(Krw(c.plain), board), c.result);
    EXPECT_EQ(board.NailsSectionFound, c.sectionFound);
    EXPECT_EQ(NailNumbers(board), c.numbers);
  }
}

TEST(ReadNailsSection, ShortLinesGetEmptyTextAndZero) {
  BoardData board;
  ReadNailsSectionFromBytes(Krw("<<nails.asc>>\n$5 1 2 a b (T)\nend\n<<pins.asc>>\n"), board);
  ASSERT_EQ(board.NailCount, 1);
  EXPECT_EQ(board.Nails[0].NailNumber, 5);
  EXPECT_EQ(board.Nails[0].Side, "(T)");
  EXPECT_EQ(board.Nails[0].Field7Value, 0);
  EXPECT_EQ(board.Nails[0].NetName, "");
}

TEST(ReadNailsSection, CarriageReturnsEndTheStoredLines) {
  std::string stored = Krw("<<nails.asc>>\n$5 1 2 a b (T) #3 NET\nend\n<<pins.asc>>\n");
  std::string crlf;
  for (char c : stored) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  BoardData board;
  ReadNailsSectionFromBytes(crlf, board);
  ASSERT_EQ(board.NailCount, 1);
  EXPECT_EQ(board.Nails[0].NetName, "NET");
}

TEST(ReadNailsSection, UnreadableFileKeepsTheSectionFlag) {
  test::TempDir dir;
  BoardData board;
  board.NailsSectionFound = true;
  board.NailCount = 4;
  EXPECT_EQ(ReadNailsSection(dir.File("missing.krw"), board), 0);
  EXPECT_EQ(board.NailCount, 0);
  EXPECT_TRUE(board.NailsSectionFound);
  EXPECT_EQ(ReadNailsSection(dir.Write("empty.krw", ""), board), 0);
  EXPECT_TRUE(board.NailsSectionFound);
  EXPECT_EQ(ReadNailsSection(dir.Path().string(), board), 0);
  EXPECT_TRUE(board.NailsSectionFound);
}

TEST(ReadNailsSection, ReadsFromAFileAndClearsOldRows) {
  test::TempDir dir;
  BoardData board;
  board.Nails[3].NetName = "OLD";
  board.Nails[3].Selected = true;
  EXPECT_EQ(ReadNailsSection(dir.Write("sample.krw", Krw(test::kSampleBoard)), board), 1);
  EXPECT_EQ(board.NailCount, 3);
  EXPECT_EQ(board.Nails[3].NetName, "");
  EXPECT_FALSE(board.Nails[3].Selected);
}

TEST(ReadNailsSection, LoadingWindowOpensForNailLinesOnly) {
  int opened = 0, closed = 0;
  LoadingHooks hooks;
  hooks.Open = [&](LoadingSection s) { opened += s == LoadingSection::Nails ? 1 : 100; };
  hooks.Close = [&] { ++closed; };
  BoardData board;
  ReadNailsSectionFromBytes(Krw(test::kSampleBoard), board, hooks);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(closed, 1);
  ReadNailsSectionFromBytes(Krw("<<nails.asc>>\nnone\n<<pins.asc>>\n"), board, hooks);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace kerrow
