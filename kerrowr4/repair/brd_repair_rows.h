#pragma once
// A .brd board as the repair list's resolver reads it: its parts, pins and
// nails in the resolver's row types, row for row, so that an element's row
// is the row of the .brd table. A .brd pin has no name of its own: its name
// is its number within its part. A through-hole pin lies on its part's side
// (it is drawn on both). Names keep their bytes; the resolver compares them
// without regard to ASCII case, as KerrowR4's searches do.
#include <vector>

#include "brd_board.h"
#include "repair_resolver.h"

namespace kerrowr4 {

class BrdRepairRows {
 public:
  BrdRepairRows() = default;
  explicit BrdRepairRows(const BrdBoard& board);

  // Valid while this object lives and is not rebuilt.
  kerrow::repair::BoardRows Rows() const;

 private:
  std::vector<kerrow::repair::PartRow> parts_;
  std::vector<kerrow::repair::PinRow> pins_;
  std::vector<kerrow::repair::NailRow> nails_;
};

// "(T)" for the top side code, "(B)" for the bottom one, else empty.
const char* SideTextOf(std::int32_t side);

}  // namespace kerrowr4
