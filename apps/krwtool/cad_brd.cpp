#include "cad_brd.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <vector>

#include "brd_writer.h"

namespace krwtool {

using namespace kerrow::cad;

namespace {

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();

std::int32_t Clamp32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp(v, kInt32Min, kInt32Max));
}

// Millimetres to whole mils, rounded. The readers keep coordinates within
// 10 m, but a board from elsewhere may not: far values are held at a
// billion mils, so the sums below cannot overflow.
std::int64_t Mils(double mm) {
  constexpr double kLimit = 1e9;
  const double mils = mm / 0.0254;
  if (!(mils == mils)) return 0;
  return std::llround(std::clamp(mils, -kLimit, kLimit));
}

struct Point64 {
  std::int64_t X = 0, Y = 0;
};

// Where a part's fillers go: inside its pins' box and at least a pin's
// width from every real pin, so that none is drawn apart from the part or
// over a real pin. The box's centre when free, else the first free
// mid-point between pins in file order; the centre when nothing is free
// (a part of one pin).
Point64 FillerPlace(const std::vector<Point64>& pins) {
  constexpr std::int64_t kClear = 10;  // mils: a pin's radius at full scale
  auto free = [&](const Point64& at) {
    for (const Point64& p : pins)
      if (std::llabs(p.X - at.X) < kClear && std::llabs(p.Y - at.Y) < kClear) return false;
    return true;
  };
  std::int64_t x1 = pins[0].X, y1 = pins[0].Y, x2 = x1, y2 = y1;
  for (const Point64& p : pins) {
    x1 = std::min(x1, p.X);
    y1 = std::min(y1, p.Y);
    x2 = std::max(x2, p.X);
    y2 = std::max(y2, p.Y);
  }
  const Point64 centre{x1 + (x2 - x1) / 2, y1 + (y2 - y1) / 2};
  if (free(centre)) return centre;
  constexpr std::size_t kTried = 32;
  for (std::size_t i = 1; i < pins.size() && i <= kTried; ++i) {
    const Point64 mid{pins[i - 1].X + (pins[i].X - pins[i - 1].X) / 2,
                      pins[i - 1].Y + (pins[i].Y - pins[i - 1].Y) / 2};
    if (free(mid)) return mid;
  }
  return centre;
}

}  // namespace

kerrowr4::BrdBoard BrdFromCad(const CadBoard& board, std::vector<std::string>* warnings) {
  kerrowr4::BrdBoard out;
  // The lowest corner of the outline (of everything when there is none).
  std::int64_t minX = std::numeric_limits<std::int64_t>::max(), minY = minX;
  std::int64_t maxX = std::numeric_limits<std::int64_t>::min(), maxY = maxX;
  auto widen = [&](double x, double y) {
    const std::int64_t mx = Mils(x), my = Mils(y);
    minX = std::min(minX, mx);
    minY = std::min(minY, my);
    maxX = std::max(maxX, mx);
    maxY = std::max(maxY, my);
  };
  for (const CadPoint& p : board.Outline) widen(p.X, p.Y);
  if (board.Outline.empty()) {
    for (const CadPart& part : board.Parts)
      for (const CadPin& pin : part.Pins) widen(pin.X, pin.Y);
    for (const CadNail& nail : board.Nails) widen(nail.X, nail.Y);
  }
  if (minX > maxX) minX = minY = maxX = maxY = 0;
  const std::int64_t height = maxY - minY;
  // The top view's mirror axis, as the viewer computes it.
  const std::int64_t axis = 2 * (height / 2);
  // Frame B, and frame T of a point given in frame B.
  auto x = [&](double mm) { return Mils(mm) - minX; };
  auto yB = [&](double mm) { return Mils(mm) - minY; };
  auto toT = [&](std::int64_t y) { return axis - y; };
  auto y = [&](double mm, bool top) { return top ? toT(yB(mm)) : yB(mm); };

  for (const CadPoint& p : board.Outline) out.Outline.push_back({Clamp32(x(p.X)), Clamp32(yB(p.Y))});
  out.FileWidth = out.BoardWidth = Clamp32(maxX - minX);
  out.FileHeight = out.BoardHeight = Clamp32(height);

  // Nets numbered from 1 in the order pins, then nails, name them; N/C is
  // net 0, no net.
  std::vector<std::int32_t> netIndex(board.NetTableSize(), 0);
  auto net = [&](std::int32_t id) -> std::int32_t {
    if (!board.IsNet(id)) return 0;
    std::int32_t& index = netIndex[static_cast<std::size_t>(id)];
    if (index == 0) {
      out.NetNames.push_back(board.NetName(id));
      index = out.NetCount();
    }
    return index;
  };

  std::vector<std::size_t> order;
  std::vector<Point64> framed;  // a part's pins in its own side's frame
  for (const CadPart& part : board.Parts) {
    kerrowr4::BrdPart p;
    p.Name = part.Name;
    p.Side = part.Top ? kerrowr4::kSideTop : kerrowr4::kSideBottom;
    p.FirstPin = out.PinCount();
    if (part.Pins.empty()) {
      p.X1 = p.X2 = Clamp32(x(part.X));
      p.Y1 = p.Y2 = Clamp32(y(part.Y, part.Top));
      out.Parts.push_back(std::move(p));
      continue;
    }
    const std::vector<std::int32_t> numbers = PinNumbers(part);
    order.resize(part.Pins.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return numbers[a] < numbers[b]; });
    const std::int64_t largest = numbers[order.back()];
    const std::int64_t gaps = largest - static_cast<std::int64_t>(part.Pins.size());
    const bool fill = gaps <= kMaxFillersPerPart;
    if (!fill && warnings)
      warnings->push_back("part " + part.Name + ": its pin numbers run to " +
                          std::to_string(largest) + " with " + std::to_string(gaps) +
                          " missing, more than " + std::to_string(kMaxFillersPerPart) +
                          " are filled: its pins are written in number order, so in KerrowR4 " +
                          part.Name + ".N is its N-th pin, not the pin named N");

    framed.clear();
    for (const CadPin& pin : part.Pins) framed.push_back({x(pin.X), y(pin.Y, part.Top)});
    std::int64_t x1 = framed[0].X, y1 = framed[0].Y, x2 = x1, y2 = y1;
    for (const Point64& f : framed) {
      x1 = std::min(x1, f.X);
      y1 = std::min(y1, f.Y);
      x2 = std::max(x2, f.X);
      y2 = std::max(y2, f.Y);
    }
    p.X1 = Clamp32(x1);
    p.Y1 = Clamp32(y1);
    p.X2 = Clamp32(x2);
    p.Y2 = Clamp32(y2);

    kerrowr4::BrdPin filler;
    if (fill && gaps > 0) {
      const Point64 at = FillerPlace(framed);
      filler.X = Clamp32(at.X);
      filler.Y = Clamp32(at.Y);
      filler.Net = 0;
      filler.Side = p.Side;
    }
    std::int64_t next = 1;
    for (const std::size_t k : order) {
      if (fill)
        for (; next < numbers[k]; ++next) out.Pins.push_back(filler);
      next = std::int64_t{numbers[k]} + 1;
      const CadPin& pin = part.Pins[k];
      kerrowr4::BrdPin b;
      // A drilled pin shows on both views, and both draw it in frame B.
      b.X = Clamp32(x(pin.X));
      b.Y = Clamp32(pin.ThroughHole ? yB(pin.Y) : y(pin.Y, part.Top));
      b.Net = net(pin.Net);
      b.Side = pin.ThroughHole ? kerrowr4::kSideBoth : p.Side;
      out.Pins.push_back(b);
    }
    out.Parts.push_back(std::move(p));
  }
  for (const CadNail& nail : board.Nails) {
    kerrowr4::BrdNail n;
    n.Number = nail.Number;
    n.X = Clamp32(x(nail.X));
    n.Y = Clamp32(y(nail.Y, nail.Top));
    n.Net = net(nail.Net);
    n.Side = nail.Top ? kerrowr4::kSideTop : kerrowr4::kSideBottom;
    out.Nails.push_back(n);
  }
  kerrowr4::SetValidCheck(out);
  return out;
}

}  // namespace krwtool
