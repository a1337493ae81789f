#pragma once
// The full-capacity board the drawing benchmarks share: a 600 x 340 mm board
// whose sides each hold 5000 parts of 5 pins in a row at 2 mm pitch on a
// 50 x 100 grid, the bottom grid shifted by half a cell, inside an outline
// rectangle of 1000 points, and the two ways its nets and nails are laid
// out: the drawing benchmarks' and the window benchmarks'.
#include <cstddef>
#include <string>

#include "board_data.h"

namespace bench {

// Parts, pins (names, sides, places) and the outline; the pins get no net.
inline void FillFullBoardGeometry(kerrow::BoardData& b) {
  b.PartLast = -1;
  b.PinCount = 0;
  for (int side = 0; side < 2; ++side) {
    const char* sideText = side == 0 ? "(T)" : "(B)";
    for (int row = 0; row < 100; ++row)
      for (int col = 0; col < 50; ++col) {
        const int index = ++b.PartLast;
        kerrow::PartRecord& part = b.Parts[static_cast<std::size_t>(index)];
        part.Name = (index % 3 == 0 ? "U" : index % 3 == 1 ? "R" : "C") + std::to_string(index + 1);
        part.Side = sideText;
        const float x0 = 2.0f + static_cast<float>(col) * 11.9f + static_cast<float>(side) * 5.95f;
        const float y0 = 2.0f + static_cast<float>(row) * 3.35f + static_cast<float>(side) * 1.67f;
        part.MinX = x0;
        part.MaxX = x0 + 8.0f;
        part.MinY = part.MaxY = y0;
        for (int p = 0; p < 5; ++p) {
          kerrow::PinRecord& pin = b.Pins[static_cast<std::size_t>(b.PinCount++)];
          pin.PartName = part.Name;
          pin.Side = sideText;
          pin.PinName = std::to_string(p + 1);
          pin.PinNumber = p + 1;
          pin.X = x0 + 2.0f * static_cast<float>(p);
          pin.Y = y0;
        }
      }
  }
  b.MinPinSpacing = 2.0f;
  // 250 points per edge around (0, 0)-(600, 340).
  b.OutlineCount = 0;
  for (int i = 0; i < kerrow::kOutlineCapacity; ++i) {
    kerrow::OutlinePoint& o = b.Outline[static_cast<std::size_t>(b.OutlineCount++)];
    const int edge = i / 250;
    const float t = static_cast<float>(i % 250) / 250.0f;
    o.X = edge == 0 ? 600 * t : edge == 1 ? 600 : edge == 2 ? 600 * (1 - t) : 0;
    o.Y = edge == 0 ? 0 : edge == 1 ? 340 * t : edge == 2 ? 340 : 340 * (1 - t);
  }
}

// The full board with a net every 7 pins ("N0" on) and a nail number on
// every 12th pin; 4096 nails on a 64 x 64 grid, numbered from 1, sides
// alternating, each with a net of its own.
inline void FillFullBoardWithNailGrid(kerrow::BoardData& b) {
  FillFullBoardGeometry(b);
  int nail = 1;
  for (int i = 0; i < b.PinCount; ++i) {
    kerrow::PinRecord& pin = b.Pins[static_cast<std::size_t>(i)];
    const int count = i + 1;
    pin.NailNumber = (count % 12 == 0) ? (nail++ % 4096) + 1 : 0;
    pin.NetName = "N" + std::to_string(count / 7);
  }
  for (int i = 0; i < kerrow::kNailCapacity; ++i) {
    kerrow::NailRecord& n = b.Nails[static_cast<std::size_t>(i)];
    n.NailNumber = i + 1;
    n.Side = (i % 2 == 0) ? "(T)" : "(B)";
    n.X = 4.0f + static_cast<float>(i % 64) * 9.2f;
    n.Y = 5.0f + static_cast<float>(i / 64) * 5.2f;
    n.NetName = "N" + std::to_string(i);
  }
  b.NailCount = kerrow::kNailCapacity;
}

// The full board with 7000 nets in turn along the pins, and 4096 nails on
// every 12th pin, each with its pin's net, side and place; as read from a
// file with both sections.
inline void FillFullBoardWithNailsOnPins(kerrow::BoardData& b) {
  FillFullBoardGeometry(b);
  for (int i = 0; i < b.PinCount; ++i)
    b.Pins[static_cast<std::size_t>(i)].NetName = "N" + std::to_string(i % 7000);
  b.NailCount = 0;
  for (int i = 0; i < kerrow::kNailCapacity; ++i) {
    const kerrow::PinRecord& pin = b.Pins[static_cast<std::size_t>(i * 12)];
    kerrow::NailRecord& nail = b.Nails[static_cast<std::size_t>(b.NailCount++)];
    nail.NailNumber = i + 1;
    nail.NetName = pin.NetName;
    nail.Side = pin.Side;
    nail.X = pin.X;
    nail.Y = pin.Y;
  }
  b.PinsSectionFound = b.NailsSectionFound = true;
}

}  // namespace bench
