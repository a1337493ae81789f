#pragma once
// Small boards for the repair list, built directly in the tables.
#include <initializer_list>
#include <memory>
#include <string>

#include "board_data.h"
#include "board_tables.h"

namespace kerrow::test {

struct RepairPin {
  int Number;
  const char* Name;
  const char* Net;
  float X, Y;
};

inline std::unique_ptr<BoardData> EmptyBoard() {
  auto b = std::make_unique<BoardData>();
  b->PartLast = -1;
  return b;
}

// Appends a part and its pins as the pins reader stores them; returns the
// part's row.
inline int AddPart(BoardData& b, const std::string& name, const std::string& side,
                   std::initializer_list<RepairPin> pins) {
  const int index = StartPart(b, name, side);
  for (const RepairPin& given : pins) {
    PinRecord& pin = AddPartPin(b, given.X, given.Y);
    pin.PinNumber = given.Number;
    pin.PinName = given.Name;
    pin.NetName = given.Net;
  }
  return index;
}

inline int AddNail(BoardData& b, int number, const std::string& side, const std::string& net,
                   float x, float y) {
  NailRecord& nail = b.Nails[b.NailCount];
  nail.NailNumber = number;
  nail.Side = side;
  nail.NetName = net;
  nail.X = x;
  nail.Y = y;
  return b.NailCount++;
}

}  // namespace kerrow::test
