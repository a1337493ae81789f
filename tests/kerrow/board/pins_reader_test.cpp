#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_fixtures.h"
#include "sample_board.h"
#include "section_readers.h"

namespace kerrow {
namespace {

using test::Krw;

int ReadPins(const std::string& plain, BoardData& board) {
  ViewState view;
  return ReadPinsSectionFromBytes(Krw(plain), board, view);
}

TEST(ReadPinsSection, ReadsThePartsAndPinsOfTheSampleBoard) {
  BoardData board;
  ViewState view;
  view.Rate_f = 3;
  EXPECT_EQ(ReadPinsSectionFromBytes(Krw(test::kSampleBoard), board, view), 1);
  EXPECT_EQ(view.Rate_f, 1.0f);
  EXPECT_TRUE(board.PinsSectionFound);
  ASSERT_EQ(board.PartLast, 1);
  ASSERT_EQ(board.PinCount, 5);

  const PartRecord& u1 = board.Parts[0];
  EXPECT_EQ(u1.Name, "U1");
  EXPECT_EQ(u1.Side, "(T)");
  EXPECT_EQ(u1.MinX, 10);
  EXPECT_EQ(u1.MaxX, 12);
  EXPECT_EQ(u1.MinY, 10);
  EXPECT_EQ(u1.MaxY, 14);
  const PartRecord& r1 = board.Parts[1];
  EXPECT_EQ(r1.Name, "R1");
  EXPECT_EQ(r1.Side, "(B)");
  EXPECT_EQ(r1.MinX, 50);
  EXPECT_EQ(r1.MaxY, 21);

  const PinRecord& pin = board.Pins[1];
  EXPECT_EQ(pin.PartName, "U1");
  EXPECT_EQ(pin.Side, "(T)");
  EXPECT_EQ(pin.PinNumber, 2);
  EXPECT_EQ(pin.PinName, "2");
  EXPECT_EQ(pin.X, 12);
  EXPECT_EQ(pin.Y, 10);
  EXPECT_EQ(pin.Field5Value, 0);
  EXPECT_EQ(pin.NetName, "VCC");
  EXPECT_EQ(pin.NailNumber, 2);
  EXPECT_EQ(board.Pins[0].NailNumber, 1);
  EXPECT_EQ(board.Pins[4].NailNumber, 12);
  EXPECT_EQ(board.Pins[4].PartName, "R1");
  EXPECT_EQ(board.Pins[4].Side, "(B)");
  // The row after the last pin holds the last part's name and side only.
  EXPECT_EQ(board.Pins[5].PartName, "R1");
  EXPECT_EQ(board.Pins[5].Side, "(B)");
  EXPECT_EQ(board.Pins[5].NetName, "");
  EXPECT_EQ(board.Pins[5].PinNumber, 0);
  // Steps: (12,14)-(12,10) keeps X; (50,20)-(12,14) gives 6; (54,21)-(50,20) gives 1.
  EXPECT_EQ(board.MinPinSpacing, 1.0f);
}

struct NailListCase {
  const char* line;
  int nail;
};

TEST(ReadPinsSection, NailListRule) {
  const NailListCase cases[] = {
      {"1 1 0 0 0 N 0,12,7\n", 12},
      {"1 1 0 0 0 N 9000,9001\n", 0},
      {"1 1 0 0 0 N 15\n", 15},
      {"1 1 0 0 0 N 12, 7\n", 0},  // the space makes field 7 end before the line feed
      {"1 1 0 0 0 N 8999\n", 8999},
      {"1 1 0 0 0 N 0\n", 0},
      {"1 1 0 0 0 N -5,3\n", 3},
      {"1 1 0 0 0 N ,,4\n", 4},
      {"1 1 0 0 0 N 12x,7\n", 12},  // atol stops at the x
      {"1 1 0 0 0 N 0,9000\n", 0},
      {"1 1 0 0 0 N 3\r\n", 3},   // the carriage return never reaches
                                  // the reader
      {"1 1 0 0 0 N 3\r \n", 0},  // a space after it starts an eighth field
      {"1 1 0 0 0 N 7,\x01\n", 7},
      {"1 1 0 0 0 N\n", 0},          // no seventh field
      {"1 1 0 0 0 N 5 extra\n", 0},  // field 7 does not end the line
      {"1 1 0 0 0 N 000000012\n", 12},
      {"1 1 0 0 0 N 0000000012\n", 12},
      {"1 1 0 0 0 N 000009000\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    BoardData board;
    ReadPins(std::string("<<pins.asc>>\nPart U1 (T)\n") + c.line, board);
    ASSERT_EQ(board.PinCount, 1);
    EXPECT_EQ(board.Pins[0].NailNumber, c.nail);
  }
}

TEST(ReadPinsSection, LastLineWithoutLineFeedHasNoNail) {
  BoardData board;
  ReadPins("<<pins.asc>>\nPart U1 (T)\n1 1 0 0 0 N 12\n2 2 1 1 0 N 12", board);
  ASSERT_EQ(board.PinCount, 2);
  EXPECT_EQ(board.Pins[0].NailNumber, 12);
  EXPECT_EQ(board.Pins[1].NailNumber, 0);
}

struct HeaderCase {
  const char* header;
  const char* name;
  const char* side;
};

TEST(ReadPinsSection, PartHeaderFields) {
  const HeaderCase cases[] = {
      {"Part U1 (T)\n", "U1", "(T)"},
      {"Part U1 (T) extra\n", "U1", "(T)"},
      {"Part   U1   (B)\n", "U1", "(B)"},
      {"PartX C5 (B)\n", "C5", "(B)"},  // any text is accepted as the first field
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    BoardData board;
    ReadPins(std::string("<<pins.asc>>\n") + c.header + "1 1 3 4 0 N 0\n", board);
    ASSERT_EQ(board.PartLast, 0);
    EXPECT_EQ(board.Parts[0].Name, c.name);
    EXPECT_EQ(board.Parts[0].Side, c.side);
    ASSERT_EQ(board.PinCount, 1);
    EXPECT_EQ(board.Pins[0].PartName, c.name);
    EXPECT_EQ(board.Pins[0].Side, c.side);
  }
}

TEST(ReadPinsSection, HeaderOfTwoFieldsKeepsTheLineFeedInTheName) {
  BoardData board;
  ReadPins("<<pins.asc>>\nPart U1 (T)\nPart U2\n1 1 0 0 0 N 0\n", board);
  ASSERT_EQ(board.PartLast, 1);
  EXPECT_EQ(board.Parts[1].Name, "U2\n");
  EXPECT_EQ(board.Parts[1].Side, "");
  EXPECT_EQ(board.Pins[0].PartName, "U2\n");
}

TEST(ReadPinsSection, NetNameWithPartMakesAHeader) {
  BoardData board;
  ReadPins("<<pins.asc>>\nPart U1 (T)\n1 1 0 0 0 N 0\n2 2 5 5 0 PartNet 0\n", board);
  EXPECT_EQ(board.PartLast, 1);
  EXPECT_EQ(board.Parts[1].Name, "2");
  EXPECT_EQ(board.Parts[1].Side, "5");
  EXPECT_EQ(board.PinCount, 1);
}

TEST(ReadPinsSection, MissingFieldsReadAsEmptyAndZero) {
  BoardData board;
  ReadPins("<<pins.asc>>\nPart U1 (T)\n4 A 1.5 2.5\n5\n", board);
  // "5\n" has no space: skipped.
  ASSERT_EQ(board.PinCount, 1);
  const PinRecord& pin = board.Pins[0];
  EXPECT_EQ(pin.PinNumber, 4);
  EXPECT_EQ(pin.PinName, "A");
  EXPECT_EQ(pin.X, 1.5f);
  EXPECT_EQ(pin.Y, 2.5f);
  EXPECT_EQ(pin.Field5Value, 0);
  EXPECT_EQ(pin.NetName, "");
  EXPECT_EQ(pin.NailNumber, 0);
}

TEST(ReadPinsSection, IntegerFieldHoldingTheLineFeedGivesZero) {
  BoardData board;
  ReadPins("<<pins.asc>>\nPart U1 (T)\n4 A 1 2 7\n", board);
  ASSERT_EQ(board.PinCount, 1);
  EXPECT_EQ(board.Pins[0].Field5Value, 0);
  EXPECT_EQ(board.Pins[0].PinNumber, 4);
}

TEST(ReadPinsSection, LinesBeforeTheFirstPartHeaderCarryNoData) {
  BoardData board;
  ReadPins("<<pins.asc>>\n1 1 0 0 0 N 0\nPart list\nPart U1 (T)\n1 1 0 0 0 N 0\n", board);
  EXPECT_EQ(board.PartLast, 0);
  EXPECT_EQ(board.Parts[0].Name, "U1");
  EXPECT_EQ(board.PinCount, 1);
}

TEST(ReadPinsSection, PinLinesBeforeTheFirstStoredPartAreNotRead) {
  // "Part(T)" marks a part header as seen but cannot be split: no part row.
  BoardData board;
  ReadPins("<<pins.asc>>\nPart(T)\n1 1 0 0 0 N 0\nPart U1 (T)\n1 1 0 0 0 N 0\n", board);
  EXPECT_EQ(board.PartLast, 0);
  EXPECT_EQ(board.PinCount, 1);
}

TEST(ReadPinsSection, PartWithoutPinsKeepsEmptyExtents) {
  BoardData board;
  ReadPins("<<pins.asc>>\nPart U1 (T)\nPart U2 (B)\n1 1 3 4 0 N 0\n", board);
  ASSERT_EQ(board.PartLast, 1);
  EXPECT_EQ(board.Parts[0].MinX, 99999);
  EXPECT_EQ(board.Parts[0].MaxX, -99999);
  EXPECT_EQ(board.Parts[0].MinY, 99999);
  EXPECT_EQ(board.Parts[0].MaxY, -99999);
  EXPECT_EQ(board.Parts[1].MinX, 3);
  EXPECT_EQ(board.Pins[0].PartName, "U2");
}

TEST(ReadPinsSection, NoPartsGivesPartLastMinusOne) {
  BoardData board;
  EXPECT_EQ(ReadPins("<<pins.asc>>\nnothing here\n", board), 1);
  EXPECT_EQ(board.PartLast, -1);
  EXPECT_EQ(board.PinCount, 0);
  EXPECT_TRUE(board.PinsSectionFound);
}

TEST(ReadPinsSection, NoSectionOrNoFile) {
  BoardData board;
  board.PinsSectionFound = true;
  EXPECT_EQ(ReadPins("<<format.asc>>\n", board), 0);
  EXPECT_FALSE(board.PinsSectionFound);
  EXPECT_EQ(board.PartLast, -1);
  EXPECT_EQ(board.PinCount, 0);

  test::TempDir dir;
  ViewState view;
  view.Rate_f = 2;
  board.PinsSectionFound = true;
  board.BoardMaxX = 5;
  EXPECT_EQ(ReadPinsSection(dir.File("missing.krw"), board, view), 0);
  EXPECT_TRUE(board.PinsSectionFound);  // kept when the file cannot be opened
  EXPECT_EQ(board.PartLast, -1);
  EXPECT_EQ(view.Rate_f, 1.0f);  // the extents and zoom are reset first
  EXPECT_EQ(board.BoardMaxX, -99999);
}

TEST(ReadPinsSection, ReadsToTheEndOfTheFile) {
  BoardData board;
  ReadPins("<<pins.asc>>\nPart U1 (T)\n1 1 0 0 0 N 0\n<<nails.asc>>\n$1 2 3 a b (T) #1 N\n", board);
  // The nails header has no space and is skipped; the nail line is a pin of U1.
  EXPECT_EQ(board.PinCount, 2);
  EXPECT_EQ(board.Pins[1].PinName, "2");
}

TEST(ReadPinsSection, MinPinSpacingRules) {
  struct Case {
    const char* name;
    const char* pins;
    float expected;
  } cases[] = {
      {"the first two pins never lower it", "1 1 0 0 0 N 0\n2 2 1 1 0 N 0\n", 99999},
      {"the third pin does", "1 1 0 0 0 N 0\n2 2 1 1 0 N 0\n3 3 4 3 0 N 0\n", 2},
      {"same X does not lower it", "1 1 0 0 0 N 0\n2 2 1 1 0 N 0\n3 3 1 9 0 N 0\n", 99999},
      {"same Y does not lower it", "1 1 0 0 0 N 0\n2 2 1 1 0 N 0\n3 3 9 1 0 N 0\n", 99999},
      {"smaller of dx and dy", "1 1 0 0 0 N 0\n2 2 1 1 0 N 0\n3 3 1.5 4 0 N 0\n", 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BoardData board;
    ReadPins(std::string("<<pins.asc>>\nPart U1 (T)\n") + c.pins, board);
    EXPECT_EQ(board.MinPinSpacing, c.expected);
  }
}

TEST(ReadPinsSection, MinPinSpacingStartsAgainForEachBoard) {
  // A fine-pitch board opened first used to leave its spacing behind, and
  // every later board drew its pins as dots.
  const char kFine[] =
      "<<pins.asc>>\nPart U1 (T)\n1 1 0 0 0 N 0\n2 2 1 1 0 N 0\n3 3 1.25 1.25 0 N 0\n";
  const char kWide[] =
      "<<pins.asc>>\nPart U1 (T)\n1 1 0 0 0 N 0\n2 2 10 10 0 N 0\n3 3 20 20 0 N 0\n";
  BoardData fresh;
  ReadPins(kWide, fresh);
  EXPECT_EQ(fresh.MinPinSpacing, 10.0f);

  BoardData board;
  ReadPins(kFine, board);
  EXPECT_EQ(board.MinPinSpacing, 0.25f);
  ReadPins(kWide, board);
  EXPECT_EQ(board.MinPinSpacing, fresh.MinPinSpacing);
  ReadPins("<<pins.asc>>\nPart U1 (T)\n1 1 0 0 0 N 0\n", board);
  EXPECT_EQ(board.MinPinSpacing, 99999.0f);
}

TEST(ReadPinsSection, ClearsBothTablesBeforeReading) {
  BoardData board;
  ReadPins(test::kSampleBoard, board);
  board.Pins[2].Selected = true;
  ReadPins("<<pins.asc>>\nPart Q1 (B)\n1 1 0 0 0 N 0\n", board);
  EXPECT_EQ(board.PinCount, 1);
  EXPECT_EQ(board.Pins[2].NetName, "");
  EXPECT_FALSE(board.Pins[2].Selected);
  EXPECT_EQ(board.Parts[1].Name, "");
  EXPECT_EQ(board.Pins[1].PartName, "Q1");
}

TEST(ReadPinsSection, NoRowOfTheEarlierBoardSurvives) {
  BoardData board;
  ReadPins(test::kSampleBoard, board);
  for (int i = 0; i < 6; ++i) {
    board.Pins[i].PixelX = board.Pins[i].PixelY = 7;
    board.Pins[i].Selected = true;
  }
  board.Parts[0].PixelX1 = board.Parts[1].PixelY2 = 9;
  ReadPins("<<pins.asc>>\nPart Q1 (B)\n1 1 0 0 0 N 0\n", board);
  EXPECT_EQ(board.Pins[0].PixelX, 0);
  EXPECT_FALSE(board.Pins[0].Selected);
  EXPECT_EQ(board.Parts[0].PixelX1, 0);
  EXPECT_EQ(board.Parts[1].PixelY2, 0);
  EXPECT_EQ(board.Parts[1].Name, "");
  // The row after the last pin: the part's name and side, nothing else.
  EXPECT_EQ(board.Pins[1].PartName, "Q1");
  EXPECT_EQ(board.Pins[1].NetName, "");
  EXPECT_EQ(board.Pins[1].PinNumber, 0);
  EXPECT_EQ(board.Pins[1].PixelY, 0);
  EXPECT_FALSE(board.Pins[1].Selected);
  EXPECT_EQ(board.Pins[2].PartName, "");
  EXPECT_EQ(board.Pins[4].X, 0);
  // A board without parts leaves no names at all.
  ReadPins("<<pins.asc>>\nno parts\n", board);
  EXPECT_EQ(board.Pins[0].PartName, "");
  EXPECT_EQ(board.Pins[1].PartName, "");
  EXPECT_EQ(board.Parts[0].Name, "");
  // Nor does a file without the section.
  ReadPins(test::kSampleBoard, board);
  ReadPins("<<format.asc>>\n", board);
  EXPECT_EQ(board.Pins[0].PartName, "");
  EXPECT_EQ(board.Parts[1].Name, "");
}

TEST(ReadPinsSection, TextsOfTheSameLengthReplaceTheEarlierBoards) {
  // Rows keep their strings between boards; texts of the old lengths are
  // written over in place and must not keep a byte of the old ones.
  BoardData board;
  ReadPins("<<pins.asc>>\nPart U1 (T)\n1 A1 0 0 0 GND 5\n2 A2 1 1 0 VCC 6\n", board);
  ReadPins("<<pins.asc>>\nPart Q7 (B)\n1 B9 0 0 0 NET 5\n2 C2 1 1 0 VCC 6\n", board);
  ASSERT_EQ(board.PinCount, 2);
  EXPECT_EQ(board.Parts[0].Name, "Q7");
  EXPECT_EQ(board.Parts[0].Side, "(B)");
  EXPECT_EQ(board.Pins[0].PartName, "Q7");
  EXPECT_EQ(board.Pins[1].Side, "(B)");
  EXPECT_EQ(board.Pins[0].PinName, "B9");
  EXPECT_EQ(board.Pins[1].PinName, "C2");
  EXPECT_EQ(board.Pins[0].NetName, "NET");
  EXPECT_EQ(board.Pins[2].PartName, "Q7");
}

TEST(ReadPinsSection, CrLfFileGivesCleanSides) {
  std::string stored = Krw(test::kSampleBoard);
  std::string crlf;
  for (char c : stored) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  BoardData board;
  ViewState view;
  ReadPinsSectionFromBytes(crlf, board, view);
  EXPECT_EQ(board.Parts[0].Side, "(T)");
  EXPECT_EQ(board.Pins[4].NailNumber, 12);
}

TEST(ReadBoardSections, OpensAndClosesTheLoadingWindowPerSection) {
  std::vector<std::string> calls;
  LoadingHooks hooks;
  hooks.Open = [&](LoadingSection s) {
    calls.push_back(s == LoadingSection::Outline ? "outline"
                    : s == LoadingSection::Nails ? "nails"
                                                 : "pins");
  };
  hooks.Close = [&] { calls.push_back("close"); };
  test::TempDir dir;
  BoardData board;
  ViewState view;
  ReadBoardSections(dir.Write("b.krw", Krw(test::kSampleBoard)), board, view, hooks);
  EXPECT_EQ(calls,
            (std::vector<std::string>{"outline", "close", "nails", "close", "pins", "close"}));
  EXPECT_EQ(board.OutlineCount, 4);
  EXPECT_EQ(board.NailCount, 3);
  EXPECT_EQ(board.PinCount, 5);
  calls.clear();
  ReadBoardSectionsFromBytes(Krw("<<nails.asc>>\n$1 0 0 a b (T) #1 N\nx\n<<pins.asc>>\n"), board,
                             view, hooks);
  EXPECT_EQ(calls, (std::vector<std::string>{"nails", "close", "pins", "close"}));
}

}  // namespace
}  // namespace kerrow
