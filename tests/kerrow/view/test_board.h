#pragma once
// Small boards built directly in the tables, and a scene that draws them on
// the real canvas with a fixed layout: extents 0..100 in both axes in a
// 200 x 200 image (area 170 x 170, FitScale 1), offsets 0, so a board point
// (x, y) lands at window (x + 15, y + 15) unrotated.
#include <QImage>
#include <initializer_list>
#include <memory>
#include <string>

#include "board_renderer.h"
#include "board_tables.h"
#include "kerrow_state.h"
#include "canvas/qimage_canvas.h"
#include "view_transform.h"

namespace kerrow::test {

struct PinSpec {
  float X, Y;
  int Number;
  int Nail = 0;
  const char* Net = "";
};

inline std::unique_ptr<KerrowState> NewState() {
  auto s = std::make_unique<KerrowState>();
  s->Board.PartLast = -1;
  return s;
}

// Appends a part and its pins (consecutive rows, in the order given);
// returns the part's index.
inline int AddPart(KerrowState& s, const std::string& name, const std::string& side,
                   std::initializer_list<PinSpec> pins) {
  const int index = StartPart(s.Board, name, side);
  for (const PinSpec& spec : pins) {
    PinRecord& pin = AddPartPin(s.Board, spec.X, spec.Y);
    pin.PinNumber = spec.Number;
    pin.NailNumber = spec.Nail;
    pin.NetName = spec.Net;
  }
  return index;
}

inline int AddNail(KerrowState& s, int number, const std::string& side, float x, float y,
                   const std::string& net = "") {
  BoardData& b = s.Board;
  const int index = b.NailCount++;
  NailRecord& n = b.Nails[index];
  n.NailNumber = number;
  n.Side = side;
  n.X = x;
  n.Y = y;
  n.NetName = net;
  return index;
}

// The fixed layout described above; PadSize from MinPinSpacing (10: glyph
// boxes 10 pixels wide at zoom 1).
inline void FixedLayout(KerrowState& s, float minPinSpacing = 10) {
  s.ImageWidth = 200;
  s.ImageHeight = 200;
  s.Board.BoardMinX = 0;
  s.Board.BoardMaxX = 100;
  s.Board.BoardMinY = 0;
  s.Board.BoardMaxY = 100;
  s.Board.MinPinSpacing = minPinSpacing;
  s.View.MoveOffsetX_i = 0;
  s.View.MoveOffsetY_i = 0;
  s.View.BoardShown = true;
}

struct Scene {
  std::unique_ptr<KerrowState> State = NewState();
  canvas::QImageCanvas Canvas{200, 200};
  Scene() {
    State->Canvas = &Canvas;
    FixedLayout(*State);
  }
  KerrowState& S() { return *State; }
  void Draw(std::string_view command = "") { DrawBoard(*State, command, 1, 1); }
  // The pixel as a Windows colour.
  platform::WinColor At(int x, int y) {
    const QRgb p = Canvas.Image().pixel(x, y);
    return static_cast<platform::WinColor>(qRed(p) | (qGreen(p) << 8) | (qBlue(p) << 16));
  }
};

}  // namespace kerrow::test
