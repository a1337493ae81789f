#pragma once
// The neutral board both CAD readers fill and everything else reads: the
// board model, the .krw text, the older viewer's .brd file. Coordinates are
// millimetres in the CAD file's own axes (Y grows upward); the mapping into
// the board model negates Y. Names are one field each: white space inside
// them has become '_'.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kerrow::cad {

// A pin on no net carries this net name.
inline constexpr std::string_view kNoNet = "N/C";

struct CadPoint {
  double X = 0, Y = 0;
};

struct CadPin {
  std::string Name;
  std::string Net;  // kNoNet for none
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
  std::string Net;
  double X = 0, Y = 0;
  bool Top = false;
  bool Proposed = false;  // added by the probe rule, not in the file
};

// A place a proposed probe may go. Lower tiers win; within a tier the first
// in list order (the readers append in the order the rule asks for).
struct ProbeCandidate {
  std::string Net;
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
  // Problems the reading went past, one line each ("line 12: ...").
  std::vector<std::string> Warnings;

  std::size_t PinCount() const;
  std::size_t NetCount() const;  // distinct net names of pins and nails, N/C left out
  std::size_t ProposedCount() const;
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

// The number a pin shows: its name when that is a decimal whole number that
// fits, else its 1-based position within the part.
std::int32_t PinNumberFor(std::string_view name, std::size_t position);

// The outline a file without one gets: a rectangle 2 mm outside every pin
// and nail, closed; empty when there is neither.
std::vector<CadPoint> RectangleAround(const CadBoard& board, const std::vector<CadPoint>& extra);

}  // namespace kerrow::cad
