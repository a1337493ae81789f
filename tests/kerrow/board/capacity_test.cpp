// Tables have hard capacities. A board with more rows keeps the first ones,
// never writes past a table, and counts what it dropped per table.
#include <gtest/gtest.h>

#include <string>

#include "board_fixtures.h"
#include "section_readers.h"

namespace kerrow {
namespace {

std::string Outline(int points) {
  std::string plain = "<<format.asc>>\nX Y Radius\n";
  for (int i = 0; i < points; ++i) plain += std::to_string(i) + " 1 0\n";
  return plain;
}

std::string Nails(int nails) {
  std::string plain = "<<nails.asc>>\n";
  for (int i = 1; i <= nails; ++i) plain += "$" + std::to_string(i) + " 1 2 a b (T) #1 N\n";
  return plain + "end of nails\n";
}

TEST(Capacity, OutlinePointsBeyondTheTableAreDropped) {
  BoardData board;
  ReadOutlineSectionFromBytes(test::Krw(Outline(kOutlineCapacity + 5)), board);
  EXPECT_EQ(board.OutlineCount, kOutlineCapacity);
  EXPECT_EQ(board.Outline[kOutlineCapacity - 1].X, kOutlineCapacity - 1);
  EXPECT_EQ(board.Dropped.Outline, 5);
  ReadOutlineSectionFromBytes(test::Krw(Outline(3)), board);
  EXPECT_EQ(board.Dropped.Outline, 0);
}

TEST(Capacity, NailsBeyondTheTableAreDropped) {
  BoardData board;
  ReadNailsSectionFromBytes(test::Krw(Nails(kNailCapacity + 4) + "<<pins.asc>>\nx y\n"), board);
  EXPECT_EQ(board.NailCount, kNailCapacity);
  EXPECT_EQ(board.Nails[kNailCapacity - 1].NailNumber, kNailCapacity);
  EXPECT_EQ(board.Dropped.Nails, 4);
}

TEST(Capacity, PartsBeyondTheTableAreDroppedWithTheirPins) {
  std::string plain = "<<pins.asc>>\n";
  for (int i = 1; i <= kPartCapacity + 2; ++i) {
    plain += "Part R" + std::to_string(i) + " (T)\n1 1 " + std::to_string(i) + " 2 0 N 0\n";
  }
  BoardData board;
  ViewState view;
  ReadPinsSectionFromBytes(test::Krw(plain), board, view);
  EXPECT_EQ(board.PartLast, kPartCapacity - 1);
  EXPECT_EQ(board.Parts[kPartCapacity - 1].Name, "R10000");
  EXPECT_EQ(board.PinCount, kPartCapacity);
  EXPECT_EQ(board.Pins[kPartCapacity - 1].PartName, "R10000");
  EXPECT_EQ(board.Dropped.Parts, 2);
  EXPECT_EQ(board.Dropped.Pins, 2);
  EXPECT_EQ(board.Parts[kPartCapacity - 1].MaxX, kPartCapacity);
}

TEST(Capacity, PinsBeyondTheTableAreDropped) {
  std::string plain = "<<pins.asc>>\nPart U1 (T)\n";
  for (int i = 1; i <= kPinCapacity + 3; ++i) {
    plain += std::to_string(i) + " P " + std::to_string(i % 1000) + " 2 0 N 0\n";
  }
  plain += "Part U2 (B)\n1 1 7 7 0 N 0\n";
  BoardData board;
  ViewState view;
  ReadPinsSectionFromBytes(test::Krw(plain), board, view);
  EXPECT_EQ(board.PinCount, kPinCapacity);
  EXPECT_EQ(board.Pins[kPinCapacity - 1].PinNumber, kPinCapacity);
  EXPECT_EQ(board.PartLast, 1);  // the later part is still stored, without pins
  EXPECT_EQ(board.Parts[1].Name, "U2");
  EXPECT_EQ(board.Parts[1].MinX, 99999);
  EXPECT_EQ(board.Parts[0].MaxX, 999);
  EXPECT_EQ(board.Dropped.Pins, 4);
  EXPECT_EQ(board.Dropped.Parts, 0);
  EXPECT_NE(DescribeDroppedRows(board.Dropped).find("4 pins"), std::string::npos);
}

TEST(Capacity, DescribeDroppedRows) {
  DroppedRows none;
  EXPECT_EQ(DescribeDroppedRows(none), "");
  DroppedRows some;
  some.Parts = 1;
  some.Pins = 12;
  EXPECT_EQ(DescribeDroppedRows(some),
            "The board has more rows than Kerrow holds (10000 parts, 50000 pins, 4096 nails, "
            "1000 outline points); left out: 1 part, 12 pins.");
}

}  // namespace
}  // namespace kerrow
