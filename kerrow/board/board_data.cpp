#include "board_data.h"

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

}  // namespace kerrow
