#include "brd_paint.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <vector>

#include "brd_mark_palette.h"
#include "brd_view.h"
#include "colour/mark_shape.h"

namespace kerrowr4 {
namespace {

using canvas::Canvas;
namespace colors = platform::colors;
constexpr platform::WinColor kGray = 0x808080;

// A number as text in a caller's buffer, optionally after a '$'; no
// allocation on the painting path.
struct NumberText {
  char buffer[16];
  std::size_t length = 0;
  NumberText(std::int32_t value, bool dollar) {
    char* p = buffer;
    if (dollar) *p++ = '$';
    p = std::to_chars(p, buffer + sizeof buffer, value).ptr;
    length = static_cast<std::size_t>(p - buffer);
  }
  std::string_view View() const { return {buffer, length}; }
};

// A one-pixel border in the brush colour over x1..x2-1, y1..y2-1 (the
// platform's frame rectangle).
void FrameRect(Canvas& canvas, int x1, int y1, int x2, int y2) {
  canvas.FillRect(x1, y1, x2, y1 + 1);
  canvas.FillRect(x1, y2 - 1, x2, y2);
  canvas.FillRect(x1, y1, x1 + 1, y2);
  canvas.FillRect(x2 - 1, y1, x2, y2);
}

// The shape of a marked item's entry around its circle, while shapes are on:
// clear of the circle by 3 pixels, in the item's mark colour (the pen).
void EntryShape(Canvas& canvas, const BrdViewState& view, std::int32_t mark, canvas::Point p,
                int radius) {
  if (!view.ShapesOnMarks || mark < 1 || mark > 3) return;
  colour::DrawMarkShape(canvas, colour::ShapeOfEntry(mark - 1), p.X, p.Y, radius + 3);
}

// Where a marked item's label starts: at the item's centre, or clear of
// its shape while marks carry outlines (the colour-blind safe set with
// shapes on), where a ring or diamond at fitted size covered the number.
int LabelX(const BrdViewState& view, std::int32_t mark, canvas::Point p, int radius) {
  if (mark < 1 || mark > 3 || !colour::OutlinesOnMarks({view.MarkSet, view.ShapesOnMarks}))
    return p.X;
  return p.X + colour::MarkShapeExtent(colour::ShapeOfEntry(mark - 1), radius + 3) + 2;
}

bool StrictlyInside(canvas::Point p, int width, int height) {
  return 0 < p.X && p.X < width && 0 < p.Y && p.Y < height;
}

void Label(Canvas& canvas, int x, int y, platform::WinColor color, std::string_view text) {
  canvas.brush.Color = colors::Black;
  canvas.font.Color = color;
  canvas.TextOut(x, y, text);
}

platform::WinColor PinPenColor(std::int32_t viewSide) {
  switch (viewSide) {
    case kSideTop:
      return colors::Blue;
    case kSideBottom:
      return colors::Green;
    case kSideBoth:
      return kGray;
    default:
      return colors::Red;  // the pen as the outline left it
  }
}

void PaintOutline(const BrdBoard& board, const BrdViewState& view, const BrdTrig& trig,
                  Canvas& canvas) {
  if (board.OutlineCount() < 2) return;
  const BrdTransform transform = OutlineTransform(view);
  // All points are drawn, however many the board has.
  std::vector<canvas::Point> points;
  points.reserve(board.Outline.size());
  for (const BrdOutlinePoint& p : board.Outline)
    points.push_back(TransformPoint(transform, p.X, p.Y, trig, board, view));
  canvas.Polyline(points.data(), static_cast<int>(points.size()));
}

void PaintParts(const BrdBoard& board, const BrdViewState& view, const BrdTrig& trig, int h,
                Canvas& canvas) {
  const int pw = canvas.Width(), ph = canvas.Height();
  const int m = SizesForScale(view.Scale).PartMargin;
  const BrdTransform transform = PartTransform(view);
  canvas.brush.Color = colors::Teal;
  for (const BrdPart& part : board.Parts) {
    if (part.Side != view.ViewSide) continue;
    const canvas::Point a = TransformPoint(transform, part.X1, part.Y1, trig, board, view);
    const canvas::Point b = TransformPoint(transform, part.X2, part.Y2, trig, board, view);
    const int x1 = std::min(a.X, b.X), x2 = std::max(a.X, b.X);
    const int y1 = std::min(a.Y, b.Y), y2 = std::max(a.Y, b.Y);
    // Parts get a window twice the paint box's size, so a body reaching in
    // from the left or top is still drawn while one corner is inside it.
    if (!StrictlyInside({x1, y1}, 2 * pw, 2 * ph) && !StrictlyInside({x2, y2}, 2 * pw, 2 * ph))
      continue;
    if (part.Selected || view.ShowAllPartNames) {
      Label(canvas, x1 - m, y1 + 2 * h, colors::Yellow, part.Name);
      canvas.brush.Color = part.Selected ? SelectedPartColor(view.MarkSet) : colors::Teal;
    }
    FrameRect(canvas, x1 - m, y1 - m, x2 + m, y2 + m);
    canvas.brush.Color = colors::Teal;
  }
}

void PaintPins(const BrdBoard& board, const BrdViewState& view, const BrdTrig& trig, int h,
               Canvas& canvas) {
  const int pw = canvas.Width(), ph = canvas.Height();
  const int r = SizesForScale(view.Scale).PinRadius;
  const platform::WinColor penColor = PinPenColor(view.ViewSide);
  canvas.brush.Color = colors::Black;
  canvas.pen.Color = penColor;
  const BrdTransform throughHole = PinTransform(view, kSideBoth);
  const BrdTransform oneSide = PinTransform(view, view.ViewSide);
  // Unmarked pins go to the canvas a batch at a time, in board order; a
  // marked pin first sends the batch before it, so the order of the pixels
  // stays the board's.
  std::array<canvas::Point, 512> batch;
  std::size_t batched = 0;
  auto flush = [&] {
    canvas.Ellipses(batch.data(), static_cast<int>(batched), r);
    batched = 0;
  };
  for (int i = 0; i < board.PinCount(); ++i) {
    const BrdPin& pin = board.Pins[static_cast<std::size_t>(i)];
    if (pin.Side != view.ViewSide && pin.Side != kSideBoth) continue;
    const canvas::Point p = TransformPoint(pin.Side == kSideBoth ? throughHole : oneSide, pin.X,
                                           pin.Y, trig, board, view);
    if (!StrictlyInside(p, pw, ph)) continue;
    if (!pin.Selected) {
      batch[batched++] = p;
      if (batched == batch.size()) flush();
      continue;
    }
    flush();
    const platform::WinColor color = MarkColor(pin.Mark, view.MarkSet);
    // A selected pin of no part has no number to show.
    const PinOwnerResult owner = PartOfPin(board, i);
    if (owner.Found())
      Label(canvas, LabelX(view, pin.Mark, p, r), p.Y + h, color,
            NumberText(owner.PinNumber, false).View());
    canvas.pen.Color = color;
    canvas.brush.Color = color;
    canvas.Ellipse(p.X - r, p.Y - r, p.X + r, p.Y + r);
    EntryShape(canvas, view, pin.Mark, p, r);
    canvas.pen.Color = penColor;
    canvas.brush.Color = colors::Black;
  }
  flush();
}

void PaintNails(const BrdBoard& board, const BrdViewState& view, const BrdTrig& trig, int h,
                Canvas& canvas) {
  const int pw = canvas.Width(), ph = canvas.Height();
  const int r = SizesForScale(view.Scale).NailRadius;
  const BrdTransform transform = NailTransform(view);
  canvas.pen.Color = colors::Fuchsia;
  canvas.brush.Color = colors::Black;
  for (const BrdNail& nail : board.Nails) {
    if (nail.Side != view.ViewSide) continue;
    const canvas::Point p = TransformPoint(transform, nail.X, nail.Y, trig, board, view);
    if (!StrictlyInside(p, pw, ph)) continue;
    if (nail.Selected) {
      const platform::WinColor color = MarkColor(nail.Mark, view.MarkSet);
      Label(canvas, LabelX(view, nail.Mark, p, r), p.Y + 2 * h, color,
            NumberText(nail.Number, true).View());
      canvas.pen.Color = color;
      canvas.brush.Color = color;
      canvas.Ellipse(p.X - r, p.Y - r, p.X + r, p.Y + r);
      EntryShape(canvas, view, nail.Mark, p, r);
      canvas.pen.Color = colors::Fuchsia;
      canvas.brush.Color = colors::Black;
      continue;
    }
    if (view.ShowAllNailNumbers)
      Label(canvas, p.X, p.Y + 2 * h, colors::Lime, NumberText(nail.Number, true).View());
    canvas.Ellipse(p.X - r, p.Y - r, p.X + r, p.Y + r);
  }
}

}  // namespace

const char* SideText(const BrdViewState& view) {
  return view.ViewSide == kSideTop ? "TOP" : "BOTTOM";
}

void FillBlack(canvas::Canvas& canvas) {
  canvas.brush = canvas::Brush{colors::Black, canvas::BrushStyle::Solid};
  canvas.FillRect(0, 0, canvas.Width(), canvas.Height());
}

void PaintBoard(const BrdBoard& board, const BrdViewState& view, canvas::Canvas& canvas) {
  if (!view.Loaded) return;
  FillBlack(canvas);
  canvas.pen = canvas::Pen{colors::Red, 1, canvas::PenMode::Copy, canvas::PenStyle::Solid};
  canvas.font.Size = view.FontSize;
  // Negative for a font sized in points, so labels sit above their anchors.
  const int h = canvas.font.Height();
  const BrdTrig trig = TrigFor(view.Angle);
  PaintOutline(board, view, trig, canvas);
  PaintParts(board, view, trig, h, canvas);
  PaintPins(board, view, trig, h, canvas);
  PaintNails(board, view, trig, h, canvas);
}

}  // namespace kerrowr4
