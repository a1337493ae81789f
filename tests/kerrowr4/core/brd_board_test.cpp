// Parts and their pin runs.
#include "brd_board.h"

#include <gtest/gtest.h>

#include "brd_writer.h"

using namespace kerrowr4;

namespace {

BrdBoard BoardWithRuns(std::initializer_list<std::int32_t> firstPins, int pinCount) {
  BrdBoard board;
  int k = 0;
  for (std::int32_t first : firstPins) {
    BrdPart part;
    part.Name = "P" + std::to_string(k++);
    part.FirstPin = first;
    board.Parts.push_back(part);
  }
  board.Pins.resize(static_cast<std::size_t>(pinCount));
  return board;
}

}  // namespace

TEST(BrdBoard, PartOfPinTable) {
  const struct {
    const char* name;
    BrdBoard board;
    int pin;
    int part, number;
  } cases[] = {
      {"first pin of first part", BoardWithRuns({0, 3, 3, 5}, 8), 0, 0, 1},
      {"inside first part", BoardWithRuns({0, 3, 3, 5}, 8), 2, 0, 3},
      {"part with equal FirstPin has no pins", BoardWithRuns({0, 3, 3, 5}, 8), 3, 2, 1},
      {"last part runs to the end", BoardWithRuns({0, 3, 3, 5}, 8), 7, 3, 3},
      {"last part's first pin is 1", BoardWithRuns({0, 3, 3, 5}, 8), 5, 3, 1},
      {"row before the first part", BoardWithRuns({2, 4}, 6), 1, -1, 0},
      {"row outside the table", BoardWithRuns({0}, 3), 3, -1, 0},
      {"negative row", BoardWithRuns({0}, 3), -1, -1, 0},
      {"overlapping runs: first part wins", BoardWithRuns({0, 10, 2}, 12), 5, 0, 6},
      {"overlapping runs: later rows", BoardWithRuns({0, 10, 2}, 12), 11, 2, 10},
      {"no parts", BoardWithRuns({}, 4), 1, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PinOwnerResult scan = PartOfPin(c.board, c.pin);
    EXPECT_EQ(scan.Part, c.part);
    if (c.part >= 0) {
      EXPECT_EQ(scan.PinNumber, c.number);
    }
    BrdBoard indexed = c.board;
    IndexPinOwners(indexed);
    PinOwnerResult fast = PartOfPin(indexed, c.pin);
    EXPECT_EQ(fast.Part, scan.Part);
    EXPECT_EQ(fast.PinNumber, scan.PinNumber);
  }
}

TEST(BrdBoard, IndexAgreesWithTheScanOnOddRuns) {
  // Runs in any order, negative and out-of-table starts.
  std::uint32_t seed = 12345;
  auto next = [&seed]() {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return seed;
  };
  for (int round = 0; round < 50; ++round) {
    BrdBoard board;
    const int pins = static_cast<int>(next() % 40);
    const int parts = static_cast<int>(next() % 12);
    board.Pins.resize(static_cast<std::size_t>(pins));
    for (int k = 0; k < parts; ++k) {
      BrdPart part;
      part.FirstPin = static_cast<std::int32_t>(next() % 50) - 5;
      board.Parts.push_back(part);
    }
    BrdBoard indexed = board;
    IndexPinOwners(indexed);
    for (int i = -1; i <= pins; ++i) {
      SCOPED_TRACE(testing::Message() << "round " << round << " pin " << i);
      EXPECT_EQ(PartOfPin(indexed, i).Part, PartOfPin(board, i).Part);
      EXPECT_EQ(PartOfPin(indexed, i).PinNumber, PartOfPin(board, i).PinNumber);
    }
  }
}

TEST(BrdBoard, PinCountOfPart) {
  const BrdBoard board = BoardWithRuns({0, 3, 3, 5, 1}, 8);
  EXPECT_EQ(PinCountOfPart(board, 0), 3);
  EXPECT_EQ(PinCountOfPart(board, 1), 0);
  EXPECT_EQ(PinCountOfPart(board, 2), 2);
  EXPECT_EQ(PinCountOfPart(board, 3), -4);
  EXPECT_EQ(PinCountOfPart(board, 4), 7);
}

TEST(BrdBoard, ClearMarks) {
  BrdBoard board = MakeSyntheticBoard({20, 5, 5, 4, 1000, 1000, 1});
  for (BrdPin& p : board.Pins) p.Selected = true, p.Mark = 2;
  for (BrdNail& n : board.Nails) n.Selected = true, n.Mark = 3;
  for (BrdPart& p : board.Parts) p.Selected = true;
  ClearMarks(board);
  for (const BrdPin& p : board.Pins) EXPECT_TRUE(!p.Selected && p.Mark == 0);
  for (const BrdNail& n : board.Nails) EXPECT_TRUE(!n.Selected && n.Mark == 0);
  for (const BrdPart& p : board.Parts) EXPECT_FALSE(p.Selected);
}
