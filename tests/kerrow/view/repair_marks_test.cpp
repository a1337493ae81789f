// The marks of a repair item: one drawing shows every kind it names, in
// any map that lays that kind out, beside the map's own marks.
#include <gtest/gtest.h>

#include <algorithm>

#include "focus_zoom.h"
#include "locator_overlay.h"
#include "search_marks.h"
#include "test_board.h"

namespace kerrow {
namespace {

namespace colors = platform::colors;
using test::AddNail;
using test::AddPart;
using test::Scene;

// U1 (T) at 20/20 and 30/20 on GND and VCC; R1 (T) at 60/60, 70/60 on GND;
// nails 12 at 40/80 (GND) and 5 at 80/30 (SIG), both on top.
void RepairBoard(KerrowState& s) {
  AddPart(s, "U1", "(T)", {{20, 20, 1, 12, "GND"}, {30, 20, 2, 0, "VCC"}});
  AddPart(s, "R1", "(T)", {{60, 60, 1, 0, "GND"}, {70, 60, 2, 0, "GND"}});
  AddNail(s, 12, "(T)", 40, 80, "GND");
  AddNail(s, 5, "(T)", 80, 30, "SIG");
  s.Board.MinPinSpacing = 2;  // small glyphs: the marks stand clear of them
  s.Colors.SearchDeviceBodyColor = colors::Aqua;
}

TEST(RepairMarks, EveryKindInOneDrawing) {
  struct Case {
    const char* what;
    int map;
    bool pinsMarked, nailsMarked;
  };
  const Case cases[] = {
      {"pin map: parts, pins and nets over pins", 3, true, false},
      {"nail map: nails only (pins keep no position there)", 4, false, true},
      {"pin and nail map: all of them", 6, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene sc;
    KerrowState& s = sc.S();
    RepairBoard(s);
    s.View.MapLive_i = c.map;
    s.MapKindLetter = c.map == 4 ? 'n' : 'c';
    RepairMarks& r = s.Search.Repair;
    r.Shown = true;
    r.Pins = {1};   // U1.2 at window 45/35
    r.Parts = {1};  // R1: frame d = 3 outside 75..85 x 75
    r.Nails = {1};  // nail 5 at window 95/45
    // Nets as Find Net's entries 0 and 1 would mark them: VCC red on U1.2
    // with U1 framed, GND lime on nail 12 (window 55/95).
    r.NetPins = {{0, 0, 1, 0}};
    r.NetPinPartNames = {"U1"};
    r.NetNails = {{0, 1}};
    sc.Draw();

    // U1.2 under its filled fuchsia mark.
    EXPECT_EQ(sc.At(45, 35) == colors::Fuchsia, c.pinsMarked);
    // R1's frame in the found-part colour along its top edge, though no part
    // find ran and outside the part map too.
    EXPECT_EQ(sc.At(80, 72) == colors::Aqua, c.pinsMarked);
    // VCC's red frame around U1 (pins 35..45 at 35), without any Find Net.
    EXPECT_EQ(sc.At(40, 32) == colors::Red, c.pinsMarked);
    // Nail 5 under its lime mark, nail 12 crossed in GND's entry colour.
    EXPECT_EQ(sc.At(95, 45) == colors::Lime, c.nailsMarked);
    EXPECT_EQ(sc.At(58, 95) == colors::Lime, c.nailsMarked);
  }
}

// A marked pin was a thin cross that vanished among 256 balls: the item's
// pins and nails now carry a filled disc, over the part names too.
TEST(RepairMarks, FilledDiscsOnTheItemsPinsAndNailsOverLabels) {
  Scene sc;
  KerrowState& s = sc.S();
  RepairBoard(s);
  s.View.MapLive_i = 6;
  s.MapKindLetter = 'c';
  s.Checks.ShowHidePartNameItem = true;
  s.Checks.ShowHideNailNumberItem = true;
  s.Search.Repair.Shown = true;
  s.Search.Repair.Pins = {1};   // U1.2 at window 45/35
  s.Search.Repair.Nails = {1};  // nail 5 at window 95/45
  sc.Draw();
  ASSERT_LT(s.PadSize + 2, kRepairDiscMin);  // the smallest disc
  for (int dx = -2; dx <= 2; ++dx) {
    SCOPED_TRACE(dx);
    EXPECT_EQ(sc.At(45 + dx, 35), colors::Fuchsia);
    EXPECT_EQ(sc.At(95 + dx, 45), colors::Lime);
  }
  // Its white rim, seven pixels across.
  EXPECT_EQ(sc.At(45 - 3, 35), colors::White);
  EXPECT_EQ(sc.At(45 + 3, 35), colors::White);
}

// The discs were fuchsia and lime whatever the set: they take the chosen
// set's repair colours, as the crosses under them do.
TEST(RepairMarks, DiscsFollowTheChosenSet) {
  for (MarkSet set : {MarkSet::Default, MarkSet::ColourBlindSafe}) {
    SCOPED_TRACE(static_cast<int>(set));
    Scene sc;
    KerrowState& s = sc.S();
    RepairBoard(s);
    s.Marks = OptionsOfSet(set);
    s.View.MapLive_i = 6;
    s.MapKindLetter = 'c';
    s.Search.Repair.Shown = true;
    s.Search.Repair.Pins = {1};   // U1.2 at window 45/35
    s.Search.Repair.Nails = {1};  // nail 5 at window 95/45
    sc.Draw();
    EXPECT_EQ(sc.At(45, 35), MarkColorsOf(set).RepairPin);
    EXPECT_EQ(sc.At(95, 45), MarkColorsOf(set).RepairNail);
  }
}

TEST(RepairMarks, ItemsOfTheOtherSideAreNotMarked) {
  Scene sc;
  KerrowState& s = sc.S();
  AddPart(s, "R9", "(B)", {{60, 60, 1}, {70, 60, 2}});
  s.View.MapLive_i = 3;
  s.MapKindLetter = 'c';
  s.Search.Repair.Shown = true;
  s.Search.Repair.Pins = {0};
  s.Search.Repair.Parts = {0};
  sc.Draw();
  for (int x = 0; x < 200; ++x)
    for (int y = 0; y < 200; ++y) ASSERT_EQ(sc.At(x, y), colors::Black) << x << "," << y;
}

TEST(RepairMarks, ClearSelectionForgetsThem) {
  Scene sc;
  KerrowState& s = sc.S();
  s.Search.Repair.Shown = true;
  s.Search.Repair.Pins = {0};
  ClearSelection(s);
  EXPECT_FALSE(s.Search.Repair.Shown);
  EXPECT_TRUE(s.Search.Repair.Pins.empty());
}

// A part filled the view at 15-34x with no neighbours to orient by: the
// box now takes a fifth to a third of the picture's shorter side.
TEST(FocusZoom, BoxTakesAFifthToAThirdOfTheShorterSideCentred) {
  struct Case {
    const char* what;
    float minX, minY, maxX, maxY;
    float rate;  // expected
  };
  // Area 170 x 170, FitScale 1, a 200-pixel picture: a quarter is 50 pixels.
  const Case cases[] = {
      {"small part", 40, 40, 50, 45, 5.0f},
      {"a point takes 3 % of the board (3 units)", 70, 70, 70, 70, 16.7f},
      {"a tiny box as well", 10, 10, 10.001f, 10, 16.7f},
      {"a box larger than a third of the picture stays at the fit", 0, 0, 100, 90, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene sc;
    KerrowState& s = sc.S();
    ZoomOnBox(s, c.minX, c.minY, c.maxX, c.maxY);
    EXPECT_FLOAT_EQ(s.View.Rate_f, c.rate);
    const canvas::Point centre =
        BoardPointToWindow(s, (c.minX + c.maxX) / 2, (c.minY + c.maxY) / 2);
    EXPECT_NEAR(centre.X, 100, 1);
    EXPECT_NEAR(centre.Y, 100, 1);
    const float span = std::max({c.maxX - c.minX, c.maxY - c.minY, 3.0f}) * s.View.Rate_f;
    if (c.rate > 1.0f) {
      EXPECT_GE(span, 200 / 5.0f);
      EXPECT_LE(span, 200 / 3.0f);
    }
  }
}

TEST(Locator, GeometryFollowsTheFocusRowAndTheMap) {
  Scene sc;
  KerrowState& s = sc.S();
  RepairBoard(s);
  s.View.MapLive_i = 3;
  s.MapKindLetter = 'c';
  sc.Draw();
  s.Focus = {FocusKind::Pin, 1};
  LocatorGeometry g = LocatorFor(s, 200, 200);
  EXPECT_TRUE(g.Visible);
  EXPECT_EQ(g.X, 45);
  EXPECT_EQ(g.Y, 35);
  EXPECT_GE(g.Radius, 18);
  // A nail in the pin map has no position of this drawing.
  s.Focus = {FocusKind::Nail, 0};
  EXPECT_FALSE(LocatorFor(s, 200, 200).Visible);
  // A part: the centre of its frame.
  s.Focus = {FocusKind::Part, 1};
  g = LocatorFor(s, 200, 200);
  EXPECT_EQ(g.X, 80);
  EXPECT_EQ(g.Y, 75);
  s.Focus = MarkFocus();
  EXPECT_FALSE(LocatorFor(s, 200, 200).Visible);
}

TEST(Locator, HeldForASecondThenFadedByOneAndAHalf) {
  EXPECT_DOUBLE_EQ(LocatorStrength(0), 1.0);
  EXPECT_DOUBLE_EQ(LocatorStrength(1000), 1.0);
  EXPECT_DOUBLE_EQ(LocatorStrength(1250), 0.5);
  EXPECT_DOUBLE_EQ(LocatorStrength(1500), 0.0);
  EXPECT_DOUBLE_EQ(LocatorStrength(99999), 0.0);
}

TEST(Locator, CrossHairAcrossThePictureAndARing) {
  QImage image(200, 100, QImage::Format_RGB32);
  image.fill(Qt::black);
  LocatorGeometry g;
  g.Visible = true;
  g.X = 60;
  g.Y = 40;
  g.Radius = 20;
  {
    QPainter p(&image);
    PaintLocator(p, g, 200, 100, 1.0, MarkColorsOf(MarkSet::Default).Locator);
  }
  const QRgb cyan = qRgb(0, 255, 255);
  EXPECT_EQ(image.pixel(0, 40), cyan);    // from the left edge
  EXPECT_EQ(image.pixel(199, 40), cyan);  // to the right edge
  EXPECT_EQ(image.pixel(60, 0), cyan);
  EXPECT_EQ(image.pixel(60, 99), cyan);
  EXPECT_EQ(image.pixel(60, 40), qRgb(0, 0, 0));  // the element itself stays clear
  EXPECT_EQ(qGreen(image.pixel(80, 40)), 255);    // the ring
}

}  // namespace
}  // namespace kerrow
