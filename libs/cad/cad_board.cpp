#include "cad_board.h"

#include <algorithm>

#include "cad_text.h"

namespace kerrow::cad {

std::size_t CadBoard::PinCount() const {
  std::size_t n = 0;
  for (const CadPart& part : Parts) n += part.Pins.size();
  return n;
}

std::int32_t CadBoard::NetId(std::string_view name) {
  if (name == kNoNet) return kNoNetId;
  const std::int32_t id = netIds_.Add(name);
  if (static_cast<std::size_t>(id) == nets_.size()) nets_.emplace_back(name);
  return id;
}

const std::string& CadBoard::NetName(std::int32_t id) const {
  static const std::string noNet(kNoNet);
  return IsNet(id) ? nets_[static_cast<std::size_t>(id)] : noNet;
}

std::size_t CadBoard::NetCount() const {
  std::vector<char> used(nets_.size(), 0);
  std::size_t count = 0;
  auto use = [&](std::int32_t id) {
    if (IsNet(id) && !used[static_cast<std::size_t>(id)]) {
      used[static_cast<std::size_t>(id)] = 1;
      ++count;
    }
  };
  for (const CadPart& part : Parts)
    for (const CadPin& pin : part.Pins) use(pin.Net);
  for (const CadNail& nail : Nails) use(nail.Net);
  return count;
}

std::size_t CadBoard::ProposedCount() const {
  return static_cast<std::size_t>(
      std::count_if(Nails.begin(), Nails.end(), [](const CadNail& n) { return n.Proposed; }));
}

std::string DescribeCadError(const std::string& name, const CadError& error) {
  if (error.Line <= 0) return name + ": " + error.What;
  return name + " line " + std::to_string(error.Line) + ": " + error.What;
}

std::string NameField(std::string_view text) {
  std::string name(text);
  for (char& c : name)
    if (detail::IsSpace(c)) c = '_';
  return name;
}

bool IsTestPointName(std::string_view name) {
  return name.size() >= 3 && (name[0] == 'T' || name[0] == 't') &&
         (name[1] == 'P' || name[1] == 'p') && name[2] >= '0' && name[2] <= '9';
}

std::vector<std::int32_t> PinNumbers(const CadPart& part) {
  std::vector<std::int32_t> numbers;
  PinNumbers(part, numbers);
  return numbers;
}

void PinNumbers(const CadPart& part, std::vector<std::int32_t>& numbers) {
  const std::size_t n = part.Pins.size();
  numbers.assign(n, 0);
  // Most parts name their pins 1..n in order: their numbers are their names.
  std::size_t inOrder = 0;
  for (; inOrder < n; ++inOrder) {
    std::int32_t v = 0;
    if (!detail::ParseWhole(part.Pins[inOrder].Name, v) || v != static_cast<std::int32_t>(inOrder) + 1)
      break;
    numbers[inOrder] = v;
  }
  if (inOrder == n) return;
  std::fill(numbers.begin(), numbers.end(), 0);
  // Whole-number names are mostly 1..n: those are told apart in a table,
  // the rest (a BGA's "A1" never gets here) in a sorted list.
  std::vector<char> takenSmall(n + 1, 0);
  std::vector<std::int32_t> takenLarge;
  std::int32_t largest = 0;
  for (std::size_t k = 0; k < n; ++k) {
    std::int32_t v = 0;
    if (!detail::ParseWhole(part.Pins[k].Name, v) || v < 1 || v > kMaxPinNumber) continue;
    if (static_cast<std::size_t>(v) <= n) {
      if (takenSmall[static_cast<std::size_t>(v)]) continue;
      takenSmall[static_cast<std::size_t>(v)] = 1;
    } else {
      const auto at = std::lower_bound(takenLarge.begin(), takenLarge.end(), v);
      if (at != takenLarge.end() && *at == v) continue;
      takenLarge.insert(at, v);
    }
    numbers[k] = v;
    largest = std::max(largest, v);
  }
  for (std::size_t k = 0; k < n; ++k)
    if (numbers[k] == 0) numbers[k] = ++largest;
}

std::vector<CadPoint> RectangleAround(const CadBoard& board, const std::vector<CadPoint>& extra) {
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool any = false;
  auto widen = [&](double x, double y) {
    if (!any) {
      minX = maxX = x;
      minY = maxY = y;
      any = true;
      return;
    }
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  };
  for (const CadPart& part : board.Parts)
    for (const CadPin& pin : part.Pins) widen(pin.X, pin.Y);
  for (const CadNail& nail : board.Nails) widen(nail.X, nail.Y);
  for (const CadPoint& p : extra) widen(p.X, p.Y);
  if (!any) return {};
  constexpr double kMargin = 2;  // mm
  minX -= kMargin;
  minY -= kMargin;
  maxX += kMargin;
  maxY += kMargin;
  return {{minX, minY}, {maxX, minY}, {maxX, maxY}, {minX, maxY}, {minX, minY}};
}

}  // namespace kerrow::cad
