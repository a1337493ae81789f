#include "brd_repair_rows.h"

#include <algorithm>
#include <limits>
#include <string>

namespace kerrowr4 {

const char* SideTextOf(std::int32_t side) {
  if (side == kSideTop) return "(T)";
  if (side == kSideBottom) return "(B)";
  return "";
}

BrdRepairRows::BrdRepairRows(const BrdBoard& board) {
  // The owners as PartOfPin gives them; a board the core has not indexed
  // yet is indexed on a copy of its parts, not scanned part by part per pin.
  std::vector<std::int32_t> owners = board.PinOwner;
  if (owners.size() != board.Pins.size()) {
    BrdBoard scratch;
    scratch.Parts = board.Parts;
    scratch.Pins.resize(board.Pins.size());
    IndexPinOwners(scratch);
    owners = std::move(scratch.PinOwner);
  }

  parts_.resize(board.Parts.size());
  for (std::size_t k = 0; k < board.Parts.size(); ++k) {
    const BrdPart& from = board.Parts[k];
    kerrow::repair::PartRow& to = parts_[k];
    to.Name = from.Name;
    to.Side = SideTextOf(from.Side);
    to.MinX = static_cast<float>(std::min(from.X1, from.X2));
    to.MaxX = static_cast<float>(std::max(from.X1, from.X2));
    to.MinY = static_cast<float>(std::min(from.Y1, from.Y2));
    to.MaxY = static_cast<float>(std::max(from.Y1, from.Y2));
  }

  pins_.resize(board.Pins.size());
  for (std::size_t i = 0; i < board.Pins.size(); ++i) {
    const BrdPin& from = board.Pins[i];
    kerrow::repair::PinRow& to = pins_[i];
    to.X = static_cast<float>(from.X);
    to.Y = static_cast<float>(from.Y);
    to.NetName = NetName(board, from.Net);
    to.Side = SideTextOf(from.Side);
    const std::int32_t owner = owners[i];
    if (owner < 0) continue;  // no part: no "PART.PIN" names it
    const BrdPart& part = board.Parts[static_cast<std::size_t>(owner)];
    // Numbered as PartOfPin numbers it, wrapping in 32 bits as it does.
    const auto number = static_cast<std::int32_t>(static_cast<std::uint32_t>(i) -
                                                  static_cast<std::uint32_t>(part.FirstPin) + 1u);
    to.PartName = part.Name;
    to.PinNumber = number;
    to.PinName = std::to_string(number);
    if (from.Side == kSideBoth) to.Side = SideTextOf(part.Side);
  }

  nails_.resize(board.Nails.size());
  for (std::size_t i = 0; i < board.Nails.size(); ++i) {
    const BrdNail& from = board.Nails[i];
    kerrow::repair::NailRow& to = nails_[i];
    to.NailNumber = from.Number;
    to.NetName = NetName(board, from.Net);
    to.Side = SideTextOf(from.Side);
    to.X = static_cast<float>(from.X);
    to.Y = static_cast<float>(from.Y);
  }
}

kerrow::repair::BoardRows BrdRepairRows::Rows() const {
  // The resolver counts rows in 32 bits; a .brd table never holds more.
  const auto count = [](std::size_t n) {
    return static_cast<std::int32_t>(
        std::min<std::size_t>(n, std::numeric_limits<std::int32_t>::max()));
  };
  kerrow::repair::BoardRows rows;
  rows.Parts = kerrow::repair::RowTable<kerrow::repair::PartRow>(parts_.data());
  rows.Pins = kerrow::repair::RowTable<kerrow::repair::PinRow>(pins_.data());
  rows.Nails = kerrow::repair::RowTable<kerrow::repair::NailRow>(nails_.data());
  rows.PartCount = count(parts_.size());
  rows.PinCount = count(pins_.size());
  rows.NailCount = count(nails_.size());
  return rows;
}

}  // namespace kerrowr4
