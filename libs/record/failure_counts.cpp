#include "failure_counts.h"

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_map>

#include "platform/board_text.h"

namespace kerrow::record {

namespace {

std::int32_t Held(std::int64_t n) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(n, 0, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

BoardFailureCounts CountsOnBoard(const repair::BoardRows& board, const DesignFailureCounts& counts) {
  BoardFailureCounts out;
  const int parts = board.PartCount;
  const int pins = board.PinCount;
  const int nails = board.NailCount;
  out.Parts.assign(static_cast<std::size_t>(parts), 0);
  out.Pins.assign(static_cast<std::size_t>(pins), 0);
  out.Nails.assign(static_cast<std::size_t>(nails), 0);

  // Parts by name, each with its pins' counts; a board's pins lie in runs
  // of one part, so a name is looked up once a run.
  struct PartEntry {
    std::int32_t Count = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> Pins;  // number, count
  };
  std::unordered_map<std::string, PartEntry> byName;
  std::unordered_map<std::int32_t, std::int32_t> nailCounts;
  byName.reserve(counts.Parts.size() + counts.Pins.size());
  for (const auto& [name, n] : counts.Parts) byName[name.toStdString()].Count = Held(n);
  for (const auto& p : counts.Pins)
    byName[p.Part.toStdString()].Pins.emplace_back(p.PinNumber, Held(p.Count));
  for (const auto& [nail, n] : counts.Nails) nailCounts[nail] = Held(n);

  if (!byName.empty()) {
    for (int i = 0; i < parts; ++i) {
      const auto it = byName.find(platform::BoardTextUtf8(board.Parts[static_cast<std::size_t>(i)].Name));
      if (it != byName.end()) out.Parts[static_cast<std::size_t>(i)] = it->second.Count;
    }
    const std::string* runName = nullptr;
    const PartEntry* run = nullptr;
    for (int i = 0; i < pins; ++i) {
      const repair::PinRow& pin = board.Pins[static_cast<std::size_t>(i)];
      if (!runName || *runName != pin.PartName) {
        runName = &pin.PartName;
        const auto it = byName.find(platform::BoardTextUtf8(pin.PartName));
        run = it != byName.end() ? &it->second : nullptr;
      }
      if (!run) continue;
      for (const auto& [number, n] : run->Pins)
        if (number == pin.PinNumber) out.Pins[static_cast<std::size_t>(i)] = n;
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
