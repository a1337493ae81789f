#pragma once
// The one board Kerrow holds at a time, and the view parameters that the
// initial-state file stores. Tables have fixed capacities that are hard
// limits: a reader never writes past the last row, and records in Dropped
// how many rows a board had beyond it, so the open command can tell the user.
#include <cstdint>
#include <string>
#include <vector>

#include "board_rows.h"

namespace kerrow {

constexpr int kPartCapacity = 10000;
constexpr int kPinCapacity = 50000;
constexpr int kNailCapacity = 4096;
constexpr int kOutlineCapacity = 1000;
constexpr float kMinPinSpacingStart = 99999;  // no two pins seen yet

// Text fields hold the file's bytes exactly as read (after descrambling).
// The fields the repair list and record read are the shared rows' (Name,
// Side "(T)" or "(B)", the box; the pin's names, side, place, number and
// nail; the nail's net, side, place and number); the window positions and
// marks are Kerrow's own.
struct PartRecord : repair::PartRow {
  std::int32_t PixelX1 = 0, PixelY1 = 0, PixelX2 = 0, PixelY2 = 0;
};

struct PinRecord : repair::PinRow {
  std::int32_t Field5Value = 0;
  std::int32_t PixelX = 0, PixelY = 0;
  bool Selected = false;
};

struct NailRecord : repair::NailRow {
  std::int32_t Field7Value = 0;
  std::int32_t PixelX = 0, PixelY = 0;
  bool Selected = false;
};

struct OutlinePoint {
  float X = 0, Y = 0;
  float Radius = 0;
  std::int32_t PixelX = 0, PixelY = 0;
};

// Rows a board file had beyond a table's capacity, per table.
struct DroppedRows {
  int Outline = 0;
  int Nails = 0;
  int Parts = 0;
  int Pins = 0;
  int Total() const { return Outline + Nails + Parts + Pins; }
};

// A section whose last line is the file's last and holds fewer fields than
// a record of its kind: the file looks cut off in the middle of that line.
// The readers still read it as the file rules say; this only lets the open
// command and krwtool check say so. Line 0: the section ends whole.
struct CutOffRecord {
  std::int32_t Line = 0;
  int Fields = 0;              // fields the line holds
  int Needed = 0;              // fields a record of its kind has
  const char* Kind = nullptr;  // "pin line", "part header", "nail line", "outline point"
};
struct CutOffRecords {
  CutOffRecord Outline, Nails, Pins;
  // The one that is set (a file ends in one section only), or nullptr.
  const CutOffRecord* Found() const {
    for (const CutOffRecord* r : {&Outline, &Nails, &Pins})
      if (r->Line > 0) return r;
    return nullptr;
  }
};

struct BoardData {
  BoardData();

  // Allocated once at full capacity; never resized.
  std::vector<PartRecord> Parts;
  std::vector<PinRecord> Pins;
  std::vector<NailRecord> Nails;
  std::vector<OutlinePoint> Outline;

  std::int32_t PartLast = 0;  // index of the last part row, -1 for none
  std::int32_t PinCount = 0;
  std::int32_t NailCount = 0;
  std::int32_t OutlineCount = 0;

  float BoardMinX = 99999, BoardMaxX = -99999;
  float BoardMinY = 99999, BoardMaxY = -99999;
  std::int32_t BoardPixelWidth = 0, BoardPixelHeight = 0;

  // Pin glyphs are sized from it. Each pins reading starts it again from
  // kMinPinSpacingStart and only lowers it while it reads.
  float MinPinSpacing = kMinPinSpacingStart;
  bool PinsSectionFound = false;
  bool NailsSectionFound = false;

  DroppedRows Dropped;
  CutOffRecords CutOff;

  // The tables' rows as the repair list and record read them: the rows in
  // use, never past a capacity. Not explicit: every caller that hands
  // Kerrow's board to the shared layer stays as it is.
  operator repair::BoardRows() const;  // NOLINT(google-explicit-constructor)
};

struct ViewState {
  bool Top_fg = true;
  std::int32_t MapLive_i = 0;  // 0 open, 1 short, 2 component, 3 other, 4 nail, 6 pin+nail
  bool Mirror_fg = false;
  bool Flip_fg = false;
  std::int32_t Rotate_i = 0;  // 0..4; 4 draws like 0
  std::int32_t MoveOffsetX_i = 0;
  std::int32_t MoveOffsetY_i = 0;
  float Rate_f = 1.0f;
  bool BoardShown = false;
};

// Empties the extents and the zoom before a pins reading.
void ResetBoardExtents(BoardData& board, ViewState& view);

}  // namespace kerrow
