#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_fixtures.h"
#include "line_primitives.h"
#include "sample_board.h"
#include "section_readers.h"

namespace kerrow {
namespace {

using test::Krw;

struct Point {
  float x, y, r;
};

std::vector<Point> Outline(const BoardData& board) {
  std::vector<Point> points;
  for (int i = 0; i < board.OutlineCount; ++i) {
    points.push_back({board.Outline[i].X, board.Outline[i].Y, board.Outline[i].Radius});
  }
  return points;
}

void ExpectPoints(const BoardData& board, const std::vector<Point>& expected) {
  const auto got = Outline(board);
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].x, expected[i].x);
    EXPECT_EQ(got[i].y, expected[i].y);
    EXPECT_EQ(got[i].r, expected[i].r);
  }
}

TEST(ReadOutlineSection, ReadsThePointsOfTheSampleBoard) {
  BoardData board;
  EXPECT_EQ(ReadOutlineSectionFromBytes(Krw(test::kSampleBoard), board), 1);
  ExpectPoints(board, {{0, 0, 0}, {100.5f, 0, 0}, {100.5f, 80.25f, 2}, {0, 80.25f, 0}});
}

struct OutlineCase {
  const char* name;
  const char* plain;
  int result;
  std::vector<Point> points;
};

TEST(ReadOutlineSection, SectionRules) {
  const OutlineCase cases[] = {
      {"two heading lines are both headings",
       "<<format.asc>>\nX Y Radius\nX Y Radius\n1 2 3\n",
       1,
       {{1, 2, 3}}},
      {"a data line naming X, Y and Radius is a heading",
       "<<format.asc>>\nX Y Radius\n1 2 3 ; X Y Radius\n4 5 6\n",
       1,
       {{4, 5, 6}}},
      {"ends at the pins header",
       "<<format.asc>>\nX Y Radius\n1 2 3\n<<pins.asc>>\n7 8 9\n",
       1,
       {{1, 2, 3}}},
      {"ends at the nails header",
       "<<format.asc>>\nX Y Radius\n1 2 3\n<<nails.asc>>\n7 8 9\n",
       1,
       {{1, 2, 3}}},
      {"lines before the first heading carry no data",
       "<<format.asc>>\n1 2 3\nX Y Radius\n4 5 6\n",
       1,
       {{4, 5, 6}}},
      {"a line without a space is skipped; two fields give radius 0",
       "<<format.asc>>\nX Y Radius\n123\n1.5 -2.5\n",
       1,
       {{1.5f, -2.5f, 0}}},
      {"further fields are ignored; decimals by atof rules",
       "<<format.asc>>\nX Y Radius\n1e1 2abc 3 4 5\n",
       1,
       {{10, 2, 3}}},
      {"no header", "X Y Radius\n1 2 3\n", 0, {}},
      {"header as part of a longer line",
       "comment <<format.asc>> here\nX Y Radius\n1 2 3",
       1,
       {{1, 2, 3}}},
      {"lower-case heading is not a heading", "<<format.asc>>\nx y radius\n1 2 3\n", 1, {}},
      {"header only", "<<format.asc>>\n", 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BoardData board;
    board.OutlineCount = 77;
    EXPECT_EQ(ReadOutlineSectionFromBytes(Krw(c.plain), board), c.result);
    ExpectPoints(board, c.points);
  }
}

TEST(ReadOutlineSection, CarriageReturnsBeforeLineFeedsAreDropped) {
  std::string stored = Krw("<<format.asc>>\nX Y Radius\n1 2 3\n4 5 6\n");
  std::string crlf;
  for (char c : stored) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  BoardData board;
  EXPECT_EQ(ReadOutlineSectionFromBytes(crlf, board), 1);
  ExpectPoints(board, {{1, 2, 3}, {4, 5, 6}});
}

// The reader counts every 254-character piece as a line: after a line of 300
// characters the next line is descrambled as the third.
TEST(ReadOutlineSection, CountsEveryPieceOfALongLineAsALine) {
  std::string stored(300, 'q');
  stored += '\n';
  const auto scrambled = [](std::string line, int number) {
    DescrambleLine(line.data(), number);
    return line;
  };
  stored += scrambled("<<format.asc>>\n", 3);
  stored += scrambled("X Y Radius\n", 4);
  stored += scrambled("1 2 3\n", 5);
  BoardData board;
  EXPECT_EQ(ReadOutlineSectionFromBytes(stored, board), 1);
  ExpectPoints(board, {{1, 2, 3}});
}

TEST(ReadOutlineSection, MissingFileOrFolderGivesNoOutline) {
  test::TempDir dir;
  BoardData board;
  board.OutlineCount = 3;
  EXPECT_EQ(ReadOutlineSection(dir.File("missing.krw"), board), 0);
  EXPECT_EQ(board.OutlineCount, 0);
  board.OutlineCount = 3;
  EXPECT_EQ(ReadOutlineSection(dir.Path().string(), board), 0);
  EXPECT_EQ(board.OutlineCount, 0);
}

TEST(ReadOutlineSection, ReadsFromAFile) {
  test::TempDir dir;
  const std::string path = dir.Write("sample.krw", Krw(test::kSampleBoard));
  BoardData board;
  EXPECT_EQ(ReadOutlineSection(path, board), 1);
  EXPECT_EQ(board.OutlineCount, 4);
}

TEST(ReadOutlineSection, ClearsTheTableBeforeReading) {
  BoardData board;
  ReadOutlineSectionFromBytes(Krw(test::kSampleBoard), board);
  ReadOutlineSectionFromBytes(Krw("<<format.asc>>\nX Y Radius\n9 9 9\n"), board);
  EXPECT_EQ(board.OutlineCount, 1);
  EXPECT_EQ(board.Outline[1].X, 0);
  EXPECT_EQ(board.Outline[3].Y, 0);
}

TEST(ReadOutlineSection, OpensTheLoadingWindowOnlyWhenItFindsTheSection) {
  std::vector<std::string> calls;
  LoadingHooks hooks;
  hooks.Open = [&](LoadingSection s) {
    calls.push_back(s == LoadingSection::Outline ? "open outline" : "open other");
  };
  hooks.Close = [&] { calls.push_back("close"); };
  BoardData board;
  ReadOutlineSectionFromBytes(Krw(test::kSampleBoard), board, hooks);
  EXPECT_EQ(calls, (std::vector<std::string>{"open outline", "close"}));
  calls.clear();
  ReadOutlineSectionFromBytes(Krw("<<pins.asc>>\n"), board, hooks);
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace kerrow
