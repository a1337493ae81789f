#include "cad_brd.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "brd_writer.h"

namespace krwtool {

using namespace kerrow::cad;

namespace {

// Millimetres to whole mils, rounded; the readers keep coordinates within
// 10 m, far inside 32 bits.
std::int32_t Mils(double mm) {
  return static_cast<std::int32_t>(std::llround(mm / 0.0254));
}

}  // namespace

kerrowr4::BrdBoard BrdFromCad(const CadBoard& board) {
  kerrowr4::BrdBoard out;
  // The lowest corner of the outline (of everything when there is none).
  std::int32_t minX = std::numeric_limits<std::int32_t>::max(), minY = minX;
  std::int32_t maxX = std::numeric_limits<std::int32_t>::min(), maxY = maxX;
  auto widen = [&](double x, double y) {
    const std::int32_t mx = Mils(x), my = Mils(-y);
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
  auto x = [&](double mm) { return Mils(mm) - minX; };
  auto y = [&](double mm) { return Mils(-mm) - minY; };

  for (const CadPoint& p : board.Outline) out.Outline.push_back({x(p.X), y(p.Y)});
  out.FileWidth = out.BoardWidth = maxX - minX;
  out.FileHeight = out.BoardHeight = maxY - minY;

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
  for (const CadPart& part : board.Parts) {
    kerrowr4::BrdPart p;
    p.Name = part.Name;
    p.Side = part.Top ? kerrowr4::kSideTop : kerrowr4::kSideBottom;
    p.FirstPin = out.PinCount();
    if (part.Pins.empty()) {
      p.X1 = p.X2 = x(part.X);
      p.Y1 = p.Y2 = y(part.Y);
    } else {
      p.X1 = p.Y1 = std::numeric_limits<std::int32_t>::max();
      p.X2 = p.Y2 = std::numeric_limits<std::int32_t>::min();
    }
    for (const CadPin& pin : part.Pins) {
      kerrowr4::BrdPin b;
      b.X = x(pin.X);
      b.Y = y(pin.Y);
      b.Net = net(pin.Net);
      b.Side = pin.ThroughHole ? kerrowr4::kSideBoth : p.Side;
      p.X1 = std::min(p.X1, b.X);
      p.Y1 = std::min(p.Y1, b.Y);
      p.X2 = std::max(p.X2, b.X);
      p.Y2 = std::max(p.Y2, b.Y);
      out.Pins.push_back(b);
    }
    out.Parts.push_back(std::move(p));
  }
  for (const CadNail& nail : board.Nails) {
    kerrowr4::BrdNail n;
    n.Number = nail.Number;
    n.X = x(nail.X);
    n.Y = y(nail.Y);
    n.Net = net(nail.Net);
    n.Side = nail.Top ? kerrowr4::kSideTop : kerrowr4::kSideBottom;
    out.Nails.push_back(n);
  }
  kerrowr4::SetValidCheck(out);
  return out;
}

}  // namespace krwtool
