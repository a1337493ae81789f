#pragma once
// The neutral board both CAD readers fill and everything else reads: the
// board model, the .krw text, the older viewer's .brd file. Coordinates are
// millimetres in the CAD file's own axes (Y grows upward); the mapping into
// the board model negates Y. Names are one field each: white space inside
// them has become '_'. Nets are named once, in the board's net table (ids
// 0, 1, 2, ... in the order NetId first saw them); pins, nails and
// candidates hold a net's index there, so that the readers, the probe rule
// and the board model pass numbers around instead of copying and hashing a
// name per pin.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/name_table.h"

namespace kerrow::cad {

using platform::NameTable;

// The most pins a board from CAD data may have: KerrowR4, which has no
// tables to fill, is made to draw boards of a million pins, twenty times
// what Kerrow holds. A file asking for more is refused before its pins
// are made, however few bytes it takes to ask.
inline constexpr std::size_t kMaxCadPins = 1000000;

// A pin on no net carries this net name.
inline constexpr std::string_view kNoNet = "N/C";
// The net index of a pin, nail or candidate on no net.
inline constexpr std::int32_t kNoNetId = -1;

struct CadPoint {
  double X = 0, Y = 0;
};

struct CadPin {
  std::string Name;
  std::int32_t Net = kNoNetId;  // the board's net id (NetName gives the name)
  double X = 0, Y = 0;
  bool ThroughHole = false;  // drilled: shows on both sides of the board
};

struct CadPart {
  std::string Name;
  bool Top = true;
  double X = 0, Y = 0;  // placement, for a part without pins
  std::vector<CadPin> Pins;
};

struct CadNail {
  std::int32_t Number = 0;
  std::int32_t Net = kNoNetId;
  double X = 0, Y = 0;
  bool Top = false;
  bool Proposed = false;  // added by the probe rule, not in the file
};

// A place a proposed probe may go. Lower tiers win; within a tier the first
// in list order (the readers append in the order the rule asks for).
struct ProbeCandidate {
  std::int32_t Net = kNoNetId;
  double X = 0, Y = 0;
  bool Top = false;
  int Tier = 2;  // 0 a test point's pad, 1 a drilled pad or via, 2 any pad
};

struct CadBoard {
  std::string Format;  // "GenCAD" or "IPC-D-356"
  std::vector<CadPart> Parts;
  std::vector<CadNail> Nails;
  std::vector<CadPoint> Outline;  // one polyline, closed on its first point
  std::vector<ProbeCandidate> Candidates;
  // Nets the probe rule left without a probe because fewer than two pins
  // are on them: a bed of nails tests a net between two of its pins.
  std::size_t UntestableNets = 0;
  // Problems the reading went past, one line each ("line 12: ...").
  std::vector<std::string> Warnings;
  // The index of a net name, added when new; kNoNetId for N/C.
  std::int32_t NetId(std::string_view name);
  // The name of a net index; N/C for kNoNetId and anything not in the table.
  const std::string& NetName(std::int32_t id) const;
  bool IsNet(std::int32_t id) const { return id >= 0 && static_cast<std::size_t>(id) < nets_.size(); }
  // Ids run from 0 to this, less one: the size of a table indexed by net.
  std::size_t NetTableSize() const { return nets_.size(); }

  std::size_t PinCount() const;
  std::size_t NetCount() const;  // distinct net names of pins and nails, N/C left out
  std::size_t ProposedCount() const;

 private:
  std::vector<std::string> nets_;  // each name once; N/C is none of them
  NameTable<false> netIds_;         // their ids
};

// Why a reading stopped: the 1-based line (0 for the file as a whole) and
// what was wrong there.
struct CadError {
  int Line = 0;
  std::string What;
};

// "NAME line 12: what" (or "NAME: what" for the whole file).
std::string DescribeCadError(const std::string& name, const CadError& error);

// White space inside a name becomes '_', so every name stays one field.
std::string NameField(std::string_view text);

// The reference of a test point: "TP" (any case) followed by a digit.
bool IsTestPointName(std::string_view name);

// The largest number a pin name keeps: room above it for the numbers the
// other pins of a part take, so no number passes 32 bits.
inline constexpr std::int32_t kMaxPinNumber = 999999999;

// The number each pin of a part shows, in pin order, the same in every
// output (board model, .krw, .brd) whichever reader filled the board: a
// name of digits only whose value is 1..kMaxPinNumber keeps that number
// unless an earlier pin of the part took it; every other pin ("0", "none",
// "A1", a repeated number) takes the next number after the part's largest,
// in pin order. No two pins of a part share a number, so "U12.1" names one
// pin.
std::vector<std::int32_t> PinNumbers(const CadPart& part);
// The same into numbers, whose storage is reused across parts.
void PinNumbers(const CadPart& part, std::vector<std::int32_t>& numbers);

// The outline a file without one gets: a rectangle 2 mm outside every pin
// and nail, closed; empty when there is neither.
std::vector<CadPoint> RectangleAround(const CadBoard& board, const std::vector<CadPoint>& extra);

}  // namespace kerrow::cad
