#include "board_renderer.h"

#include <gtest/gtest.h>

#include "fake_canvas.h"
#include "search_marks.h"
#include "test_board.h"

namespace kerrow {
namespace {

using platform::WinColor;
namespace colors = platform::colors;
using test::AddNail;
using test::AddPart;
using test::Scene;

TEST(ClearImage, BlackBackgroundOverTheControlsWholeClientArea) {
  Scene sc;
  sc.Canvas.Image().fill(0xFFFFFFFFu);
  sc.S().ImageWidth = 10;  // ClearImage reads the control, not ImageWidth
  sc.S().ImageHeight = 10;
  sc.Canvas.pen.Color = 0x123456;
  sc.Canvas.pen.Width = 3;
  sc.Canvas.brush.Color = 0x654321;
  ClearImage(sc.S());
  EXPECT_EQ(sc.At(0, 0), colors::Black);
  EXPECT_EQ(sc.At(199, 199), colors::Black);
  EXPECT_EQ(sc.At(150, 20), colors::Black);
  EXPECT_EQ(sc.Canvas.pen.Color, 0x123456u);
  EXPECT_EQ(sc.Canvas.pen.Width, 3);
  EXPECT_EQ(sc.Canvas.brush.Color, 0x654321u);
}

TEST(DrawBoard, EmptyBoardIsAllBlack) {
  Scene sc;
  sc.Canvas.Image().fill(0xFFFFFFFFu);
  sc.S().View.MapLive_i = 6;
  sc.Draw();
  const QImage& image = sc.Canvas.Image();
  for (int y = 0; y < image.height(); y += 7)
    for (int x = 0; x < image.width(); x += 7) ASSERT_EQ(sc.At(x, y), colors::Black) << x << "," << y;
}

TEST(DrawPadGlyph, RingAroundABlackDiscOrAFilledDisc) {
  Scene sc;
  AddPart(sc.S(), "U1", "(T)", {{50, 50, 1}, {50, 80, 2}});
  sc.S().Board.Pins[1].Selected = true;
  sc.S().View.MapLive_i = 2;
  sc.Draw();
  const WinColor pin = sc.S().Colors.DevicePinColorTop;
  // Pin 1 at (65, 65), glyph box 60..69: ring in the pin colour, black inside.
  EXPECT_EQ(sc.At(60, 65), pin);
  EXPECT_EQ(sc.At(65, 60), pin);
  EXPECT_EQ(sc.At(65, 65), colors::Black);
  // Pin 2 at (65, 95) is marked: a filled disc.
  EXPECT_EQ(sc.At(60, 95), pin);
  EXPECT_EQ(sc.At(65, 95), pin);
  EXPECT_EQ(sc.S().Board.Pins[0].PixelX, 65);
  EXPECT_EQ(sc.S().Board.Pins[1].PixelY, 95);
}

TEST(DrawPadGlyph, BottomSideColours) {
  Scene sc;
  AddPart(sc.S(), "U1", "(B)", {{50, 50, 1}});
  sc.S().View.MapLive_i = 2;
  sc.S().View.Top_fg = false;
  sc.Draw();
  // Bottom view (unmirrored here): same position, bottom pin colour.
  EXPECT_EQ(sc.At(60, 65), sc.S().Colors.DevicePinColorBottom);
}

TEST(DrawBoard, PinAtXZeroIsNotDrawnAndAtImageWidthIs) {
  Scene sc;
  KerrowState& s = sc.S();
  s.Board.MinPinSpacing = 2;  // PadSize 2: glyph boxes x-1..x+1
  AddPart(s, "J1", "(T)", {{0, 50, 1}, {100, 50, 2}, {100, 20, 3}});
  s.View.MapLive_i = 2;
  // Pin 1 at X 0 + 15 + offset; offset -15 puts it at 0, pin 2 at 100.
  s.View.MoveOffsetX_i = -15;
  sc.Draw();
  EXPECT_EQ(s.Board.Pins[0].PixelX, 0);
  EXPECT_EQ(s.Board.Pins[1].PixelX, 100);
  EXPECT_EQ(sc.At(0, 65), colors::Black);

  // Offset 85: pin 2 at X 200 = ImageWidth is drawn (its box reaches 199).
  s.View.MoveOffsetX_i = 85;
  sc.Draw();
  EXPECT_EQ(s.Board.Pins[1].PixelX, 200);
  EXPECT_EQ(sc.At(199, 65), s.Colors.DevicePinColorTop);
  EXPECT_EQ(sc.At(199, 35), s.Colors.DevicePinColorTop);

  // One pixel further it is outside: not drawn, position still stored.
  s.View.MoveOffsetX_i = 86;
  sc.Draw();
  EXPECT_EQ(s.Board.Pins[1].PixelX, 201);
  EXPECT_EQ(sc.At(199, 65), colors::Black);
}

TEST(DrawBoard, OtherSideItemsAreSkippedAndKeepTheirPositions) {
  Scene sc;
  KerrowState& s = sc.S();
  AddPart(s, "U1", "(T)", {{50, 50, 1}});
  AddPart(s, "U2", "(B)", {{20, 20, 1}});
  AddNail(s, 7, "(b)", 30, 30);  // sides compare upper-cased here
  s.Board.Pins[1].PixelX = -7;
  s.View.MapLive_i = 6;
  sc.Draw();
  EXPECT_EQ(s.Board.Pins[1].PixelX, -7);
  EXPECT_EQ(sc.At(30, 35), colors::Black);  // U2's pin not drawn
  EXPECT_EQ(s.Board.Nails[0].PixelX, 0);

  ApplyViewCommand(s, "B");  // mirror toggles with the side
  s.View.Mirror_fg = false;
  s.View.Top_fg = false;
  sc.Draw();
  EXPECT_EQ(s.Board.Pins[1].PixelX, 35);
  EXPECT_EQ(s.Board.Nails[0].PixelX, 45);
  EXPECT_EQ(sc.At(30, 35), s.Colors.DevicePinColorBottom);
  EXPECT_EQ(sc.At(40, 45), s.Colors.NailColorBottom);
}

TEST(DrawPartBodies, FrameOutsideThePinsAndSkippedAtPixelZero) {
  Scene sc;
  KerrowState& s = sc.S();
  s.Board.MinPinSpacing = 2;
  AddPart(s, "U1", "(T)", {{50, 50, 1}, {70, 60, 2}});
  s.View.MapLive_i = 2;
  sc.Draw();
  // Pins at (65, 65)..(85, 75); e = 3: frame (62, 62)..(88, 78), right and
  // bottom edges excluded.
  const WinColor body = s.Colors.DeviceBodyColorTop;
  EXPECT_EQ(sc.At(62, 70), body);
  EXPECT_EQ(sc.At(87, 70), body);
  EXPECT_EQ(sc.At(75, 62), body);
  EXPECT_EQ(sc.At(75, 77), body);
  EXPECT_EQ(sc.At(75, 70), colors::Black);
  EXPECT_EQ(sc.At(88, 70), colors::Black);

  // Moved so the part's left pixel is 0: no frame at all.
  s.View.MoveOffsetX_i = -65;
  sc.Draw();
  EXPECT_EQ(s.Board.Parts[0].PixelX1, 0);
  EXPECT_EQ(sc.At(17, 62), colors::Black);  // would be the top edge
  EXPECT_EQ(sc.At(22, 70), colors::Black);  // would be the right edge
  // At left pixel 1 the frame is drawn (reaching past the edge).
  s.View.MoveOffsetX_i = -64;
  sc.Draw();
  EXPECT_EQ(sc.At(23, 70), body);
}

TEST(DrawPadGlyph, NailColoursByNumber) {
  Scene sc;
  KerrowState& s = sc.S();
  const int numbers[] = {32000, 9000, 9050, 8999, 9051};
  const WinColor expected[] = {colors::Lime, colors::Red, colors::Red, s.Colors.NailColorTop,
                               s.Colors.NailColorTop};
  for (int i = 0; i < 5; ++i) AddNail(s, numbers[i], "(T)", 10 + 20 * i, 50);
  s.View.MapLive_i = 4;
  sc.Draw();
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(numbers[i]);
    const int x = 25 + 20 * i;
    // Top of the ring: box 60..69, or 61..68 for 32000 (0.75 x rate x h).
    EXPECT_EQ(sc.At(x, numbers[i] == 32000 ? 61 : 60), expected[i]);
    EXPECT_EQ(sc.At(x, 65), colors::Black);
  }
}

TEST(DrawPadGlyph, RadiusDampedAboveZoomOneAndNail32000UndampedRing) {
  test::FakeCanvas canvas(400, 400);
  auto state = test::NewState();
  KerrowState& s = *state;
  s.Canvas = &canvas;
  s.PadSize = 20;  // h = 10
  const struct {
    float rate;
    int number;
    int left, right;
  } cases[] = {
      {1.0f, 1, 90, 110},
      {0.5f, 1, 95, 105},
      // 0.4 x 3 + 0.6 = 1.8 held as a float (1.79999995): 100 - 17.9999995 -> 82.
      {3.0f, 1, 82, 117},
      // Nail 32000: 0.75 x rate x h when the box is wider than 4 pixels.
      {3.0f, 32000, 77, 122},
      {1.0f, 32000, 92, 107},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " " << c.number);
    canvas.Calls.clear();
    s.View.Rate_f = c.rate;
    DrawPadGlyph(s, 100, 100, 0x112233, colors::Black, false, c.number);
    const auto ellipses = canvas.Of('E');
    ASSERT_EQ(ellipses.size(), 1u);
    EXPECT_EQ(ellipses[0].X1, c.left);
    EXPECT_EQ(ellipses[0].X2, c.right);
    EXPECT_EQ(ellipses[0].Pen.Color, c.number == 32000 ? colors::Lime : 0x112233u);
    EXPECT_EQ(ellipses[0].Brush.Color, colors::Black);
  }
  // A nail 32000 whose box is 4 pixels or less keeps the damped box.
  canvas.Calls.clear();
  s.PadSize = 4;
  s.View.Rate_f = 1;
  DrawPadGlyph(s, 100, 100, 0x112233, colors::Black, false, 32000);
  EXPECT_EQ(canvas.Of('E')[0].X1, 98);
  // A glyph at least one pixel: PadSize 0 or 1 gives h 0 -> right = x + 1.
  canvas.Calls.clear();
  s.PadSize = 1;
  DrawPadGlyph(s, 100, 100, 0x112233, colors::Black, false, 5);
  EXPECT_EQ(canvas.Of('E')[0].X2, 101);
  EXPECT_EQ(canvas.Of('E')[0].Y2, 101);
  // A box touching 0 is not drawn, but a labelled glyph still writes its number.
  canvas.Calls.clear();
  s.PadSize = 20;
  DrawPadGlyph(s, 10, 100, 0x112233, colors::Black, true, 42);
  EXPECT_TRUE(canvas.Of('E').empty());
  ASSERT_EQ(canvas.Of('T').size(), 1u);
  EXPECT_EQ(canvas.Of('T')[0].Text, "42");
  EXPECT_EQ(canvas.Of('T')[0].X1, 20);
  EXPECT_EQ(canvas.Of('T')[0].Y1, 90);
  EXPECT_EQ(canvas.Of('T')[0].Font.Color, s.Colors.SelectTextColor);
}

TEST(LabelFontSize, RateTimesFiveAtMostFourteen) {
  EXPECT_EQ(LabelFontSize(1), 5);
  EXPECT_EQ(LabelFontSize(3), 14);
  EXPECT_EQ(LabelFontSize(2.5f), 12);
  EXPECT_EQ(LabelFontSize(0.5f), 2);
}

TEST(DrawBoard, NailNumbersAndPartNamesFollowTheCheckMarks) {
  test::FakeCanvas canvas(200, 200);
  auto state = test::NewState();
  KerrowState& s = *state;
  s.Canvas = &canvas;
  test::FixedLayout(s);
  AddPart(s, "U1", "(T)", {{50, 50, 1}, {60, 60, 2}});
  AddNail(s, 12, "(T)", 20, 20);
  AddNail(s, 32000, "(T)", 40, 20);
  s.View.MapLive_i = 6;
  DrawBoard(s, "", 1, 1);
  EXPECT_TRUE(canvas.Of('T').empty());

  s.Checks.ShowHideNailNumberItem = true;
  s.Checks.ShowHidePartNameItem = true;
  canvas.Calls.clear();
  DrawBoard(s, "", 1, 1);
  const auto texts = canvas.Of('T');
  ASSERT_EQ(texts.size(), 2u);  // never the number of nail 32000
  EXPECT_EQ(texts[0].Text, "U1");
  // At the stored corner of (MaxX, MaxY), PadSize / 2 x rate below it.
  EXPECT_EQ(texts[0].X1, 75);
  EXPECT_EQ(texts[0].Y1, 75 + 5);
  EXPECT_EQ(texts[0].Font.Color, s.Colors.SearchDeviceTextColor);
  EXPECT_EQ(texts[1].Text, "12");
  // A marked nail 32000 shows its number.
  s.Board.Nails[1].Selected = true;
  canvas.Calls.clear();
  DrawBoard(s, "", 1, 1);
  EXPECT_EQ(canvas.Of('T').size(), 3u);
}

TEST(DrawBoard, OutlineIsOneOpenClampedPolyline) {
  Scene sc;
  KerrowState& s = sc.S();
  BoardData& b = s.Board;
  const float pts[][2] = {{0, 0}, {100, 0}, {100, 100}, {300, 100}};
  for (const auto& p : pts) {
    b.Outline[b.OutlineCount].X = p[0];
    b.Outline[b.OutlineCount].Y = p[1];
    ++b.OutlineCount;
  }
  s.View.MapLive_i = 2;
  sc.Draw();
  const WinColor red = s.Colors.BoardBodyColorTop;
  EXPECT_EQ(sc.At(60, 15), red);    // (15,15) -> (115,15)
  EXPECT_EQ(sc.At(115, 60), red);   // -> (115,115)
  EXPECT_EQ(sc.At(160, 115), red);  // -> (315,115) clamped to (200,115)
  EXPECT_EQ(sc.At(15, 60), colors::Black);  // no closing segment
  EXPECT_EQ(b.Outline[3].PixelX, 200);
  EXPECT_EQ(b.Outline[3].PixelY, 115);

  // Points at or left of 0 move to 1; the other coordinate is not limited.
  s.View.MoveOffsetX_i = -200;
  sc.Draw();
  EXPECT_EQ(b.Outline[0].PixelX, 1);
  EXPECT_EQ(b.Outline[0].PixelY, 15);
}

TEST(DrawBoard, OneOutlinePointDrawsNothing) {
  test::FakeCanvas canvas(200, 200);
  auto state = test::NewState();
  KerrowState& s = *state;
  s.Canvas = &canvas;
  test::FixedLayout(s);
  s.Board.OutlineCount = 1;
  s.Board.Outline[0].X = 50;
  s.View.MapLive_i = 2;
  DrawBoard(s, "", 1, 1);
  EXPECT_TRUE(canvas.Of('L').empty());
  EXPECT_TRUE(canvas.Of('M').empty());
}

TEST(StatusTexts, SideAndMapAndModifiers) {
  Scene sc;
  KerrowState& s = sc.S();
  s.View.MapLive_i = 6;
  s.View.Mirror_fg = true;
  s.View.Flip_fg = true;
  s.View.Rotate_i = 2;
  s.View.Rate_f = 1.5f;
  sc.Draw();
  EXPECT_EQ(s.StatusPanels[0], QStringLiteral("Top View (Pin+Nail Map)"));
  EXPECT_EQ(s.StatusPanels[1], QStringLiteral("Mirror,Flip,Rotate 180,Rate=1.5"));

  const struct {
    int map;
    int rotate;
    float rate;
    const char* panel0;
    const char* panel1;
  } cases[] = {
      {2, 0, 1.0f, "Top View (Pin Map)", "Rotate 0,Rate=1"},
      {3, 1, 2.0f, "Top View (Pin Map)", "Rotate 90,Rate=2"},
      {4, 3, 0.0f, "Top View (Nail Map)", "Rotate 270,Rate=0"},
      {0, 4, 1.25f, "Top View (Pin Map)", "Rotate 0,Rate=1.3"},
  };
  s.View.Mirror_fg = s.View.Flip_fg = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.panel1);
    s.View.MapLive_i = c.map;
    s.View.Rotate_i = c.rotate;
    s.View.Rate_f = c.rate;
    s.StatusPanels[2] = "x";  // not a not-found candidate
    sc.Draw();
    EXPECT_EQ(s.StatusPanels[0], QString::fromUtf8(c.panel0));
    EXPECT_EQ(s.StatusPanels[1], QString::fromUtf8(c.panel1));
  }
  SetLanguageTexts(s.Texts, kLanguageChinese);
  s.View.MapLive_i = 4;
  s.View.Mirror_fg = true;
  s.View.Rotate_i = 1;
  s.View.Rate_f = 1;
  sc.Draw();
  EXPECT_EQ(s.StatusPanels[1], QString::fromUtf8(u8"左右鏡射,旋轉 90,比率=1"));
  s.View.Top_fg = false;
  sc.Draw();
  EXPECT_EQ(s.StatusPanels[0], QString::fromUtf8(u8"下視圖 (Nail Map)"));
}

TEST(StatusTexts, NotTouchedBeforeABoardIsShown) {
  Scene sc;
  sc.S().View.BoardShown = false;
  sc.S().StatusPanels[0] = "a";
  sc.S().StatusPanels[1] = "b";
  sc.Draw("R");
  EXPECT_EQ(sc.S().StatusPanels[0], QStringLiteral("a"));
  EXPECT_EQ(sc.S().StatusPanels[1], QStringLiteral("b"));
  EXPECT_EQ(sc.S().View.Rotate_i, 1);
}

TEST(DrawBoard, TopOnTheTopSideDrawsNothing) {
  test::FakeCanvas canvas(200, 200);
  auto state = test::NewState();
  KerrowState& s = *state;
  s.Canvas = &canvas;
  test::FixedLayout(s);
  s.View.MapLive_i = 4;
  s.AutoSideFlag = true;
  s.StatusPanels[1] = "keep";
  DrawBoard(s, "T", 1, 1);
  EXPECT_TRUE(canvas.Calls.empty());
  EXPECT_EQ(s.StatusPanels[0], QStringLiteral("Top View (Nail Map)"));
  EXPECT_EQ(s.StatusPanels[1], QStringLiteral("keep"));
  EXPECT_TRUE(s.AutoSideFlag);
  EXPECT_EQ(s.LastViewCommand, kViewCommandTop);

  s.View.Top_fg = false;
  DrawBoard(s, "b", 1, 1);
  EXPECT_TRUE(canvas.Calls.empty());
  EXPECT_EQ(s.StatusPanels[0], QStringLiteral("Bottom View (Nail Map)"));
  EXPECT_TRUE(s.Checks.BottomTBDown);
  EXPECT_FALSE(s.Checks.TopTBDown);
}

TEST(DrawBoard, AutoSideFlagIsInvertedAfterEachCompleteDrawing) {
  Scene sc;
  KerrowState& s = sc.S();
  s.View.MapLive_i = 2;
  s.AutoSideFlag = false;
  sc.Draw();
  EXPECT_TRUE(s.AutoSideFlag);
  sc.Draw();
  EXPECT_FALSE(s.AutoSideFlag);
  sc.Draw("M");  // clears, then inverts
  EXPECT_TRUE(s.AutoSideFlag);
}

TEST(AutoSide, TurnsToTheFoundItemsSideAndTogglesTheMirror) {
  Scene sc;
  KerrowState& s = sc.S();
  AddPart(s, "U1", "(T)", {{10, 10, 1}});
  AddPart(s, "R7", "(B)", {{20, 20, 1, 55}});
  AddNail(s, 55, "(B)", 20, 20);
  s.View.MapLive_i = 3;
  s.Search.PartSearchText = "R7";
  s.AutoSideFlag = true;
  sc.Draw();
  EXPECT_FALSE(s.View.Top_fg);
  EXPECT_TRUE(s.View.Mirror_fg);
  EXPECT_TRUE(s.Checks.BottomTBDown);
  EXPECT_FALSE(s.Checks.TopTBDown);
  EXPECT_EQ(s.StatusPanels[0], QStringLiteral("Bottom View (Pin Map)"));

  // Kind 4: the nail of NailSearchNumber; kind 0: the pin on the net's nail.
  s.View.Top_fg = true;
  s.View.Mirror_fg = false;
  s.View.MapLive_i = 4;
  s.Search.NailSearchNumber = 55;
  s.AutoSideFlag = true;
  sc.Draw();
  EXPECT_FALSE(s.View.Top_fg);

  s.View.Top_fg = true;
  s.View.MapLive_i = 0;
  s.Search.OpenNetList[0] = 55 | 32768;  // masked with 32767
  s.AutoSideFlag = true;
  sc.Draw();
  EXPECT_FALSE(s.View.Top_fg);

  // Kind 6 with AutoSideSuppressed: nothing.
  s.View.Top_fg = true;
  s.View.MapLive_i = 6;
  s.Search.OpenNetList[0] = 55;
  s.AutoSideSuppressed = true;
  s.AutoSideFlag = true;
  sc.Draw();
  EXPECT_TRUE(s.View.Top_fg);
  // Kind 6: the Find Net part decides over the net.
  s.AutoSideSuppressed = false;
  s.Search.NetMarkPartNames[0] = "U1";
  s.AutoSideFlag = true;
  sc.Draw();
  EXPECT_TRUE(s.View.Top_fg);
  s.Search.NetMarkPartNames[0] = "";
  s.AutoSideFlag = true;
  sc.Draw();
  EXPECT_FALSE(s.View.Top_fg);
}

class FakeWindow : public KerrowWindow {
 public:
  void ShowKerrowWindow() override { ++Shown; }
  int Shown = 0;
};

TEST(ShowMapKind, LaysOutCentresAndDraws) {
  Scene sc;
  KerrowState& s = sc.S();
  FakeWindow window;
  s.MainWindow = &window;
  s.ImageWidth = s.ImageHeight = 0;
  ResetBoardExtents(s.Board, s.View);
  AddPart(s, "U1", "(T)", {{0, 0, 1}, {50, 25, 2}});
  AddNail(s, 3, "(T)", 100, 50);
  s.View.BoardShown = false;

  ShowMapKind(s, "component", 1, 1);
  EXPECT_EQ(s.View.MapLive_i, 2);
  EXPECT_EQ(s.MapKindLetter, 'c');
  EXPECT_EQ(s.MapKindWindows[2], &window);
  EXPECT_EQ(window.Shown, 0);
  EXPECT_TRUE(s.View.BoardShown);
  EXPECT_EQ(s.ImageWidth, 200);
  EXPECT_EQ(s.Board.BoardMaxX, 50);  // pins only in the pin map
  // 50 x 25 units in 170 x 170: FitScale 3; 150 x 75 centred.
  EXPECT_EQ(s.View.MoveOffsetX_i, 10);
  EXPECT_EQ(s.View.MoveOffsetY_i, 47);
  EXPECT_EQ(s.Board.Pins[0].PixelX, 25);
  EXPECT_EQ(s.StatusPanels[0], QStringLiteral("Top View (Pin Map)"));
  // The flag was set for this drawing and inverted after it.
  EXPECT_FALSE(s.AutoSideFlag);

  ShowMapKind(s, "COMPONENT", 1, 1);
  EXPECT_EQ(window.Shown, 1);

  s.Checks.ShowPinNailMapItem = true;
  ShowMapKind(s, "Nail", 1, 1);
  EXPECT_EQ(s.View.MapLive_i, 6);
  EXPECT_EQ(s.MapKindLetter, 'n');
  EXPECT_EQ(s.MapKindWindows[4], &window);
  EXPECT_EQ(s.Board.BoardMaxX, 100);

  s.Checks.ShowPinNailMapItem = false;
  ShowMapKind(s, "whatever", 1, 1);
  EXPECT_EQ(s.View.MapLive_i, 0);
  EXPECT_EQ(s.MapKindLetter, 'o');
}

TEST(DrawBoard, WithoutACanvasTheStateStillFollows) {
  auto state = test::NewState();
  KerrowState& s = *state;
  test::FixedLayout(s);
  AddPart(s, "U1", "(T)", {{50, 50, 1}});
  s.View.MapLive_i = 2;
  DrawBoard(s, "R", 0, -3);  // counts below 1 are taken as 1
  EXPECT_EQ(s.AreaWidth, 170);
  EXPECT_EQ(s.View.Rotate_i, 1);
  EXPECT_EQ(s.Board.Pins[0].PixelX, 65);
}

}  // namespace
}  // namespace kerrow
