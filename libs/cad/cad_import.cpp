// Format detection and the probe rule.
#include "cad_import.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "cad_text.h"
#include "platform/name_table.h"

namespace kerrow::cad {

namespace {

bool IsIpcLineStart(std::string_view line) {
  if (line.empty()) return false;
  if (line[0] == 'C' || line[0] == 'P') return line.size() == 1 || line[1] == ' ' || line[1] == '\t';
  return line.size() >= 3 && line[0] >= '0' && line[0] <= '9' && line[1] >= '0' &&
         line[1] <= '9' && line[2] >= '0' && line[2] <= '9';
}

}  // namespace

CadFormat DetectCadFormat(std::string_view bytes) {
  // A byte-order mark some editors put first.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  // Blank lines and comment records may run to hundreds (Allegro heads its
  // files with its whole report): they are passed over however many come,
  // so the bound is the file. Only the records after them are counted.
  constexpr int kRecordsLooked = 20;
  int looked = 0;
  bool ipcRecord = false;
  bool first = true;
  std::size_t pos = 0;
  while (pos < bytes.size() && looked < kRecordsLooked) {
    const std::size_t lf = bytes.find('\n', pos);
    const std::size_t end = lf == std::string_view::npos ? bytes.size() : lf;
    std::string_view raw = bytes.substr(pos, end - pos);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const std::string_view line = detail::Trim(raw);
    pos = end + 1;
    if (line.empty()) continue;
    if (first && detail::EqualsNoCase(line, "$HEADER")) return CadFormat::GenCad;
    first = false;
    if (!IsIpcLineStart(raw)) return CadFormat::None;
    if (raw[0] == 'C') continue;
    ++looked;
    const std::string_view code = raw.substr(0, 3);
    if (raw[0] == 'P' || code == "317" || code == "327" || code == "389" || code == "999")
      ipcRecord = true;
  }
  return ipcRecord ? CadFormat::Ipc356 : CadFormat::None;
}

bool ReadCadBoard(std::string_view bytes, CadBoard& board, CadError& error) {
  switch (DetectCadFormat(bytes)) {
    case CadFormat::GenCad:
      return ReadGenCad(bytes, board, error);
    case CadFormat::Ipc356:
      return ReadIpc356(bytes, board, error);
    case CadFormat::None:
      break;
  }
  error = {0, "the file is neither GenCAD (it would begin with $HEADER) nor IPC-D-356"};
  return false;
}

int ProposeProbes(CadBoard& board) {
  // What the rule needs to know of each net, by its id.
  const std::size_t nets = board.NetTableSize();
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::vector<char> probed(nets, 0), listed(nets, 0);
  std::vector<std::size_t> best(nets, kNone);
  std::int32_t next = 1;
  for (const CadNail& nail : board.Nails) {
    if (board.IsNet(nail.Net)) probed[static_cast<std::size_t>(nail.Net)] = 1;
    next = std::max(next, nail.Number + 1);
  }
  // The best candidate of each net: the lowest tier, the first within it.
  // A candidate on no net gets no probe: a probe there would be proposed
  // again at every call.
  for (std::size_t i = 0; i < board.Candidates.size(); ++i) {
    const ProbeCandidate& c = board.Candidates[i];
    if (!board.IsNet(c.Net)) continue;
    std::size_t& b = best[static_cast<std::size_t>(c.Net)];
    if (b == kNone || c.Tier < board.Candidates[b].Tier) b = i;
  }
  // Nets in the order the parts' pins first name them, then nets only vias
  // carry.
  std::vector<std::size_t> order;
  auto list = [&](std::int32_t net) {
    if (!board.IsNet(net)) return;
    const auto id = static_cast<std::size_t>(net);
    if (listed[id]) return;
    listed[id] = 1;
    order.push_back(id);
  };
  for (const CadPart& part : board.Parts)
    for (const CadPin& pin : part.Pins) list(pin.Net);
  for (const ProbeCandidate& c : board.Candidates) list(c.Net);
  // A net of one pin (KiCad's unconnected-(...) nets) joins nothing a
  // tester could measure between: no probe there.
  std::vector<std::uint32_t> pins(nets, 0);
  for (const CadPart& part : board.Parts)
    for (const CadPin& pin : part.Pins)
      if (board.IsNet(pin.Net)) {
        std::uint32_t& n = pins[static_cast<std::size_t>(pin.Net)];
        if (n < 2) ++n;
      }
  board.UntestableNets = 0;
  std::vector<CadNail> added;
  for (const std::size_t id : order) {
    if (probed[id] || best[id] == kNone) continue;
    if (pins[id] < 2) {
      ++board.UntestableNets;
      continue;
    }
    const ProbeCandidate& c = board.Candidates[best[id]];
    CadNail nail;
    nail.Number = next++;
    nail.Net = c.Net;
    nail.X = c.X;
    nail.Y = c.Y;
    nail.Top = c.Top;
    nail.Proposed = true;
    added.push_back(nail);
  }
  board.Nails.insert(board.Nails.end(), added.begin(), added.end());
  if (board.UntestableNets > 0)
    board.Warnings.push_back(std::to_string(board.UntestableNets) +
                             " nets have fewer than two pins: a bed of nails cannot test them, so "
                             "no probe is proposed there");
  return static_cast<int>(added.size());
}

std::string DescribeCounts(const CadBoard& board) {
  std::string s = std::to_string(board.Parts.size()) + " parts, " +
                  std::to_string(board.PinCount()) + " pins, " + std::to_string(board.NetCount()) +
                  " nets, " + std::to_string(board.Nails.size()) + " nails";
  const std::size_t proposed = board.ProposedCount();
  if (proposed > 0 || board.UntestableNets > 0) {
    s += " (" + std::to_string(proposed) + " of them proposed probes";
    if (board.UntestableNets > 0)
      s += "; " + std::to_string(board.UntestableNets) + " nets of fewer than two pins get none";
    s += ")";
  }
  s += ", " + std::to_string(board.Outline.size()) + " outline points";
  return s;
}

}  // namespace kerrow::cad
