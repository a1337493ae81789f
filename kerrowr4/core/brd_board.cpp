#include "brd_board.h"

#include <algorithm>

namespace kerrowr4 {
namespace {

// End (exclusive) of part k's pin run.
std::int64_t RunEnd(const BrdBoard& board, int part) {
  return part + 1 < board.PartCount() ? board.Parts[static_cast<std::size_t>(part) + 1].FirstPin
                                      : board.PinCount();
}

PinOwnerResult OwnerResult(const BrdBoard& board, int part, int pinIndex) {
  // Wraps in 32 bits as the older program did: a file may give a part any
  // first pin, -2147483648 included, and its pins' numbers then overflow.
  const std::int32_t first = board.Parts[static_cast<std::size_t>(part)].FirstPin;
  const std::uint32_t number =
      static_cast<std::uint32_t>(pinIndex) - static_cast<std::uint32_t>(first) + 1u;
  return {part, static_cast<int>(number)};
}

}  // namespace

const std::string& NetName(const BrdBoard& board, std::int32_t net) {
  static const std::string kNone;
  if (net < 1 || net > board.NetCount()) return kNone;
  return board.NetNames[static_cast<std::size_t>(net)];
}

std::int64_t PinCountOfPart(const BrdBoard& board, int part) {
  if (part < 0 || part >= board.PartCount()) return 0;
  return RunEnd(board, part) - board.Parts[static_cast<std::size_t>(part)].FirstPin;
}

PinOwnerResult PartOfPin(const BrdBoard& board, int pinIndex) {
  if (pinIndex < 0 || pinIndex >= board.PinCount()) return {};
  if (board.PinOwner.size() == board.Pins.size()) {
    const int part = board.PinOwner[static_cast<std::size_t>(pinIndex)];
    return part < 0 ? PinOwnerResult{} : OwnerResult(board, part, pinIndex);
  }
  for (int k = 0; k < board.PartCount(); ++k) {
    if (board.Parts[static_cast<std::size_t>(k)].FirstPin <= pinIndex &&
        pinIndex < RunEnd(board, k))
      return OwnerResult(board, k, pinIndex);
  }
  return {};
}

void IndexPinOwners(BrdBoard& board) {
  const std::int64_t pinCount = board.PinCount();
  board.PinOwner.assign(board.Pins.size(), -1);
  // next[i]: the smallest row >= i without an owner yet (pinCount: none), so
  // runs that overlap earlier runs cost nothing for the rows already taken.
  std::vector<std::int32_t> next(board.Pins.size() + 1);
  for (std::size_t i = 0; i < next.size(); ++i) next[i] = static_cast<std::int32_t>(i);
  auto find = [&next](std::int32_t i) {
    std::int32_t root = i;
    while (next[static_cast<std::size_t>(root)] != root)
      root = next[static_cast<std::size_t>(root)];
    while (next[static_cast<std::size_t>(i)] != root) {
      const std::int32_t up = next[static_cast<std::size_t>(i)];
      next[static_cast<std::size_t>(i)] = root;
      i = up;
    }
    return root;
  };
  for (int k = 0; k < board.PartCount(); ++k) {
    const std::int64_t begin =
        std::max<std::int64_t>(board.Parts[static_cast<std::size_t>(k)].FirstPin, 0);
    const std::int64_t end = std::min(RunEnd(board, k), pinCount);
    if (begin >= end) continue;
    for (std::int32_t i = find(static_cast<std::int32_t>(begin)); i < end; i = find(i)) {
      board.PinOwner[static_cast<std::size_t>(i)] = k;
      next[static_cast<std::size_t>(i)] = i + 1;
    }
  }
}

void ClearMarks(BrdBoard& board) {
  for (BrdPin& pin : board.Pins) pin.Selected = false, pin.Mark = 0;
  for (BrdNail& nail : board.Nails) nail.Selected = false, nail.Mark = 0;
  for (BrdPart& part : board.Parts) part.Selected = false;
}

}  // namespace kerrowr4
