#include "brd_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "brd_loader.h"

namespace kerrowr4 {
namespace {

void AppendInt(std::string& out, std::int64_t v) {
  char buffer[24];
  const int n = std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(v));
  out.append(buffer, static_cast<std::size_t>(n));
}

void AppendRow(std::string& out, std::initializer_list<std::int64_t> values) {
  bool first = true;
  for (std::int64_t v : values) {
    if (!first) out += ' ';
    AppendInt(out, v);
    first = false;
  }
  out += '\n';
}

// xorshift32: the same numbers on every platform and compiler.
class Random {
 public:
  explicit Random(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  std::uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

 private:
  std::uint32_t state_;
};

std::string NetNameFor(int n) {
  if (n == 1) return "GND";
  if (n == 2) return "VCC";
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "N%04d", n);
  return buffer;
}

}  // namespace

void SetValidCheck(BrdBoard& board) {
  const BrdOutlinePoint first = board.Outline.empty() ? BrdOutlinePoint{} : board.Outline[0];
  board.CheckNumber =
      ComputeCheck(board.FileWidth, board.FileHeight, board.OutlineCount(), first.X, first.Y);
}

std::string WriteBrd(const BrdBoard& board) {
  std::string out;
  out.reserve(64 + 24 * (board.Outline.size() + board.Pins.size() + board.Nails.size()) +
              48 * board.Parts.size() + 24 * board.NetNames.size());
  AppendInt(out, board.CheckNumber);
  out += "\nBRDOUT: ";
  AppendRow(out, {board.OutlineCount(), board.FileWidth, board.FileHeight});
  for (const BrdOutlinePoint& p : board.Outline) AppendRow(out, {p.X, p.Y});
  out += "\nNETS: ";
  AppendRow(out, {board.NetCount()});
  for (int n = 1; n <= board.NetCount(); ++n) {
    AppendInt(out, n);
    out += ' ';
    out += board.NetNames[static_cast<std::size_t>(n)];
    out += '\n';
  }
  out += "\nPINS: ";
  AppendRow(out, {board.PinCount()});
  for (const BrdPin& p : board.Pins) AppendRow(out, {p.X, p.Y, p.Net, p.Side});
  out += "\nPARTS: ";
  AppendRow(out, {board.PartCount()});
  for (const BrdPart& p : board.Parts) {
    out += p.Name;
    out += ' ';
    AppendRow(out, {p.X1, p.Y1, p.X2, p.Y2, p.FirstPin, p.Side});
  }
  out += "\nNAILS: ";
  AppendRow(out, {board.NailCount()});
  for (const BrdNail& n : board.Nails) AppendRow(out, {n.Number, n.X, n.Y, n.Net, n.Side});
  return out;
}

BrdBoard MakeSyntheticBoard(const SyntheticBoardSize& size) {
  BrdBoard board;
  Random random(size.Seed);
  const std::int32_t w = std::max<std::int32_t>(size.Width, 100);
  const std::int32_t h = std::max<std::int32_t>(size.Height, 100);
  board.FileWidth = board.BoardWidth = w;
  board.FileHeight = board.BoardHeight = h;
  board.Outline = {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}};

  const int nets = std::max(size.Nets, 0);
  board.NetNames.reserve(static_cast<std::size_t>(nets) + 1);
  for (int n = 1; n <= nets; ++n) board.NetNames.push_back(NetNameFor(n));
  auto pickNet = [&]() {
    if (nets == 0) return 0;
    // Ground carries about one pin in eight, as on real boards.
    if (random.Below(8) == 0) return 1;
    return 1 + random.Below(nets);
  };

  const int parts = std::max(size.Parts, 0);
  const int pins = std::max(size.Pins, 0);
  const int cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(parts * double(w) / h))));
  const int rows = std::max(1, (parts + cols - 1) / cols);
  const std::int32_t cellW = w / cols, cellH = h / rows;
  static const char kPrefixes[] = {'U', 'R', 'C', 'J', 'Q', 'D', 'L'};
  board.Parts.reserve(static_cast<std::size_t>(parts));
  board.Pins.reserve(static_cast<std::size_t>(pins));
  for (int k = 0; k < parts; ++k) {
    const int pinCount = pins / parts + (k < pins % parts ? 1 : 0);
    BrdPart part;
    const char prefix = kPrefixes[k % 7];
    part.Name = prefix + std::to_string(k + 1);
    const std::int32_t cx = (k % cols) * cellW + cellW / 2, cy = (k / cols) * cellH + cellH / 2;
    const std::int32_t halfW = std::max(cellW * 3 / 10, 1), halfH = std::max(cellH * 2 / 10, 1);
    part.X1 = cx - halfW;
    part.Y1 = cy - halfH;
    part.X2 = cx + halfW;
    part.Y2 = cy + halfH;
    part.FirstPin = static_cast<std::int32_t>(board.Pins.size());
    part.Side = k % 4 == 3 ? kSideBottom : kSideTop;
    board.Parts.push_back(part);
    // Pins in two rows along the body's long edges.
    const int perRow = (pinCount + 1) / 2;
    for (int p = 0; p < pinCount; ++p) {
      BrdPin pin;
      const int column = p % std::max(perRow, 1);
      pin.X = part.X1 + static_cast<std::int32_t>((2 * std::int64_t{halfW}) * (2 * column + 1) /
                                                  (2 * std::max(perRow, 1)));
      pin.Y = p < perRow ? part.Y1 + halfH / 3 : part.Y2 - halfH / 3;
      pin.Net = pickNet();
      pin.Side = prefix == 'J' ? kSideBoth : part.Side;
      board.Pins.push_back(pin);
    }
  }
  // The grid above is the board as seen from below (frame B). KerrowR4's
  // top view mirrors only the outline and the through-hole pins, so the top
  // side's parts and single-side pins are written mirrored about that axis
  // (frame T): on both views every pin then lies on its part. Nails copy
  // their pin's place below, and so land in their side's frame too.
  const std::int64_t axis = 2 * (std::int64_t{h} / 2);
  auto mirrored = [axis](std::int32_t y) { return static_cast<std::int32_t>(axis - y); };
  for (BrdPart& part : board.Parts) {
    if (part.Side != kSideTop) continue;
    const std::int32_t y1 = part.Y1;
    part.Y1 = mirrored(part.Y2);
    part.Y2 = mirrored(y1);
  }
  for (BrdPin& pin : board.Pins)
    if (pin.Side == kSideTop) pin.Y = mirrored(pin.Y);
  // Pins beyond the parts' share (no parts at all) still get places.
  while (static_cast<int>(board.Pins.size()) < pins) {
    BrdPin pin;
    pin.X = random.Below(w);
    pin.Y = random.Below(h);
    pin.Net = pickNet();
    pin.Side = kSideTop;
    board.Pins.push_back(pin);
  }

  board.Nails.reserve(static_cast<std::size_t>(std::max(size.Nails, 0)));
  for (int i = 0; i < size.Nails; ++i) {
    BrdNail nail;
    nail.Number = i + 1;
    if (!board.Pins.empty()) {
      const BrdPin& pin = board.Pins[static_cast<std::size_t>(random.Below(board.PinCount()))];
      nail.X = pin.X;
      nail.Y = pin.Y;
      nail.Net = pin.Net;
      nail.Side = pin.Side == kSideBoth ? kSideBottom : pin.Side;
    } else {
      nail.X = random.Below(w);
      nail.Y = random.Below(h);
      nail.Side = kSideBottom;
    }
    board.Nails.push_back(nail);
  }
  SetValidCheck(board);
  return board;
}

}  // namespace kerrowr4
