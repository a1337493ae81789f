#pragma once
// The one board KerrowR4 holds: the tables a .brd file fills. Tables are
// vectors that grow with the records actually read, so a board of any size
// fits and no count in a file can make a reader write past a row; each count
// always equals the size of its table.
#include <cstdint>
#include <string>
#include <vector>

namespace kerrowr4 {

// Side codes of pins, parts and nails.
constexpr std::int32_t kSideBoth = 0;  // through-hole pin, shows on both sides
constexpr std::int32_t kSideTop = 1;
constexpr std::int32_t kSideBottom = 2;

// Nail number reported when no nail lies on the net in question.
constexpr std::int32_t kNoNailNumber = 9999;

struct BrdOutlinePoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
};

struct BrdPin {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  std::int32_t Net = 0;   // index into the net names; 0 means no net
  std::int32_t Side = 0;  // kSideBoth, kSideTop or kSideBottom
  std::int32_t Mark = 0;  // colour code given by a search: 0 none, 1 white, 2 red, 3 aqua
  bool Selected = false;
};

struct BrdPart {
  std::string Name;                             // stored bytes; searches ignore ASCII case
  std::int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // opposite body corners, any order
  std::int32_t FirstPin = 0;                    // 0-based row of the first pin
  std::int32_t Side = 0;                        // kSideTop or kSideBottom
  bool Selected = false;
};

struct BrdNail {
  std::int32_t Number = 0;  // probe number, shown as "$" + Number
  std::int32_t Net = 0;
  std::int32_t Mark = 0;
  std::int32_t X = 0, Y = 0;
  std::int32_t Side = 0;  // kSideTop or kSideBottom
  bool Selected = false;
};

struct BrdBoard {
  std::vector<BrdOutlinePoint> Outline;
  // 1-based: NetNames[n] is net n's name for n in 1..NetCount; NetNames[0]
  // is always present and empty.
  std::vector<std::string> NetNames{std::string()};
  std::vector<BrdPin> Pins;
  std::vector<BrdPart> Parts;
  std::vector<BrdNail> Nails;

  std::int32_t FileWidth = 0, FileHeight = 0;
  // The file's size after the current quarter turn; may be negative.
  std::int32_t BoardWidth = 0, BoardHeight = 0;
  std::int32_t CheckNumber = 0;

  // Owner part of each pin row (-1 for none), as PartOfPin defines it, so
  // that marking a net of thousands of pins does not scan the parts for each.
  // IndexPinOwners fills it; the viewer core does so before the first marks
  // on a board (not while loading, which stays lean). Ignored whenever its
  // size differs from the pin count.
  std::vector<std::int32_t> PinOwner;

  int OutlineCount() const { return static_cast<int>(Outline.size()); }
  int NetCount() const { return static_cast<int>(NetNames.size()) - 1; }
  int PinCount() const { return static_cast<int>(Pins.size()); }
  int PartCount() const { return static_cast<int>(Parts.size()); }
  int NailCount() const { return static_cast<int>(Nails.size()); }
};

// Net n's name; empty for 0 and for an index outside 1..NetCount (a file may
// refer to nets it never names).
const std::string& NetName(const BrdBoard& board, std::int32_t net);

// The pins of part k are rows FirstPin(k) up to one before FirstPin(k + 1);
// the last part's run ends at the last pin row. Part k has that many pins
// (negative or zero when the next part starts at or before it).
std::int64_t PinCountOfPart(const BrdBoard& board, int part);

struct PinOwnerResult {
  int Part = -1;      // -1: the row belongs to no part
  int PinNumber = 0;  // 1-based number within the part
  bool Found() const { return Part >= 0; }
};

// The first part in table order whose pin run holds pin row i, with the
// pin's number within it.
PinOwnerResult PartOfPin(const BrdBoard& board, int pinIndex);

// Rebuilds board.PinOwner; call after changing parts' FirstPin or the pins.
void IndexPinOwners(BrdBoard& board);

// Selected false and Mark 0 on every pin and nail, Selected false on every part.
void ClearMarks(BrdBoard& board);

}  // namespace kerrowr4
