#include "board_data.h"

#include <algorithm>

namespace kerrow {

BoardData::BoardData()
    : Parts(kPartCapacity), Pins(kPinCapacity), Nails(kNailCapacity), Outline(kOutlineCapacity) {}

void ResetBoardExtents(BoardData& board, ViewState& view) {
  board.BoardPixelWidth = 0;
  board.BoardPixelHeight = 0;
  view.Rate_f = 1.0f;
  board.BoardMaxX = -99999;
  board.BoardMaxY = -99999;
  board.BoardMinX = 99999;
  board.BoardMinY = 99999;
}

BoardData::operator repair::BoardRows() const {
  const auto rows = [](std::int64_t count, std::size_t size) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(count, 0, static_cast<std::int64_t>(size)));
  };
  repair::BoardRows out;
  out.Parts = repair::RowTable<repair::PartRow>(Parts.data());
  out.Pins = repair::RowTable<repair::PinRow>(Pins.data());
  out.Nails = repair::RowTable<repair::NailRow>(Nails.data());
  out.PartCount = rows(static_cast<std::int64_t>(PartLast) + 1, Parts.size());
  out.PinCount = rows(PinCount, Pins.size());
  out.NailCount = rows(NailCount, Nails.size());
  return out;
}

}  // namespace kerrow
