#pragma once
// The view and interaction state KerrowR4 keeps beside its board.
#include <cstdint>

#include "canvas/canvas.h"
#include "colour/mark_options_store.h"

namespace kerrowr4 {

// Values of BrdViewState::SearchKind.
constexpr int kSearchNone = 0;
constexpr int kSearchOpen = 1;
constexpr int kSearchShort = 2;
constexpr int kSearchComponentPin = 3;
constexpr int kSearchNetName = 4;
constexpr int kSearchDevice = 5;

// Rubber-band corner value meaning "no frame drawn yet".
constexpr int kNoDragCorner = -32000;

struct BrdViewState {
  bool Loaded = false;
  float Scale = 0.0f;         // pixels per board unit
  float Angle = 0.0f;         // radians: 0, pi/2, pi, 3pi/2 as single-precision values
  int RotateStep = 0;         // quarter turns, 0..3
  std::int32_t ViewSide = 1;  // 1 top, 2 bottom (a search may store any side code)
  std::int32_t XOffset = 0;   // pixels subtracted from the scaled coordinates
  std::int32_t YOffset = 0;
  std::int32_t ZoomLevel = 0;
  std::int32_t DefaultSize = 2;  // default scale in hundredths of a pixel per unit
  bool ShowAllPartNames = false;
  bool ShowAllNailNumbers = false;
  bool PanMode = false;        // the next click on the board picks the view centre
  bool DragZoom = false;       // the next left drag is a rubber-band zoom
  canvas::Point MousePoint;    // last pointer position, paint-box pixels
  canvas::Point ClickPoint;    // last left press; anchor of a rubber band
  canvas::Point ZoomCentre;    // board point a zoom keeps at the centre
  int SearchKind = kSearchNone;
  std::int32_t MarkColour = 0;
  bool Found = false;
  colour::MarkSet MarkSet = colour::MarkSet::Default;  // the default white, red and aqua
  bool ShapesOnMarks = false;  // each entry's marks carry its shape too

  // Label font size the last FontSizeForScale chose (points).
  int FontSize = 7;
  // Nail radius of the last drawing; the click identification uses it as the
  // half-size of its hit box for nails and pins alike.
  int NailRadius = 0;
  // Rubber band: anchor and last drawn corner (X == kNoDragCorner: none).
  canvas::Point DragAnchor;
  canvas::Point DragCorner{kNoDragCorner, 0};
};

}  // namespace kerrowr4
