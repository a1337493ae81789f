// Board-to-pixel transforms, item sizes and the view commands' arithmetic.
#include "brd_view.h"

#include <gtest/gtest.h>

using namespace kerrowr4;

namespace {

// The file and board sizes start out equal; of the two, only the board sizes change when the view
// turns.
BrdBoard SizedBoard(std::int32_t w, std::int32_t h) {
  BrdBoard board;
  board.FileWidth = board.BoardWidth = w;
  board.FileHeight = board.BoardHeight = h;
  return board;
}

}  // namespace

TEST(BrdView, QuarterTurnsOfTenThousandByEightThousand) {
  BrdBoard board = SizedBoard(10000, 8000);
  BrdViewState view;
  const struct {
    int step;
    float angle;
    std::int32_t width, height;
  } expected[] = {{1, 1.5707964f, 7999, -10000},
                  {2, 3.1415927f, -10000, -7999},
                  {3, 4.712389f, -7999, 10000},
                  {0, 0.0f, 10000, 8000},
                  {1, 1.5707964f, 7999, -10000}};
  for (const auto& e : expected) {
    QuarterTurnValues(board, view);
    SCOPED_TRACE(e.step);
    EXPECT_EQ(view.RotateStep, e.step);
    EXPECT_EQ(view.Angle, e.angle);
    EXPECT_EQ(board.BoardWidth, e.width);
    EXPECT_EQ(board.BoardHeight, e.height);
    EXPECT_EQ(board.FileWidth, 10000);
  }
}

TEST(BrdView, TransformTable) {
  BrdBoard board = SizedBoard(1000, 101);
  const struct {
    const char* name;
    BrdTransform transform;
    float angle;
    float scale;
    std::int32_t xo, yo, bw, bh;
    std::int32_t x, y;
    int px, py;
  } cases[] = {
      {"normal", BrdTransform::Normal, 0.0f, 0.5f, 10, 20, 1000, 101, 100, 200, 40, 80},
      {"normal truncates toward zero", BrdTransform::Normal, 0.0f, 0.5f, 0, 0, 1000, 101, -3, 3, -1,
       1},
      {"mirror axis at half of 101, truncated: 50", BrdTransform::Mirrored, 0.0f, 1.0f, 0, 0, 1000,
       101, 7, 50, 7, 50},
      {"mirrored bottom edge", BrdTransform::Mirrored, 0.0f, 1.0f, 0, 0, 1000, 101, 0, 0, 0, 100},
      {"mirrored top edge", BrdTransform::Mirrored, 0.0f, 1.0f, 0, 0, 1000, 101, 0, 101, 0, -1},
      {"mirrored with scale and offset", BrdTransform::Mirrored, 0.0f, 0.5f, 5, -5, 1000, 101, 40,
       30, 15, 40},
      // sin(0 + pi) is not quite 0 in single precision: 80.99999... truncates to 80.
      {"half-turn at angle 0", BrdTransform::HalfTurn, 0.0f, 1.0f, 0, 0, 1000, 101, 100, 20, 900,
       80},
      {"half-turn after a quarter turn", BrdTransform::HalfTurn, 1.5707964f, 1.0f, 0, 0, 7999,
       -10000, 1000, 2000, 5999, -8999},
      {"normal after a quarter turn", BrdTransform::Normal, 1.5707964f, 1.0f, 0, 0, 7999, -10000,
       1000, 2000, 1999, -1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BrdViewState view;
    view.Angle = c.angle;
    view.Scale = c.scale;
    view.XOffset = c.xo;
    view.YOffset = c.yo;
    board.BoardWidth = c.bw;
    board.BoardHeight = c.bh;
    // TrigFor turns the angle into the sine and cosine values that TransformPoint uses.
    const canvas::Point p = TransformPoint(c.transform, c.x, c.y, TrigFor(c.angle), board, view);
    EXPECT_EQ(p.X, c.px);
    EXPECT_EQ(p.Y, c.py);
  }
}

// Extreme coordinates at scale 100 must still land within ±2^29, whatever the exact result.
TEST(BrdView, HugeCoordinatesAreClamped) {
  BrdBoard board = SizedBoard(2147483647, 2147483647);
  BrdViewState view;
  view.Scale = 100.0f;
  view.XOffset = -2147483647;
  const canvas::Point p = TransformPoint(BrdTransform::HalfTurn, 2147483647, -2147483647 - 1,
                                         TrigFor(0.0f), board, view);
  EXPECT_LE(p.X, 1 << 29);
  EXPECT_GE(p.Y, -(1 << 29));
}

// On side 1, an odd RotateStep switches parts, single-sided pins and nails to HalfTurn. The
// outline and through-hole pins (side 0) stay Mirrored. On side 2 everything is Normal at any
// step.
TEST(BrdView, WhichTransformAnItemTakes) {
  const struct {
    std::int32_t side;
    int step;
    BrdTransform outline, part, pinThrough, pinSingle, nail;
  } cases[] = {
      {1, 0, BrdTransform::Mirrored, BrdTransform::Normal, BrdTransform::Mirrored,
       BrdTransform::Normal, BrdTransform::Normal},
      {1, 1, BrdTransform::Mirrored, BrdTransform::HalfTurn, BrdTransform::Mirrored,
       BrdTransform::HalfTurn, BrdTransform::HalfTurn},
      {1, 2, BrdTransform::Mirrored, BrdTransform::Normal, BrdTransform::Mirrored,
       BrdTransform::Normal, BrdTransform::Normal},
      {1, 3, BrdTransform::Mirrored, BrdTransform::HalfTurn, BrdTransform::Mirrored,
       BrdTransform::HalfTurn, BrdTransform::HalfTurn},
      {2, 1, BrdTransform::Normal, BrdTransform::Normal, BrdTransform::Normal, BrdTransform::Normal,
       BrdTransform::Normal},
      {2, 0, BrdTransform::Normal, BrdTransform::Normal, BrdTransform::Normal, BrdTransform::Normal,
       BrdTransform::Normal},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.side << " step " << c.step);
    BrdViewState view;
    view.ViewSide = c.side;
    view.RotateStep = c.step;
    EXPECT_EQ(OutlineTransform(view), c.outline);
    EXPECT_EQ(PartTransform(view), c.part);
    EXPECT_EQ(PinTransform(view, 0), c.pinThrough);
    EXPECT_EQ(PinTransform(view, 1), c.pinSingle);
    EXPECT_EQ(PinTransform(view, 2), c.pinSingle);
    EXPECT_EQ(NailTransform(view), c.nail);
  }
}

TEST(BrdView, SizesFollowTheScale) {
  const struct {
    float scale;
    int margin, pin, nail;
  } cases[] = {{0.02f, 2, 1, 0},  {0.05f, 2, 1, 1},   {0.1f, 2, 1, 2},    {0.15f, 3, 1, 3},
               {0.5f, 10, 5, 10}, {1.0f, 20, 10, 20}, {1.35f, 27, 13, 27}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    const BrdItemSizes s = SizesForScale(c.scale);
    EXPECT_EQ(s.PartMargin, c.margin);
    EXPECT_EQ(s.PinRadius, c.pin);
    EXPECT_EQ(s.NailRadius, c.nail);
  }
}

TEST(BrdView, FontSizes) {
  const struct {
    float scale;
    int size;
  } cases[] = {{0.02f, 7}, {0.1f, 7},    {0.33f, 7}, {0.342f, 10},
               {0.5f, 15}, {0.769f, 23}, {1.0f, 30}, {1.35f, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    EXPECT_EQ(FontSizeForScale(c.scale), c.size);
  }
}

TEST(BrdView, ResetViewCentresInSinglePrecision) {
  // 0.02 in single precision is a little below 0.02, so the offsets come out
  // one further from zero than decimal arithmetic would give.
  BrdBoard board = SizedBoard(1000, 800);
  BrdViewState view;
  // Scale is DefaultSize / 100 and ZoomLevel takes DefaultSize itself.
  view.DefaultSize = 2;
  ResetViewValues(board, view, 800, 600);
  EXPECT_EQ(view.Scale, 0.02f);
  EXPECT_EQ(view.XOffset, -390);
  EXPECT_EQ(view.YOffset, -292);
  EXPECT_EQ(view.ZoomLevel, 2);
  EXPECT_EQ(view.FontSize, 7);

  view.DefaultSize = 50;
  // Odd canvas sizes halve with truncation to 400 and 300, so the offsets match an 800 x 600
  // canvas.
  ResetViewValues(board, view, 801, 601);
  EXPECT_EQ(view.Scale, 0.5f);
  EXPECT_EQ(view.XOffset, 250 - 400);
  EXPECT_EQ(view.YOffset, 200 - 300);
  EXPECT_EQ(view.FontSize, 15);
}

TEST(BrdView, KeyPanByAQuarterOfTheBoard) {
  BrdBoard board = SizedBoard(1000, 800);
  const struct {
    PanDirection direction;
    std::int32_t xo, yo;
  } cases[] = {{PanDirection::Left, -394, -292},
               {PanDirection::Right, -385, -292},
               {PanDirection::Up, -390, -295},
               {PanDirection::Down, -390, -288}};
  for (const auto& c : cases) {
    BrdViewState view;
    view.DefaultSize = 2;
    ResetViewValues(board, view, 800, 600);
    KeyPanValues(board, view, c.direction);
    EXPECT_EQ(view.XOffset, c.xo);
    EXPECT_EQ(view.YOffset, c.yo);
  }
}

TEST(BrdView, ZoomAboutThePointer) {
  BrdViewState view;
  view.Scale = 0.5f;
  view.MousePoint = {200, 100};
  // The pointer (200, 100) at S = 0.5 is board point (400, 200). After scaling by 1.5 it is moved
  // to the centre: 400·0.75 − 400 = −100 and 200·0.75 − 300 = −150. The font becomes 30·0.75 =
  // 22.5, truncated to 22.
  ZoomAboutValues(view, kZoomInFactor, 800, 600);
  EXPECT_EQ(view.ZoomCentre.X, 400);
  EXPECT_EQ(view.ZoomCentre.Y, 200);
  EXPECT_EQ(view.Scale, 0.75f);
  EXPECT_EQ(view.XOffset, -100);
  EXPECT_EQ(view.YOffset, -150);
  EXPECT_EQ(view.FontSize, 22);

  view.Scale = 0.9f;
  ZoomAboutValues(view, kZoomInFactor, 800, 600);
  EXPECT_FLOAT_EQ(view.Scale, 1.35f);
  // Zooming out after zooming in returns the scale to within float tolerance.
  ZoomAboutValues(view, kZoomOutFactor, 800, 600);
  EXPECT_FLOAT_EQ(view.Scale, 0.9f);
}

TEST(BrdView, PanToTheClickedPoint) {
  BrdViewState view;
  view.XOffset = 10;
  view.YOffset = -20;
  view.MousePoint = {500, 100};
  // Each offset grows by the pointer's distance from the canvas centre; 601 halves to 300.
  PanToMouseValues(view, 800, 601);
  EXPECT_EQ(view.XOffset, 10 + 500 - 400);
  EXPECT_EQ(view.YOffset, -20 + 100 - 300);
}

TEST(BrdView, RubberBandZoom) {
  const struct {
    const char* name;
    float scale;
    canvas::Point anchor, end;
    bool changed;
    float newScale;
    int levelStep;
    std::int32_t xo, yo;
    canvas::Point mouse;
  } cases[] = {
      {"one step fits", 0.5f, {100, 100}, {300, 200}, true, 0.75f, 1, -100, -75, {200, 150}},
      {"no step fits: recentred only", 0.5f, {0, 0}, {790, 590}, true, 0.5f, 0, -5, -5, {395, 295}},
      {"band drawn backwards", 0.5f, {300, 200}, {100, 100}, true, 0.75f, 1, -100, -75, {200, 150}},
      {"scale 1.0: nothing", 1.0f, {100, 100}, {300, 200}, false, 1.0f, 0, 0, 0, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BrdViewState view;
    view.Scale = c.scale;
    view.ZoomLevel = 50;
    view.DragAnchor = c.anchor;
    // At scale 1.0 the call returns false and leaves the scale, the level, the offsets and the
    // pointer as they were.
    EXPECT_EQ(RubberBandZoomValues(view, c.end, 800, 600), c.changed);
    EXPECT_FLOAT_EQ(view.Scale, c.newScale);
    EXPECT_EQ(view.ZoomLevel, 50 + c.levelStep);
    EXPECT_EQ(view.XOffset, c.xo);
    EXPECT_EQ(view.YOffset, c.yo);
    EXPECT_EQ(view.MousePoint.X, c.mouse.X);
    EXPECT_EQ(view.MousePoint.Y, c.mouse.Y);
  }
}

TEST(BrdView, MarkColours) {
  // Search entries 1, 2 and 3 take white, red and aqua; any other number falls back to white.
  EXPECT_EQ(MarkColor(1), platform::colors::White);
  EXPECT_EQ(MarkColor(2), platform::colors::Red);
  EXPECT_EQ(MarkColor(3), platform::colors::Aqua);
  EXPECT_EQ(MarkColor(0), platform::colors::White);
  EXPECT_EQ(MarkColor(9), platform::colors::White);
}
