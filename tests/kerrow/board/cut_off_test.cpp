// A board file cut off in the middle of its last line opened without a word:
// the half line became a pin at y = 0. The readers still read it as the file
// rules say, but they remember the short last record, and krwtool check
// reports it.
#include <gtest/gtest.h>

#include <string>

#include "board_file_check.h"
#include "board_fixtures.h"
#include "sample_board.h"
#include "section_readers.h"

namespace kerrow {
namespace {

using test::Krw;

struct CutCase {
  const char* name;
  std::string plain;
  std::int32_t line;  // 0: not cut off
  int fields, needed;
  const char* kind;
};

const std::string kOutline = "<<format.asc>>\nX Y Radius\n0 0 0\n10 10 0\n";
// The line before the pins header is never a nail.
const std::string kNails = "<<nails.asc>>\nNail X Y a b Side c Net\n$1 1 1 0 0 (T) #1 N\nend\n";
const std::string kPins = "<<pins.asc>>\nPart U1 (T)\n1 A 1 1 0 N 1\n";

TEST(CutOff, TheReadersRememberALastRecordThatBreaksOff) {
  const CutCase cases[] = {
      {"whole board", test::kSampleBoard, 0, 0, 0, nullptr},
      {"pin line cut after its X", kOutline + kNails + kPins + "2 B 10", 12, 3, 7, "pin line"},
      {"pin line cut with its line feed", kOutline + kNails + kPins + "2 B 10\n", 12, 3, 7,
       "pin line"},
      {"pin line cut in its first field", kOutline + kNails + kPins + "2", 12, 1, 7, "pin line"},
      {"part header cut", kOutline + kNails + kPins + "Part U2", 12, 2, 3, "part header"},
      {"nail line cut, no pins header", kOutline + kNails + "$2 5 5 0", 9, 4, 8, "nail line"},
      {"outline point cut, no other section", kOutline + "20 2", 5, 2, 3, "outline point"},
      // A short line that is not the last is the file's own: nothing is said.
      {"short pin line before the end", kOutline + kNails + kPins + "2 B 10\n3 C 1 1 0 N 0\n", 0, 0,
       0, nullptr},
      // A whole last record without a nail list ends the file whole.
      {"pin line of seven fields without a line feed", kOutline + kNails + kPins + "2 B 1 1 0 N 0",
       0, 0, 0, nullptr},
      // The header itself at the end: an empty section, not a broken record.
      {"pins header last", kOutline + kNails + "<<pins.asc>>", 0, 0, 0, nullptr},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.name);
    BoardData board;
    ViewState view;
    ReadBoardSectionsFromBytes(Krw(c.plain), board, view);
    const CutOffRecord* cut = board.CutOff.Found();
    if (c.line == 0) {
      EXPECT_EQ(cut, nullptr);
      EXPECT_EQ(DescribeCutOff(board.CutOff), "");
      continue;
    }
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->Line, c.line);
    EXPECT_EQ(cut->Fields, c.fields);
    EXPECT_EQ(cut->Needed, c.needed);
    EXPECT_STREQ(cut->Kind, c.kind);
  }
}

TEST(CutOff, TheHalfLineIsStillReadAsTheFileRulesSay) {
  BoardData board;
  ViewState view;
  ReadBoardSectionsFromBytes(Krw(kOutline + kNails + kPins + "2 B 10"), board, view);
  ASSERT_EQ(board.PinCount, 2);
  EXPECT_EQ(board.Pins[1].PinName, "B");
  EXPECT_FLOAT_EQ(board.Pins[1].X, 10.0f);
  EXPECT_FLOAT_EQ(board.Pins[1].Y, 0.0f);
  EXPECT_EQ(DescribeCutOff(board.CutOff),
            "The board file looks cut off: its last line, 12, ends after 3 of the 7 fields of a "
            "pin line.");
}

TEST(CutOff, ReadingAWholeBoardAfterACutOneForgetsIt) {
  BoardData board;
  ViewState view;
  ReadBoardSectionsFromBytes(Krw(kOutline + "20 2"), board, view);
  ASSERT_NE(board.CutOff.Found(), nullptr);
  ReadBoardSectionsFromBytes(Krw(test::kSampleBoard), board, view);
  EXPECT_EQ(board.CutOff.Found(), nullptr);
}

TEST(CutOff, CheckReportsTheLineThatBreaksOff) {
  const auto breaches = CheckBoardFile(Krw(kOutline + kNails + kPins + "2 B 10"), "cut.krw");
  ASSERT_EQ(breaches.size(), 1u);
  EXPECT_EQ(breaches[0],
            "cut.krw:12: the file ends in the middle of a pin line (3 of its 7 fields): it looks "
            "cut off");
}

}  // namespace
}  // namespace kerrow
