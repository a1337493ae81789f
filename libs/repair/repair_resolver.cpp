#include "repair_resolver.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstring>

namespace kerrow::repair {
namespace {

// A decimal whole number: digits only, within 32 bits; -1 otherwise.
std::int64_t WholeNumber(std::string_view text) {
  // Digits only: from_chars alone would take a minus sign.
  if (text.empty() || text[0] < '0' || text[0] > '9') return -1;
  std::int32_t value = 0;
  const char* last = text.data() + text.size();
  const auto [end, ec] = std::from_chars(text.data(), last, value);
  return ec == std::errc() && end == last ? value : -1;
}

}  // namespace

BoardSide SideOfText(std::string_view side) {
  if (side == "(T)") return BoardSide::Top;
  if (side == "(B)") return BoardSide::Bottom;
  return BoardSide::None;
}

void BoardBox::Add(float x, float y) {
  MinX = std::min(MinX, x);
  MinY = std::min(MinY, y);
  MaxX = std::max(MaxX, x);
  MaxY = std::max(MaxY, y);
}

void BoardBox::Add(const BoardBox& other) {
  if (other.Empty()) return;
  Add(other.MinX, other.MinY);
  Add(other.MaxX, other.MaxY);
}

void RowGroups::Build(std::int32_t ids,
                      const std::vector<std::pair<std::int32_t, std::int32_t>>& idRow) {
  Start.assign(static_cast<std::size_t>(ids) + 1, 0);
  for (const auto& [id, row] : idRow) ++Start[static_cast<std::size_t>(id) + 1];
  for (std::size_t i = 1; i < Start.size(); ++i) Start[i] += Start[i - 1];
  Rows.assign(idRow.size(), 0);
  std::vector<std::int32_t> next(Start.begin(), Start.end() - 1);
  for (const auto& [id, row] : idRow) Rows[static_cast<std::size_t>(next[id]++)] = row;
}

BoardIndex::BoardIndex(const BoardRows& board) {
  const std::int32_t partCount = board.PartCount;
  std::vector<std::pair<std::int32_t, std::int32_t>> parts, nets, pinNames, pinNumbers, nails;
  parts.reserve(static_cast<std::size_t>(partCount));
  for (std::int32_t r = 0; r < partCount; ++r) {
    parts.emplace_back(names_.Add(board.Parts[static_cast<std::size_t>(r)].Name), r);
  }

  // Distinct net names by their exact bytes; the folded table then groups
  // the nets a token names without regard to case.
  std::unordered_map<std::string_view, std::int32_t> netByName;
  auto netOf = [&](const std::string& name, BoardSide side, float x, float y) -> NetInfo& {
    auto [it, added] = netByName.try_emplace(name, static_cast<std::int32_t>(nets_.size()));
    if (added) {
      nets_.emplace_back().Name = name;
      nets.emplace_back(names_.Add(name), it->second);
    }
    NetInfo& net = nets_[static_cast<std::size_t>(it->second)];
    if (net.FirstSide == BoardSide::None) net.FirstSide = side;
    if (side == BoardSide::Top) net.Top.Add(x, y);
    if (side == BoardSide::Bottom) net.Bottom.Add(x, y);
    return net;
  };

  pinRuns_.assign(static_cast<std::size_t>(std::max(0, board.PinCount)), 0);
  for (std::int32_t r = 0; r < board.PinCount; ++r) {
    const PinRow& pin = board.Pins[static_cast<std::size_t>(r)];
    const BoardSide side = SideOfText(pin.Side);
    if (!pin.NetName.empty()) ++netOf(pin.NetName, side, pin.X, pin.Y).Pins;

    key_.assign(pin.PartName).append(1, ' ').append(pin.PinName);
    pinNames.emplace_back(pinNames_.Add(key_), r);
    key_.assign(pin.PartName).append(1, ' ').append(std::to_string(pin.PinNumber));
    pinNumbers.emplace_back(pinNumbers_.Add(key_), r);

    const PinRow* previous = r > 0 ? &board.Pins[static_cast<std::size_t>(r) - 1] : nullptr;
    if (!previous || previous->PartName != pin.PartName || previous->Side != pin.Side) {
      runBoxes_.emplace_back();
    }
    pinRuns_[static_cast<std::size_t>(r)] = static_cast<std::int32_t>(runBoxes_.size()) - 1;
    runBoxes_.back().Add(pin.X, pin.Y);
  }
  // Nets whose first pin lies on no side, or that have only nails, take
  // the side of their first nail.
  for (std::int32_t r = 0; r < board.NailCount; ++r) {
    const NailRow& nail = board.Nails[static_cast<std::size_t>(r)];
    if (!nail.NetName.empty()) ++netOf(nail.NetName, SideOfText(nail.Side), nail.X, nail.Y).Nails;
    const auto [it, added] =
        nailIds_.try_emplace(nail.NailNumber, static_cast<std::int32_t>(nailIds_.size()));
    nails.emplace_back(it->second, r);
  }

  partRows_.Build(names_.Size(), parts);
  netIds_.Build(names_.Size(), nets);
  pinNameRows_.Build(pinNames_.Size(), pinNames);
  pinNumberRows_.Build(pinNumbers_.Size(), pinNumbers);
  nailRows_.Build(static_cast<std::int32_t>(nailIds_.size()), nails);
}

bool BoardIndex::ResolvePin(std::string_view token, std::int32_t tokenIndex,
                            std::vector<RepairElement>& out) const {
  const std::size_t dot = token.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == token.size()) return false;
  const std::string_view part = token.substr(0, dot);
  const std::string_view pin = token.substr(dot + 1);

  const std::int32_t* a = nullptr;
  const std::int32_t* aEnd = nullptr;
  const std::int64_t number = WholeNumber(pin);
  if (number >= 0) {
    key_.assign(part.data(), part.size()).append(1, ' ').append(std::to_string(number));
    const std::int32_t id = pinNumbers_.Find(key_);
    if (id >= 0) a = pinNumberRows_.Begin(id), aEnd = pinNumberRows_.End(id);
  }
  const std::int32_t* b = nullptr;
  const std::int32_t* bEnd = nullptr;
  key_.assign(part.data(), part.size()).append(1, ' ').append(pin.data(), pin.size());
  const std::int32_t id = pinNames_.Find(key_);
  if (id >= 0) b = pinNameRows_.Begin(id), bEnd = pinNameRows_.End(id);
  if (a == aEnd && b == bEnd) return false;

  // Both lists are in table order: merge them, a row in both once.
  while (a != aEnd || b != bEnd) {
    std::int32_t row;
    if (b == bEnd || (a != aEnd && *a < *b)) {
      row = *a++;
    } else if (a == aEnd || *b < *a) {
      row = *b++;
    } else {
      row = *a++;
      ++b;
    }
    out.push_back({ElementKind::Pin, tokenIndex, row});
  }
  return true;
}

bool BoardIndex::Resolve(std::string_view token, std::int32_t tokenIndex,
                         std::vector<RepairElement>& out) const {
  if (ResolvePin(token, tokenIndex, out)) return true;
  const std::int32_t name = names_.Find(token);
  if (name >= 0) {
    if (partRows_.Begin(name) != partRows_.End(name)) {
      for (const std::int32_t* r = partRows_.Begin(name); r != partRows_.End(name); ++r) {
        out.push_back({ElementKind::Part, tokenIndex, *r});
      }
      return true;
    }
    if (netIds_.Begin(name) != netIds_.End(name)) {
      for (const std::int32_t* r = netIds_.Begin(name); r != netIds_.End(name); ++r) {
        out.push_back({ElementKind::Net, tokenIndex, *r});
      }
      return true;
    }
  }
  const std::int64_t number = WholeNumber(token.substr(!token.empty() && token[0] == '#' ? 1 : 0));
  if (number < 0) return false;
  const auto it = nailIds_.find(static_cast<std::int32_t>(number));
  if (it == nailIds_.end()) return false;
  for (const std::int32_t* r = nailRows_.Begin(it->second); r != nailRows_.End(it->second); ++r) {
    out.push_back({ElementKind::Nail, tokenIndex, *r});
  }
  return true;
}

bool LooksLikeBoardName(std::string_view token) {
  if (LooksLikeValue(token)) return false;  // "12.3k" has a dot, yet is context
  const std::size_t dot = token.find('.', 1);
  if (dot != std::string_view::npos && dot + 1 < token.size()) return true;
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t letters = 0;
  while (letters < token.size() && letter(token[letters])) ++letters;
  if (letters > 0 && letters < token.size() && digit(token[letters])) return true;
  return token.size() > 1 && token[0] == '#' &&
         std::all_of(token.begin() + 1, token.end(), digit);
}

namespace {

void ResolveItem(const BoardIndex& index, RepairItem& item) {
  item.Elements.clear();
  item.Unresolved.clear();
  item.Missing.clear();
  for (std::size_t t = 0; t < item.Tokens.size(); ++t) {
    const auto tokenIndex = static_cast<std::int32_t>(t);
    const std::string_view token = item.Token(t);
    if (index.Resolve(token, tokenIndex, item.Elements)) continue;
    // Whole tokens first, so that net names such as /SHEET/NET match; then
    // "R5/R6" or "12/13" piece by piece.
    bool found = false, missingPiece = false;
    const std::size_t tokenFirst = item.Elements.size();
    if (token.find('/') != std::string_view::npos) {
      std::size_t start = 0;
      while (start <= token.size()) {
        std::size_t end = token.find('/', start);
        if (end == std::string_view::npos) end = token.size();
        const std::string_view piece = token.substr(start, end - start);
        if (!piece.empty()) {
          const std::size_t pieceFirst = item.Elements.size();
          if (index.Resolve(piece, tokenIndex, item.Elements)) {
            found = true;
            // "R5/R5" or "12/#12": an element an earlier piece named is
            // listed once.
            const auto seen = [&](const RepairElement& e) {
              return std::any_of(item.Elements.begin() + static_cast<std::ptrdiff_t>(tokenFirst),
                                 item.Elements.begin() + static_cast<std::ptrdiff_t>(pieceFirst),
                                 [&](const RepairElement& s) {
                                   return s.Kind == e.Kind && s.Row == e.Row;
                                 });
            };
            item.Elements.erase(
                std::remove_if(item.Elements.begin() + static_cast<std::ptrdiff_t>(pieceFirst),
                               item.Elements.end(), seen),
                item.Elements.end());
          } else if (LooksLikeBoardName(piece)) {
            missingPiece = true;
            item.Missing.push_back({static_cast<std::uint32_t>(item.Tokens[t].Offset + start),
                                    static_cast<std::uint32_t>(piece.size())});
          }
        }
        start = end + 1;
      }
    }
    if (found) continue;
    item.Unresolved.push_back(tokenIndex);
    if (!missingPiece && LooksLikeBoardName(token)) item.Missing.push_back(item.Tokens[t]);
  }
}

}  // namespace

void ResolveReport(const BoardIndex& index, RepairReport& report) {
  for (RepairItem& item : report.Items) ResolveItem(index, item);
}

std::string ElementLabel(const BoardRows& board, const BoardIndex& index, const RepairElement& e) {
  const auto row = static_cast<std::size_t>(e.Row);
  switch (e.Kind) {
    case ElementKind::Pin: {
      const PinRow& pin = board.Pins[row];
      const std::string number = std::to_string(pin.PinNumber);
      std::string label = pin.PartName + "." + number;
      if (pin.PinName != number) label += " (" + pin.PinName + ")";
      return label;
    }
    case ElementKind::Part:
      return board.Parts[row].Name;
    case ElementKind::Net:
      return index.Nets()[row].Name;
    case ElementKind::Nail:
      return std::to_string(board.Nails[row].NailNumber);
  }
  return {};
}

std::vector<std::int32_t> ItemNets(const RepairItem& item) {
  std::vector<std::int32_t> nets;
  for (const RepairElement& e : item.Elements)
    if (e.Kind == ElementKind::Net && static_cast<int>(nets.size()) < kItemNetCap &&
        std::find(nets.begin(), nets.end(), e.Row) == nets.end())
      nets.push_back(e.Row);
  return nets;
}

BoardSide ElementSide(const BoardRows& board, const BoardIndex& index, const RepairElement& e) {
  const auto row = static_cast<std::size_t>(e.Row);
  switch (e.Kind) {
    case ElementKind::Pin:
      return SideOfText(board.Pins[row].Side);
    case ElementKind::Part:
      return SideOfText(board.Parts[row].Side);
    case ElementKind::Net:
      return index.Nets()[row].FirstSide;
    case ElementKind::Nail:
      return SideOfText(board.Nails[row].Side);
  }
  return BoardSide::None;
}

BoardBox ElementBox(const BoardRows& board, const BoardIndex& index, const RepairElement& e,
                    BoardSide side) {
  BoardBox box;
  if (side == BoardSide::None) return box;
  const auto row = static_cast<std::size_t>(e.Row);
  switch (e.Kind) {
    case ElementKind::Pin:
      if (SideOfText(board.Pins[row].Side) == side) box = index.PartBoxOfPin(e.Row);
      break;
    case ElementKind::Part: {
      const PartRow& part = board.Parts[row];
      // A part without pins keeps its header's inverted extents: no box.
      if (SideOfText(part.Side) == side && part.MinX <= part.MaxX && part.MinY <= part.MaxY) {
        box.Add(part.MinX, part.MinY);
        box.Add(part.MaxX, part.MaxY);
      }
      break;
    }
    case ElementKind::Net: {
      const NetInfo& net = index.Nets()[row];
      box = side == BoardSide::Top ? net.Top : net.Bottom;
      break;
    }
    case ElementKind::Nail:
      if (SideOfText(board.Nails[row].Side) == side)
        box.Add(board.Nails[row].X, board.Nails[row].Y);
      break;
  }
  return box;
}

BoardSide ItemSide(const BoardRows& board, const BoardIndex& index, const RepairItem& item) {
  for (const RepairElement& e : item.Elements) {
    const BoardSide side = ElementSide(board, index, e);
    if (side != BoardSide::None) return side;
  }
  return BoardSide::None;
}

BoardBox ItemBox(const BoardRows& board, const BoardIndex& index, const RepairItem& item,
                 BoardSide side) {
  BoardBox box;
  for (const RepairElement& e : item.Elements) box.Add(ElementBox(board, index, e, side));
  return box;
}

}  // namespace kerrow::repair
