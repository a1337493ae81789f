/*
 * Maps failure counts kept by design names (parts by name, pins by part name and pin number, nails
 * by nail number) onto the open board's rows, giving one count per part, pin and nail row in board
 * order. The counts are first put in hash maps keyed the same way as the board's rows. Each board
 * row is then looked up once, so the work is linear in rows plus counts. Rows with no count stay
 * 0, and when one key appears twice in the input, the later count wins.
 */
#include "failure_counts.h"

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_map>

#include "platform/board_text.h"

namespace kerrow::record {

namespace {

// Clamps a count into [0, INT32_MAX], so -5 gives 0 and 3000000000 gives 2147483647.
std::int32_t Held(std::int64_t n) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(n, 0, std::numeric_limits<std::int32_t>::max()));
}

// Row count clamped to what the board's vector holds, so a stale count can never index past it; a
// negative count gives 0 rows.
int Rows(std::int64_t count, std::size_t capacity) {
  return static_cast<int>(std::clamp<std::int64_t>(count, 0, static_cast<std::int64_t>(capacity)));
}

// "PART\0NUMBER" in UTF-8: the pin's key.

}  // namespace

BoardFailureCounts CountsOnBoard(const BoardData& board, const DesignFailureCounts& counts) {
  BoardFailureCounts out;
  // PartLast is the last used index, hence the +1; PartLast of -1 gives no part rows.
  const int parts = Rows(static_cast<std::int64_t>(board.PartLast) + 1, board.Parts.size());
  const int pins = Rows(board.PinCount, board.Pins.size());
  const int nails = Rows(board.NailCount, board.Nails.size());
  out.Parts.assign(static_cast<std::size_t>(parts), 0);
  out.Pins.assign(static_cast<std::size_t>(pins), 0);
  out.Nails.assign(static_cast<std::size_t>(nails), 0);

  std::unordered_map<std::string, std::int32_t> partCounts, pinCounts;
  std::unordered_map<std::int32_t, std::int32_t> nailCounts;
  partCounts.reserve(counts.Parts.size());
  pinCounts.reserve(counts.Pins.size());
  for (const auto& [name, n] : counts.Parts) partCounts[name.toStdString()] = Held(n);
  for (const auto& p : counts.Pins) {
    // "PART\0NUMBER" in UTF-8: a pin's key.
    std::string key = p.Part.toStdString();
    key.push_back('\0');
    key += std::to_string(p.PinNumber);
    pinCounts[key] = Held(p.Count);
  }
  for (const auto& [nail, n] : counts.Nails) nailCounts[nail] = Held(n);

  if (!partCounts.empty())
    for (int i = 0; i < parts; ++i) {
      // Board names are converted to UTF-8 to match the keys built from QString above.
      const auto it = partCounts.find(platform::BoardTextUtf8(board.Parts[static_cast<std::size_t>(i)].Name));
      if (it != partCounts.end()) out.Parts[static_cast<std::size_t>(i)] = it->second;
    }
  if (!pinCounts.empty()) {
    // Pins of one part lie in runs: the part's name is converted once a run.
    const std::string* lastName = nullptr;
    std::string key;
    for (int i = 0; i < pins; ++i) {
      const PinRecord& pin = board.Pins[static_cast<std::size_t>(i)];
      // Compares by content; the pointer only stays valid because board is const for the whole
      // loop.
      if (!lastName || *lastName != pin.PartName) {
        lastName = &pin.PartName;
        key = platform::BoardTextUtf8(pin.PartName);
        key.push_back('\0');
      }
      // The part prefix is reused: part R1 pin 2 is looked up as "R1\0" then "2", and the key is
      // cut back to "R1\0" for the next pin.
      const std::size_t base = key.size();
      key += std::to_string(pin.PinNumber);
      const auto it = pinCounts.find(key);
      if (it != pinCounts.end()) out.Pins[static_cast<std::size_t>(i)] = it->second;
      key.resize(base);
    }
  }
  if (!nailCounts.empty())
    for (int i = 0; i < nails; ++i) {
      const auto it = nailCounts.find(board.Nails[static_cast<std::size_t>(i)].NailNumber);
      if (it != nailCounts.end()) out.Nails[static_cast<std::size_t>(i)] = it->second;
    }
  return out;
}

}  // namespace kerrow::record
