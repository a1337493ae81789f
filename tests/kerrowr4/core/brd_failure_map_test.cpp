// The failure map over a .brd board, drawn without a window: each counted
// part frame, pin and nail of the shown side in its step's colour (a
// through-hole pin on both sides), nothing of the other side, the legend
// with one swatch per step, and the canvas's tools left as they were.
#include "brd_failure_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "brd_loader.h"
#include "brd_test_util.h"
#include "brd_view.h"
#include "canvas/failure_scale.h"

namespace {

using canvas::FailureScale;
using canvas::FailureStepColor;
using kerrowr4::BrdBoard;
using kerrowr4::BrdViewState;

constexpr int kWidth = 800, kHeight = 600;

BrdBoard SmallBrd() {
  kerrowr4::BrdParseResult parsed = kerrowr4::ParseBrd(r4test::SmallBoard());
  EXPECT_TRUE(parsed.Accepted);
  return parsed.Board;
}

// The centre the board's own drawing gives a pin or nail.
canvas::Point At(const BrdBoard& board, const BrdViewState& view, kerrowr4::BrdTransform t,
                 std::int32_t x, std::int32_t y) {
  return kerrowr4::TransformPoint(t, x, y, kerrowr4::TrigFor(view.Angle), board, view);
}

bool DiscAt(const r4test::RecordingCanvas& canvas, canvas::Point p, platform::WinColor colour) {
  for (const r4test::CanvasCall& c : canvas.Only("Ellipse"))
    if ((c.X1 + c.X2 - 1) / 2 == p.X && (c.Y1 + c.Y2 - 1) / 2 == p.Y && c.Brush.Color == colour &&
        c.Pen.Color == colour)
      return true;
  return false;
}

TEST(BrdFailureMap, CountedItemsOfTheShownSideInTheirStepsColoursWithTheLegend) {
  const BrdBoard board = SmallBrd();
  // Rows as the board's tables: U1, R2 (bottom), J3; pins U1.1-3, R2.1-2,
  // J3.1 (through-hole); nails $1 (top), $2 (bottom), $7 (top).
  kerrow::repair::RowCounts counts;
  counts.Parts = {3, 1};  // J3 past the end counts 0
  counts.Pins = {0, 2, 0, 0, 0, 1};
  counts.Nails = {1, 5};
  const struct {
    const char* side;
    std::int32_t viewSide;
    std::int32_t largest;
    std::vector<int> frames;  // part rows framed
    std::vector<int> pins;
    std::vector<int> nails;
  } cases[] = {
      {"top", kerrowr4::kSideTop, 3, {0}, {1, 5}, {0}},
      {"bottom", kerrowr4::kSideBottom, 5, {1}, {5}, {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side);
    BrdViewState view;
    view.Loaded = true;
    kerrowr4::ResetViewValues(board, view, kWidth, kHeight);
    view.ViewSide = c.viewSide;
    EXPECT_EQ(kerrowr4::LargestShownBrdCount(board, view, counts), c.largest);
    r4test::RecordingCanvas canvas(kWidth, kHeight);
    canvas.pen.Color = platform::colors::Red;
    canvas.brush.Color = platform::colors::Black;
    canvas.font.Size = 7;
    kerrowr4::DrawBrdFailureMap(board, view, canvas, counts);
    const FailureScale scale(c.largest);

    // Frames: one per counted part of this side, in its step's colour, then
    // the legend's box and swatches.
    const std::vector<r4test::CanvasCall> rects = canvas.Only("Rectangle");
    ASSERT_EQ(rects.size(), c.frames.size() + 1 + static_cast<std::size_t>(scale.Steps()));
    for (std::size_t k = 0; k < c.frames.size(); ++k) {
      const kerrowr4::BrdPart& part = board.Parts[static_cast<std::size_t>(c.frames[k])];
      const auto t = kerrowr4::PartTransform(view);
      const canvas::Point a = At(board, view, t, part.X1, part.Y1);
      const canvas::Point b = At(board, view, t, part.X2, part.Y2);
      EXPECT_EQ(
          rects[k].Pen.Color,
          FailureStepColor(scale.StepOf(counts.Parts[static_cast<std::size_t>(c.frames[k])])));
      EXPECT_EQ(rects[k].Brush.Style, canvas::BrushStyle::Clear);
      // Around the board's own frame, not over the body.
      EXPECT_LT(rects[k].X1, std::min(a.X, b.X));
      EXPECT_GT(rects[k].X2, std::max(a.X, b.X));
    }
    for (int row : c.pins) {
      const kerrowr4::BrdPin& pin = board.Pins[static_cast<std::size_t>(row)];
      const canvas::Point p = At(board, view, kerrowr4::PinTransform(view, pin.Side), pin.X, pin.Y);
      EXPECT_TRUE(DiscAt(
          canvas, p, FailureStepColor(scale.StepOf(counts.Pins[static_cast<std::size_t>(row)]))))
          << "pin row " << row;
    }
    for (int row : c.nails) {
      const kerrowr4::BrdNail& nail = board.Nails[static_cast<std::size_t>(row)];
      const canvas::Point p = At(board, view, kerrowr4::NailTransform(view), nail.X, nail.Y);
      EXPECT_TRUE(DiscAt(
          canvas, p, FailureStepColor(scale.StepOf(counts.Nails[static_cast<std::size_t>(row)]))))
          << "nail row " << row;
    }
    EXPECT_EQ(canvas.Only("Ellipse").size(), c.pins.size() + c.nails.size());
    // The legend: counts per step, lower left.
    const std::vector<r4test::CanvasCall> texts = canvas.Only("TextOut");
    ASSERT_EQ(texts.size(), static_cast<std::size_t>(scale.Steps()));
    EXPECT_EQ(texts.front().Text, "1");
    EXPECT_LT(texts.front().X1, kWidth / 4);
    EXPECT_GT(texts.front().Y1, kHeight / 2);
    // The board's drawing goes on with its own tools.
    EXPECT_EQ(canvas.pen.Color, platform::colors::Red);
    EXPECT_EQ(canvas.brush.Color, platform::colors::Black);
    EXPECT_EQ(canvas.font.Size, 7);
  }
}

TEST(BrdFailureMap, NothingCountedOrNoBoardDrawsNothing) {
  const BrdBoard board = SmallBrd();
  BrdViewState view;
  view.Loaded = true;
  kerrowr4::ResetViewValues(board, view, kWidth, kHeight);
  r4test::RecordingCanvas canvas(kWidth, kHeight);
  // Counts of other rows only, and one past every table.
  kerrow::repair::RowCounts counts;
  counts.Parts = {0, 0, 0, 9};
  counts.Nails = {0, 0, 0, 9};
  kerrowr4::DrawBrdFailureMap(board, view, canvas, counts);
  EXPECT_TRUE(canvas.Calls.empty());
  counts.Parts = {3};
  view.Loaded = false;
  kerrowr4::DrawBrdFailureMap(board, view, canvas, counts);
  EXPECT_TRUE(canvas.Calls.empty());
}

}  // namespace
