#pragma once
// Parts and pins written straight into a board's tables, as the pins reader
// stores them, for tests that need a small board without a file.
#include <algorithm>
#include <string>

#include "board_data.h"

namespace kerrow::test {

// Starts a part at the next row with empty extents; returns its row.
inline int StartPart(BoardData& b, const std::string& name, const std::string& side) {
  const int index = ++b.PartLast;
  PartRecord& part = b.Parts[index];
  part.Name = name;
  part.Side = side;
  part.MinX = part.MinY = 99999;
  part.MaxX = part.MaxY = -99999;
  return index;
}

// Appends a pin of the part started last, at the next pin row, and widens
// the part's extents to hold it.
inline PinRecord& AddPartPin(BoardData& b, float x, float y) {
  PartRecord& part = b.Parts[b.PartLast];
  PinRecord& pin = b.Pins[b.PinCount++];
  pin.PartName = part.Name;
  pin.Side = part.Side;
  pin.X = x;
  pin.Y = y;
  part.MinX = std::min(part.MinX, x);
  part.MaxX = std::max(part.MaxX, x);
  part.MinY = std::min(part.MinY, y);
  part.MaxY = std::max(part.MaxY, y);
  return pin;
}

}  // namespace kerrow::test
