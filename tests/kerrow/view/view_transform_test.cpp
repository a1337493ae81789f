#include "view_transform.h"

#include <gtest/gtest.h>

#include <memory>

#include "board_renderer.h"
#include "fake_canvas.h"

namespace kerrow {
namespace {

struct FitCase {
  const char* what;
  float hMax, hMin, vMax, vMin;
  int areaWidth, areaHeight;
  double expected;
};

TEST(FitScale, TableOfCases) {
  const FitCase cases[] = {
      // 400 x 200 units in a 1024 x 768 image (area 994 x 738): by width, 2.485 -> 2.
      {"fits by width, truncated", 400, 0, 200, 0, 994, 738, 2},
      // The area is wider than the board's proportions: fits by height.
      {"fits by height", 100, 0, 100, 0, 1000, 500, 5},
      // A taller area fits by width.
      {"taller area fits by width", 100, 0, 100, 0, 300, 900, 3},
      // Equal ratios fit by width (both give the same number).
      {"tie fits by width", 20, 0, 10, 0, 210, 105, 10},
      // A 700 mm board in a window that is not maximised collapsed to a point
      // at the whole-number scale 0: it gets the exact fraction instead.
      {"board wider than the area fits by a fraction", 2000, 0, 10, 0, 994, 738, 994.0 / 2000},
      {"board taller than the area fits by a fraction", 10, 0, 7000, 0, 994, 738, 738.0 / 7000},
      {"exactly one pixel per unit stays whole", 994, 0, 10, 0, 994, 738, 1},
      {"an area narrower than the margins stays 0", 2000, 0, 10, 0, -10, 738, 0},
      {"empty extents stay 0", -99999, 99999, -99999, 99999, 994, 738, 0},
      {"zero horizontal span", 5, 5, 100, 0, 994, 738, 0},
      {"zero vertical span", 100, 0, 7, 7, 994, 738, 0},
      {"zero area height", 100, 0, 100, 0, 994, 0, 0},
      {"offset extents", 150, 50, 60, 10, 994, 738, 9},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_DOUBLE_EQ(FitScale(c.hMax, c.hMin, c.vMax, c.vMin, c.areaWidth, c.areaHeight),
                     c.expected);
  }
}

struct LengthCase {
  float length;
  float rate;
  int expected;
};

TEST(BoardToPixels, TruncatesTowardZero) {
  // FitScale 3: 100 x 100 units in a 300 x 300 area.
  const LengthCase cases[] = {
      {10, 1.5f, 45},    {-10, 1.5f, -45}, {1.1f, 1.0f, 3},  {-1.1f, 1.0f, -3}, {0.5f, 1.0f, 1},
      {-0.5f, 1.0f, -1}, {0.3f, 1.0f, 0},  {-0.3f, 1.0f, 0}, {10, 0.f, 0},      {33.4f, 2.0f, 200},
  };
  for (const LengthCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "length " << c.length << " rate " << c.rate);
    EXPECT_EQ(BoardToPixels(c.length, 100, 0, 100, 0, 300, 300, c.rate), c.expected);
  }
}

TEST(BoardToPixels, ZeroSpansGiveZero) {
  EXPECT_EQ(BoardToPixels(10, 5, 5, 100, 0, 300, 300, 1), 0);
  EXPECT_EQ(BoardToPixels(10, 100, 0, 5, 5, 300, 300, 1), 0);
  EXPECT_EQ(BoardToPixels(10, 100, 0, 100, 0, 300, 0, 1), 0);
}

TEST(PixelsToBoard, InvertsTheScaleAndIsGuardedAtZero) {
  EXPECT_FLOAT_EQ(PixelsToBoard(45, 100, 0, 100, 0, 300, 300, 1.5f), 10.0f);
  EXPECT_FLOAT_EQ(PixelsToBoard(-45, 100, 0, 100, 0, 300, 300, 1.5f), -10.0f);
  // A fractional fit (994 pixels for 2000 units) inverts as well.
  EXPECT_FLOAT_EQ(PixelsToBoard(497, 2000, 0, 10, 0, 994, 738, 1), 1000.0f);
  // A collapsed board (FitScale 0) and a zero rate: no division by zero.
  EXPECT_EQ(PixelsToBoard(45, -99999, 99999, -99999, 99999, 994, 738, 1), 0.0f);
  EXPECT_EQ(PixelsToBoard(45, 100, 0, 100, 0, 300, 300, 0), 0.0f);
  EXPECT_EQ(PixelsToBoard(45, 5, 5, 100, 0, 300, 300, 1), 0.0f);
}

TEST(AreaSize, ImageLessTwiceTheMargin) {
  EXPECT_EQ(AreaSize(1024, 1, 15), 994);
  EXPECT_EQ(AreaSize(768, 1, 15), 738);
  EXPECT_EQ(AreaSize(1024, 0, 15), 0);
  EXPECT_EQ(AreaSize(1025, 2, 15), 482);
}

// A board of pins spanning X 0..100 and Y 0..50 in a 430 x 430 image: area
// 400 x 400, FitScale 4 upright and turned, BoardPixelWidth 400, height 200.
std::unique_ptr<KerrowState> MappingState() {
  auto s = std::make_unique<KerrowState>();
  s->Board.BoardMinX = 0;
  s->Board.BoardMaxX = 100;
  s->Board.BoardMinY = 0;
  s->Board.BoardMaxY = 50;
  s->ImageWidth = 430;
  s->ImageHeight = 430;
  s->AreaWidth = 400;
  s->AreaHeight = 400;
  s->View.MoveOffsetX_i = 7;
  s->View.MoveOffsetY_i = 3;
  return s;
}

struct MapCase {
  int rotate;
  bool mirror, flip;
  int sx, sy;  // picture position of board point (10, 5): u 40, v 20
};

TEST(ViewMapping, EveryRotationWithMirrorAndFlip) {
  const MapCase cases[] = {
      {0, false, false, 40, 20},  {0, true, false, 360, 20},  {0, false, true, 40, 180},
      {0, true, true, 360, 180},  {1, false, false, 20, 360}, {1, true, false, 180, 360},
      {1, false, true, 20, 40},   {1, true, true, 180, 40},   {2, false, false, 360, 180},
      {2, true, false, 40, 180},  {2, false, true, 360, 20},  {2, true, true, 40, 20},
      {3, false, false, 180, 40}, {3, true, false, 20, 40},   {3, false, true, 180, 360},
      {3, true, true, 20, 360},   {4, false, false, 40, 20},  {4, true, true, 360, 180},
  };
  auto s = MappingState();
  for (const MapCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "rotate " << c.rotate << " mirror " << c.mirror << " flip " << c.flip);
    s->View.Rotate_i = c.rotate;
    s->View.Mirror_fg = c.mirror;
    s->View.Flip_fg = c.flip;
    ComputeBoardPixelSize(*s);
    EXPECT_EQ(s->Board.BoardPixelWidth, 400);
    EXPECT_EQ(s->Board.BoardPixelHeight, 200);
    const canvas::Point p = BoardPointToWindow(*s, 10, 5);
    EXPECT_EQ(p.X, c.sx + 7 + 15);
    EXPECT_EQ(p.Y, c.sy + 3 + 15);
  }
}

TEST(ViewMapping, AgreesWithBoardToPixels) {
  auto s = MappingState();
  s->View.Rate_f = 1.7f;
  ComputeBoardPixelSize(*s);
  const ViewMapping map(*s, 0, 0);
  for (float x = -3.3f; x < 120; x += 0.77f) {
    EXPECT_EQ(map.U(x), BoardToPixels(x - 0.0f, 100, 0, 50, 0, 400, 400, 1.7f));
    EXPECT_EQ(map.V(x), BoardToPixels(x - 0.0f, 100, 0, 50, 0, 400, 400, 1.7f));
  }
}

TEST(ViewMapping, ZeroSpanPutsEverythingAtTheAreaCorner) {
  auto s = MappingState();
  s->Board.BoardMaxX = 0;  // every shown item has X 0
  ComputeBoardPixelSize(*s);
  for (float x : {0.0f, 3.0f, 50.0f}) {
    const canvas::Point p = BoardPointToWindow(*s, x, 40);
    EXPECT_EQ(p.X, 7 + 15);
    EXPECT_EQ(p.Y, 3 + 15);
  }
}

TEST(RotateStep, ForwardAndBackwardSequences) {
  int r = 0;
  const int forward[] = {1, 2, 3, 4, 1};
  for (int expected : forward) EXPECT_EQ(r = NextRotateStep(r, false), expected);
  const int backward[] = {3, 2, 1, 0, 3};
  r = 4;
  for (int expected : backward) EXPECT_EQ(r = NextRotateStep(r, true), expected);
  EXPECT_EQ(NextRotateStep(0, true), 3);
}

TEST(ViewCommand, RotateSetsTheFlagAndTheBoardSize) {
  auto s = MappingState();
  const struct {
    bool leftReversed, rightReversed;
    int from, to;
    bool rotated;
  } cases[] = {
      {false, false, 0, 1, true},  {false, false, 1, 2, false}, {false, false, 2, 3, true},
      {false, false, 3, 4, false}, {false, false, 4, 1, true},  {true, false, 0, 3, true},
      {false, true, 4, 3, true},   {false, true, 1, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    s->View.Rotate_i = c.from;
    s->RotateLeftReversed = c.leftReversed;
    s->RotateRightReversed = c.rightReversed;
    s->Board.BoardPixelWidth = -1;
    EXPECT_TRUE(ApplyViewCommand(*s, "r"));
    EXPECT_EQ(s->View.Rotate_i, c.to);
    EXPECT_EQ(s->RotatedFlag, c.rotated);
    EXPECT_EQ(s->LastViewCommand, kViewCommandRotate);
    EXPECT_EQ(s->Board.BoardPixelWidth, 400);
  }
}

TEST(ViewCommand, MirrorFlipAndSides) {
  auto s = MappingState();
  s->AutoSideFlag = true;
  EXPECT_TRUE(ApplyViewCommand(*s, "M"));
  EXPECT_TRUE(s->View.Mirror_fg);
  EXPECT_FALSE(s->AutoSideFlag);
  EXPECT_EQ(s->LastViewCommand, kViewCommandMirror);

  s->AutoSideFlag = true;
  EXPECT_TRUE(ApplyViewCommand(*s, "F"));
  EXPECT_TRUE(s->View.Flip_fg);
  EXPECT_FALSE(s->AutoSideFlag);
  EXPECT_EQ(s->LastViewCommand, kViewCommandFlip);

  // "T" on the shown top side: only panel 0 and the Top button.
  s->AutoSideFlag = true;
  s->Checks.TopTBDown = false;
  s->StatusPanels[1] = "keep";
  s->View.MapLive_i = 6;
  EXPECT_FALSE(ApplyViewCommand(*s, "T"));
  EXPECT_TRUE(s->Checks.TopTBDown);
  EXPECT_EQ(s->StatusPanels[0], QStringLiteral("Top View (Pin+Nail Map)"));
  EXPECT_EQ(s->StatusPanels[1], QStringLiteral("keep"));
  EXPECT_TRUE(s->AutoSideFlag);
  EXPECT_TRUE(s->View.Mirror_fg);
  EXPECT_EQ(s->LastViewCommand, kViewCommandTop);

  // Top to bottom and back toggles the mirror twice.
  EXPECT_TRUE(ApplyViewCommand(*s, "B"));
  EXPECT_FALSE(s->View.Top_fg);
  EXPECT_FALSE(s->View.Mirror_fg);
  EXPECT_FALSE(s->AutoSideFlag);
  EXPECT_FALSE(ApplyViewCommand(*s, "B"));
  EXPECT_EQ(s->StatusPanels[0], QStringLiteral("Bottom View (Pin+Nail Map)"));
  EXPECT_TRUE(s->Checks.BottomTBDown);
  EXPECT_TRUE(ApplyViewCommand(*s, "t"));
  EXPECT_TRUE(s->View.Top_fg);
  EXPECT_TRUE(s->View.Mirror_fg);

  EXPECT_TRUE(ApplyViewCommand(*s, ""));
  EXPECT_EQ(s->LastViewCommand, kViewCommandNone);
}

TEST(ComputeLayout, WidensOverTheShownKindAndNeverNarrows) {
  auto s = std::make_unique<KerrowState>();
  test::FakeCanvas canvas(1024, 768);
  s->Canvas = &canvas;
  BoardData& b = s->Board;
  b.PinCount = 2;
  b.Pins[0].X = 10, b.Pins[0].Y = 20;
  b.Pins[1].X = 410, b.Pins[1].Y = 220;
  b.NailCount = 1;
  b.Nails[0].X = -50, b.Nails[0].Y = 500;
  b.PartLast = -1;

  s->View.MapLive_i = 2;
  ComputeLayout(*s, 1, 1);
  EXPECT_EQ(s->ImageWidth, 1024);
  EXPECT_EQ(s->ImageHeight, 768);
  EXPECT_EQ(s->AreaWidth, 994);
  EXPECT_EQ(s->AreaHeight, 738);
  EXPECT_EQ(b.BoardMinX, 10);
  EXPECT_EQ(b.BoardMaxX, 410);
  EXPECT_EQ(b.BoardMinY, 20);
  EXPECT_EQ(b.BoardMaxY, 220);
  // 400 x 200 units: FitScale 2.
  EXPECT_EQ(b.BoardPixelWidth, 800);
  EXPECT_EQ(b.BoardPixelHeight, 400);
  EXPECT_EQ(b.Pins[1].PixelX, 800);
  EXPECT_EQ(b.Pins[1].PixelY, 400);

  CenterOffsets(*s, 1, 1);
  EXPECT_EQ(s->View.MoveOffsetX_i, (994 - 800) / 2);
  EXPECT_EQ(s->View.MoveOffsetY_i, (738 - 400) / 2);

  // The nail map widens over the nails only, keeping the pins' extents.
  s->View.MapLive_i = 4;
  ComputeLayout(*s, 1, 1);
  EXPECT_EQ(b.BoardMinX, -50);
  EXPECT_EQ(b.BoardMaxX, 410);
  EXPECT_EQ(b.BoardMaxY, 500);
  EXPECT_EQ(b.BoardMinY, 20);

  // Back to the pin map: nothing narrows.
  s->View.MapLive_i = 2;
  ComputeLayout(*s, 1, 1);
  EXPECT_EQ(b.BoardMinX, -50);
  EXPECT_EQ(b.BoardMaxY, 500);
}

TEST(ComputeLayout, ABoardLargerThanTheAreaFillsItInsteadOfCollapsing) {
  // 700 units across a 400-pixel area: the whole-number scale 0 drew every
  // item at one point.
  auto s = std::make_unique<KerrowState>();
  test::FakeCanvas canvas(430, 330);
  s->Canvas = &canvas;
  BoardData& b = s->Board;
  b.PinCount = 2;
  b.Pins[0].X = 0, b.Pins[0].Y = 0;
  b.Pins[1].X = 700, b.Pins[1].Y = 350;
  b.PartLast = -1;
  s->View.MapLive_i = 2;
  ComputeLayout(*s, 1, 1);
  EXPECT_EQ(b.BoardPixelWidth, 400);  // 400 / 700 per unit
  EXPECT_EQ(b.BoardPixelHeight, 200);
  EXPECT_EQ(b.Pins[1].PixelX, 400);
  EXPECT_EQ(b.Pins[1].PixelY, 200);
  CenterOffsets(*s, 1, 1);
  EXPECT_EQ(s->View.MoveOffsetY_i, 50);
  const canvas::Point far = BoardPointToWindow(*s, 700, 350);
  EXPECT_EQ(far.X, 400 + 15);
  EXPECT_EQ(far.Y, 50 + 200 + 15);
}

TEST(CenterOffsets, TurnedBoardAndNegativeHalves) {
  auto s = std::make_unique<KerrowState>();
  test::FakeCanvas canvas(1024, 768);
  s->Canvas = &canvas;
  s->Board.BoardMinX = 0, s->Board.BoardMaxX = 400;
  s->Board.BoardMinY = 0, s->Board.BoardMaxY = 200;
  s->View.Rotate_i = 1;
  // Turned: 200 units across 994, 400 down 738 -> FitScale 1; width 200, height 400.
  CenterOffsets(*s, 1, 1);
  EXPECT_EQ(s->View.MoveOffsetX_i, (994 - 200) / 2);
  EXPECT_EQ(s->View.MoveOffsetY_i, (738 - 400) / 2);

  // Zoomed past the area: the halves truncate toward zero.
  s->View.Rotate_i = 0;
  s->Board.BoardMaxX = 401;  // FitScale 2 still
  s->View.Rate_f = 1.5f;     // width 2 x 401 x 1.5 = 1203, height 600
  CenterOffsets(*s, 1, 1);
  EXPECT_EQ(s->View.MoveOffsetX_i, -104);  // (994 - 1203) / 2 = -104.5
  EXPECT_EQ(s->View.MoveOffsetY_i, 69);    // (738 - 600) / 2
}

}  // namespace
}  // namespace kerrow
