#include "search_marks.h"

#include <gtest/gtest.h>

#include "board_renderer.h"
#include "fake_canvas.h"
#include "test_board.h"

namespace kerrow {
namespace {

using platform::WinColor;
namespace colors = platform::colors;
using test::AddNail;
using test::AddPart;
using test::Scene;

constexpr WinColor kOrange = 4227327;

// The fixed layout (window = board + 15) drawn on a recording canvas.
struct RecordedScene {
  std::unique_ptr<KerrowState> State = test::NewState();
  test::FakeCanvas Canvas{200, 200};
  RecordedScene() {
    State->Canvas = &Canvas;
    test::FixedLayout(*State, 2);
  }
  KerrowState& S() { return *State; }
  void Draw() {
    Canvas.Calls.clear();
    DrawBoard(*State, "", 1, 1);
  }
  // Lines drawn in a colour, as (x1, y1, x2, y2) with the pen width.
  std::vector<test::DrawCall> Lines(WinColor colour) const {
    std::vector<test::DrawCall> out;
    for (const auto& c : Canvas.Calls)
      if (c.Kind == 'L' && c.Pen.Color == colour) out.push_back(c);
    return out;
  }
  bool HasLine(WinColor colour, int x1, int y1, int x2, int y2, int width) const {
    for (const auto& c : Lines(colour))
      if (c.X1 == x1 && c.Y1 == y1 && c.X2 == x2 && c.Y2 == y2 && c.Pen.Width == width) return true;
    return false;
  }
};

TEST(NailSearch, CrossReachesThreePixelsEachWayAtZoomOne) {
  Scene sc;
  KerrowState& s = sc.S();
  s.Board.MinPinSpacing = 2;
  AddNail(s, 12, "(T)", 50, 50, "GND");
  s.View.MapLive_i = 4;
  s.Search.NailSearchNumber = 12;
  sc.Draw();
  // Nail at (65, 65): lime from 62 to 68 both ways, not beyond.
  for (int k = -3; k <= 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(sc.At(65 + k, 65), colors::Lime);
    EXPECT_EQ(sc.At(65, 65 + k), colors::Lime);
  }
  EXPECT_EQ(sc.At(61, 65), colors::Black);
  EXPECT_EQ(sc.At(65, 61), colors::Black);
  EXPECT_EQ(sc.At(65, 69), colors::Black);
  EXPECT_TRUE(s.Board.Nails[0].Selected);
  EXPECT_EQ(s.StatusPanels[2], QStringLiteral("12 , GND"));
}

TEST(NailSearch, CrossGrowsWithTheZoom) {
  RecordedScene sc;
  KerrowState& s = sc.S();
  AddNail(s, 12, "(T)", 50, 50, "GND");
  s.View.MapLive_i = 4;
  s.Search.NailSearchNumber = 12;
  s.View.Rate_f = 2.5f;  // d = 2 + 2 = 4; (50 x 2.5) + 15 = 140
  sc.Draw();
  EXPECT_TRUE(sc.HasLine(colors::Lime, 136, 140, 145, 140, 1));
  EXPECT_TRUE(sc.HasLine(colors::Lime, 140, 136, 140, 145, 1));
  // The glyph is a filled disc labelled with the searched number.
  const auto texts = sc.Canvas.Of('T');
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Text, "12");
}

TEST(NailSearch, NetNameMarksAllNailsOnceThenTheNumber) {
  Scene sc;
  KerrowState& s = sc.S();
  AddNail(s, 12, "(T)", 10, 10, "GND");
  AddNail(s, 14, "(T)", 50, 50, "GND");
  AddNail(s, 16, "(B)", 70, 70, "GND");
  AddNail(s, 18, "(T)", 90, 90, "VCC");
  s.View.MapLive_i = 4;
  s.Search.NailNetSearchText = "GND";
  s.Search.NailSearchNumber = 12;
  sc.Draw();
  EXPECT_TRUE(s.Board.Nails[0].Selected);
  EXPECT_TRUE(s.Board.Nails[1].Selected);
  EXPECT_FALSE(s.Board.Nails[2].Selected);  // other side
  EXPECT_FALSE(s.Board.Nails[3].Selected);
  EXPECT_EQ(s.StatusPanels[2], QStringLiteral("14 , GND"));  // the last match
  EXPECT_TRUE(s.Search.NailNetSearchText.empty());

  for (int i = 0; i < 4; ++i) s.Board.Nails[i].Selected = false;
  sc.Draw();
  EXPECT_TRUE(s.Board.Nails[0].Selected);
  EXPECT_FALSE(s.Board.Nails[1].Selected);
  EXPECT_EQ(sc.At(65, 65), colors::Black);  // nail 14 is a plain ring again
}

TEST(NotFound, TextsInBothLanguages) {
  Scene sc;
  KerrowState& s = sc.S();
  AddNail(s, 12, "(T)", 10, 10, "GND");
  s.View.MapLive_i = 4;
  // The nail map without a search, panel 2 blank.
  sc.Draw();
  EXPECT_EQ(s.StatusPanels[2], QStringLiteral("Not Find"));

  s.StatusPanels[2] = "NULL";
  SetLanguageTexts(s.Texts, kLanguageChinese);
  sc.Draw();
  EXPECT_EQ(s.StatusPanels[2], QString::fromUtf8(u8"查無此點(零件)"));

  s.StatusPanels[2] = "   ";
  SetLanguageTexts(s.Texts, kLanguageEnglish);
  sc.Draw();
  EXPECT_EQ(s.StatusPanels[2], QStringLiteral("Not Find"));

  s.StatusPanels[2] = "3 , X";
  sc.Draw();
  EXPECT_EQ(s.StatusPanels[2], QStringLiteral("3 , X"));

  // A part that does not exist on the shown side.
  AddPart(s, "R7", "(B)", {{50, 50, 1}});
  s.View.MapLive_i = 3;
  s.MapKindLetter = 'c';
  s.Search.PartSearchText = "R7";
  s.StatusPanels[2].clear();
  sc.Draw();
  EXPECT_EQ(s.StatusPanels[2], QStringLiteral("Not Find"));
  EXPECT_EQ(s.Search.FoundPartList, ";");
  EXPECT_EQ(s.Search.PartSearchText, "R7");
}

TEST(PartSearch, FoundPartIsFramedAndNamed) {
  RecordedScene sc;
  KerrowState& s = sc.S();
  AddPart(s, "C3", "(T)", {{10, 10, 1}});
  AddPart(s, "u1", "(T)", {{50, 50, 1}, {70, 60, 2}});
  s.View.MapLive_i = 3;
  s.MapKindLetter = 'c';
  s.Search.PartSearchText = "U1";
  sc.Draw();
  EXPECT_EQ(s.Search.FoundPartList, ";1;");
  EXPECT_TRUE(s.Search.PartSearchText.empty());
  EXPECT_EQ(s.StatusPanels[2], QStringLiteral("U1"));
  // Pins at (65, 65) and (85, 75), d = 3: frame (62, 62)-(88, 78), width 2.
  const WinColor frame = s.Colors.SearchDeviceBodyColor;
  EXPECT_TRUE(sc.HasLine(frame, 62, 62, 88, 62, 2));
  EXPECT_TRUE(sc.HasLine(frame, 88, 62, 88, 78, 2));
  EXPECT_TRUE(sc.HasLine(frame, 88, 78, 62, 78, 2));
  EXPECT_TRUE(sc.HasLine(frame, 62, 78, 62, 62, 2));
  bool named = false;
  for (const auto& t : sc.Canvas.Of('T'))
    named |= t.Text == "u1" && t.X1 == 88 && t.Y1 == 79 &&
             t.Font.Color == s.Colors.SearchDeviceTextColor && t.Brush.Color == colors::Black;
  EXPECT_TRUE(named);
  EXPECT_EQ(sc.Canvas.pen.Width, 1);

  // Later drawings keep the frame through FoundPartList; a second search adds.
  AddPart(s, "R9", "(T)", {{20, 80, 1}});
  s.Search.PartSearchText = "R9";
  sc.Draw();
  EXPECT_EQ(s.Search.FoundPartList, ";1;2;");
  EXPECT_TRUE(sc.HasLine(frame, 62, 62, 88, 62, 2));
  sc.Draw();
  EXPECT_EQ(s.Search.FoundPartList, ";1;2;");
  EXPECT_TRUE(sc.HasLine(frame, 62, 62, 88, 62, 2));

  // The bottom side shows no top part's frame.
  s.View.Top_fg = false;
  sc.Draw();
  EXPECT_FALSE(sc.HasLine(frame, 62, 62, 88, 62, 2));
}

TEST(PartSearch, FrameShownOnTheRealCanvas) {
  Scene sc;
  KerrowState& s = sc.S();
  s.Colors.SearchDeviceBodyColor = colors::Aqua;
  AddPart(s, "U1", "(T)", {{50, 50, 1}, {70, 60, 2}});
  s.View.MapLive_i = 3;
  s.MapKindLetter = 'c';
  s.Search.PartSearchText = "U1";
  sc.Draw();
  EXPECT_EQ(sc.At(75, 62), colors::Aqua);
  EXPECT_EQ(sc.At(62, 70), colors::Aqua);
}

TEST(PinSearch, OneFuchsiaCrossSpanningAllMatchedPins) {
  RecordedScene sc;
  KerrowState& s = sc.S();
  AddPart(s, "U1", "(T)", {{20, 20, 1}, {30, 40, 2}});
  AddPart(s, "u1", "(T)", {{70, 60, 1}, {80, 70, 2}});
  AddPart(s, "U1", "(B)", {{5, 5, 1}, {6, 6, 2}});
  s.View.MapLive_i = 3;
  s.MapKindLetter = 'c';
  s.Search.PartSearchText = "U1";
  s.Search.PinSearchMode = true;
  s.Search.PinSearchNumber = 2;
  sc.Draw();
  EXPECT_FALSE(s.Board.Pins[0].Selected);
  EXPECT_TRUE(s.Board.Pins[1].Selected);
  EXPECT_TRUE(s.Board.Pins[3].Selected);
  EXPECT_FALSE(s.Board.Pins[5].Selected);  // other side
  // Matched pins at (45, 55) and (95, 85); box 42..98 x 52..88; the cross
  // goes through the last one.
  EXPECT_TRUE(sc.HasLine(colors::Fuchsia, 42, 85, 99, 85, 1));
  EXPECT_TRUE(sc.HasLine(colors::Fuchsia, 95, 52, 95, 89, 1));
  EXPECT_EQ(sc.Lines(colors::Fuchsia).size(), 2u);
  EXPECT_EQ(s.Search.FoundPartList, ";0;");
  EXPECT_EQ(s.StatusPanels[2], QStringLiteral("U1"));
}

TEST(PinSearch, CrossOnTheRealCanvas) {
  Scene sc;
  KerrowState& s = sc.S();
  s.Board.MinPinSpacing = 2;
  AddPart(s, "U1", "(T)", {{20, 20, 1}, {30, 40, 2}});
  AddPart(s, "U1", "(T)", {{80, 70, 2}});
  s.View.MapLive_i = 3;
  s.MapKindLetter = 'c';
  s.Search.PartSearchText = "U1";
  s.Search.PinSearchMode = true;
  s.Search.PinSearchNumber = 2;
  sc.Draw();
  EXPECT_EQ(sc.At(42, 85), colors::Fuchsia);
  EXPECT_EQ(sc.At(98, 85), colors::Fuchsia);
  EXPECT_EQ(sc.At(95, 52), colors::Fuchsia);
  EXPECT_EQ(sc.At(41, 85), colors::Black);
}

TEST(PinSearch, PartWithoutThePinIsFramedAndNamedOnly) {
  RecordedScene sc;
  KerrowState& s = sc.S();
  AddPart(s, "U1", "(T)", {{20, 20, 1}, {30, 40, 2}});
  s.View.MapLive_i = 3;
  s.MapKindLetter = 'c';
  s.Search.PartSearchText = "U1";
  s.Search.PinSearchMode = true;
  s.Search.PinSearchNumber = 9;
  sc.Draw();
  EXPECT_FALSE(s.Board.Pins[0].Selected);
  EXPECT_FALSE(s.Board.Pins[1].Selected);
  EXPECT_TRUE(sc.Lines(colors::Fuchsia).empty());
  EXPECT_EQ(s.Search.FoundPartList, ";0;");
  EXPECT_EQ(s.StatusPanels[2], QStringLiteral("U1"));
}

TEST(PartSearch, PartFindWalksNoRows) {
  RecordedScene sc;
  KerrowState& s = sc.S();
  AddPart(s, "U1", "(T)", {{20, 20, 1}, {30, 40, 2}});
  s.Search.PinSearchMode = false;
  s.Search.PinSearchNumber = 2;
  MarkSearchResults(s, "u1", 0, 0, 'C', true);
  EXPECT_FALSE(s.Board.Pins[1].Selected);
  EXPECT_EQ(s.Search.FoundPartList, ";0;");
  EXPECT_EQ(s.StatusPanels[2], QStringLiteral("U1"));
}

// Find Net items: U1 pins 1..3 on top, R2 pins 1..2 on top, Q5 pin 1 at
// the bottom.
void NetBoard(KerrowState& s) {
  AddPart(s, "U1", "(T)", {{10, 10, 1, 5}, {20, 10, 2}, {30, 10, 3, 6}});
  AddPart(s, "R2", "(T)", {{50, 50, 1, 5}, {60, 50, 2, 7}});
  AddPart(s, "Q5", "(B)", {{80, 80, 1, 6}});
  s.View.MapLive_i = 6;
  s.Search.AddNetMark({0, 0, 0, 0}, "U1");  // entry 0: red
  s.Search.AddNetMark({0, 0, 3, 0}, "R2");
  s.Search.AddNetMark({0, 0, 2, 1}, "U1");  // entry 1: lime
  s.Search.AddNetMark({0, 0, 5, 2}, "Q5");  // entry 2: orange, bottom side
  s.Search.AddNetMark({0, 0, 4, 2}, "R2");  // entry 2: orange
}

TEST(NetMarks, CrossesAndFramesInTheEntryColours) {
  RecordedScene sc;
  KerrowState& s = sc.S();
  NetBoard(s);
  sc.Draw();
  // Positions copied from the pins.
  EXPECT_EQ(s.Search.NetMarkList[0].PixelX, 25);
  EXPECT_EQ(s.Search.NetMarkList[4].PixelX, 75);
  // Red: cross at U1.1 (25, 25), frame around all U1 pins (25..45, 25) +- 3.
  EXPECT_TRUE(sc.HasLine(colors::Red, 22, 25, 29, 25, 1));
  EXPECT_TRUE(sc.HasLine(colors::Red, 25, 22, 25, 29, 1));
  EXPECT_TRUE(sc.HasLine(colors::Red, 22, 22, 48, 22, 2));
  EXPECT_TRUE(sc.HasLine(colors::Red, 22, 28, 22, 22, 2));
  // Red too: R2 (65..75, 65) framed.
  EXPECT_TRUE(sc.HasLine(colors::Red, 62, 62, 78, 62, 2));
  // Lime: U1.3 at (45, 25), U1 framed again in lime (it follows R2).
  EXPECT_TRUE(sc.HasLine(colors::Lime, 42, 25, 49, 25, 1));
  EXPECT_TRUE(sc.HasLine(colors::Lime, 22, 22, 48, 22, 2));
  // Orange: R2.2 cross and frame; Q5 on the bottom side: nothing.
  EXPECT_TRUE(sc.HasLine(kOrange, 72, 65, 79, 65, 1));
  EXPECT_TRUE(sc.HasLine(kOrange, 62, 62, 78, 62, 2));
  EXPECT_FALSE(sc.HasLine(kOrange, 92, 95, 99, 95, 1));
  EXPECT_EQ(sc.Lines(kOrange).size(), 2u + 4u);
  // Names under the frames in the entry colour.
  int names = 0;
  for (const auto& t : sc.Canvas.Of('T'))
    if (t.Text == "U1" || t.Text == "R2") {
      ++names;
      EXPECT_EQ(t.Brush.Color, colors::Black);
    }
  EXPECT_EQ(names, 4);
  EXPECT_EQ(sc.Canvas.pen.Width, 1);

  // The bottom side: only Q5's item. (The auto side would turn back to U1's
  // side in this drawing: the flag is inverted after each drawing.)
  s.View.Top_fg = false;
  s.AutoSideFlag = false;
  sc.Draw();
  EXPECT_TRUE(sc.Lines(colors::Red).empty());
  EXPECT_EQ(sc.Lines(kOrange).size(), 2u + 4u);
  EXPECT_EQ(s.Search.NetMarkList[3].PixelX, 95);
}

TEST(NetMarks, EntryColoursOnTheRealCanvas) {
  Scene sc;
  KerrowState& s = sc.S();
  s.Board.MinPinSpacing = 2;
  NetBoard(s);
  sc.Draw();
  EXPECT_EQ(sc.At(26, 25), colors::Red);  // U1.1 cross, right of the pin
  // U1's red frame lies under its later lime frame.
  EXPECT_EQ(sc.At(35, 22), colors::Lime);
  EXPECT_EQ(sc.At(45, 22), colors::Lime);  // U1.3 cross, top end
  EXPECT_EQ(sc.At(78, 65), kOrange);       // R2.2 cross, right end
}

TEST(NetMarks, NeverReadsBeforeTheFirstPinRowAndSkipsEmptyBoxes) {
  RecordedScene sc;
  KerrowState& s = sc.S();
  // The first pin row carries number 5: its part would start 4 rows earlier.
  AddPart(s, "U1", "(T)", {{10, 10, 5}, {20, 10, 6}});
  s.View.MapLive_i = 6;
  s.Search.AddNetMark({0, 0, 0, 0}, "U1");
  // A name no pin row carries: the box stays empty.
  s.Search.AddNetMark({0, 0, 1, 1}, "ZZ");
  // A pin index outside the table.
  s.Search.AddNetMark({0, 0, 60000, 2}, "U1");
  s.Search.AddNetMark({0, 0, -1, 2}, "U1");
  sc.Draw();
  EXPECT_TRUE(sc.HasLine(colors::Red, 22, 25, 29, 25, 1));   // the cross
  EXPECT_EQ(sc.Lines(colors::Red).size(), 2u);                // no frame
  EXPECT_EQ(sc.Lines(colors::Lime).size(), 2u);               // cross only
  EXPECT_TRUE(sc.Lines(kOrange).empty());
}

TEST(NetMarks, OpenNetEntriesMarkTheirNailsInTheEntryColour) {
  RecordedScene sc;
  KerrowState& s = sc.S();
  AddNail(s, 12, "(T)", 10, 10, "A");
  AddNail(s, 14, "(T)", 50, 50, "B");
  s.View.MapLive_i = 6;
  s.Search.OpenNetList[1] = 12;
  s.Search.OpenNetList[2] = 14;
  sc.Draw();
  EXPECT_EQ(s.MapKindLetter, 'o');
  EXPECT_TRUE(s.Board.Nails[0].Selected);
  EXPECT_TRUE(s.Board.Nails[1].Selected);
  EXPECT_TRUE(sc.HasLine(colors::Lime, 22, 25, 29, 25, 1));
  EXPECT_TRUE(sc.HasLine(kOrange, 62, 65, 69, 65, 1));
  EXPECT_EQ(s.StatusPanels[2], QStringLiteral("14 , B"));
}

TEST(NetEntryColor, ThreeColours) {
  EXPECT_EQ(NetEntryColor(0), colors::Red);
  EXPECT_EQ(NetEntryColor(1), colors::Lime);
  EXPECT_EQ(NetEntryColor(2), kOrange);
  EXPECT_EQ(NetEntryColor(7), kOrange);
  EXPECT_EQ(NetEntryColor(-1), kOrange);
}

TEST(MarksPass, OverlongInputsStayWithinCapacities) {
  RecordedScene sc;
  KerrowState& s = sc.S();
  AddPart(s, "U1", "(T)", {{10, 10, 1}});
  s.Search.NetMarkCount = 20000;  // never past the list
  s.Board.PinCount = 60000;       // never past the table
  s.Board.PartLast = 12000;
  s.Search.FoundPartList = ";-1;99999;x;0;;";
  s.View.MapLive_i = 6;
  sc.Draw();
  s.View.MapLive_i = 3;
  s.MapKindLetter = 'c';
  s.Search.PartSearchText = "U1";
  sc.Draw();
  EXPECT_EQ(s.Search.FoundPartList, ";-1;99999;x;0;;");  // 0 already listed
}

}  // namespace
}  // namespace kerrow

namespace kerrow {
namespace {

// With shapes on marks, each Find Net entry draws its own shape around its
// marks, in its colour, clear of the cross: a ring, a square, a diamond.
TEST(NetMarks, ShapesOnMarksDrawEachEntrysShapeAroundItsMarks) {
  for (const bool shapes : {false, true}) {
    SCOPED_TRACE(shapes ? "shapes on" : "shapes off");
    RecordedScene sc;
    KerrowState& s = sc.S();
    s.Marks = OptionsOfSet(MarkSet::ColourBlindSafe);
    s.Marks.Shapes = shapes;
    const MarkColors& m = MarkColorsOf(MarkSet::ColourBlindSafe);
    NetBoard(s);
    AddNail(s, 12, "(T)", 100, 100, "N");
    s.Search.OpenNetList[1] = 12;
    sc.Draw();
    // The crosses in the set's colours, as in the default set.
    EXPECT_TRUE(sc.HasLine(m.Net[0], 22, 25, 29, 25, 1));
    EXPECT_TRUE(sc.HasLine(m.Net[1], 42, 25, 49, 25, 1));
    EXPECT_TRUE(sc.HasLine(m.Net[2], 72, 65, 79, 65, 1));
    const std::int32_t d = 3;
    int rings = 0, squares = 0, diamonds = 0;
    for (const auto& c : sc.Canvas.Of('E')) {
      if (c.Brush.Style != canvas::BrushStyle::Clear) continue;
      ++rings;  // around U1.1 (25, 25) and R2.1 (65, 65)
      EXPECT_EQ(c.Pen.Color, m.Net[0]);
      const int cx = (c.X1 + c.X2 - 1) / 2, cy = (c.Y1 + c.Y2 - 1) / 2;
      EXPECT_TRUE((cx == 25 && cy == 25) || (cx == 65 && cy == 65)) << cx << "," << cy;
      EXPECT_LT(c.X1, cx - d);
    }
    for (const auto& c : sc.Canvas.Of('P')) {
      if (c.Pen.Color == m.Net[1]) {
        ++squares;  // around U1.3 (45, 25) and nail 12 (115, 115): top-left first
        EXPECT_TRUE((c.X1 < 45 - d && c.Y1 < 25 - d && c.X1 - 45 == c.Y1 - 25) ||
                    (c.X1 < 115 - d && c.X1 - 115 == c.Y1 - 115));
      } else if (c.Pen.Color == m.Net[2]) {
        ++diamonds;  // around R2.2 (75, 65): top corner first
        EXPECT_EQ(c.X1, 75);
        EXPECT_LT(c.Y1, 65 - d);
      }
    }
    EXPECT_EQ(rings, shapes ? 2 : 0);
    EXPECT_EQ(squares, shapes ? 2 : 0);
    EXPECT_EQ(diamonds, shapes ? 1 : 0);
  }
}

// The default set draws exactly what it always drew, also with a repair
// item's marks and the finds' crosses; the colour-blind set changes only
// the colours.
TEST(MarkSet, FindCrossesFollowTheSet) {
  for (const MarkSet set : {MarkSet::Default, MarkSet::ColourBlindSafe}) {
    RecordedScene sc;
    KerrowState& s = sc.S();
    s.Marks = OptionsOfSet(set);
    AddPart(s, "U1", "(T)", {{10, 10, 1}, {20, 10, 2}});
    s.View.MapLive_i = 3;
    s.MapKindLetter = 'c';
    s.Search.PartSearchText = "U1";
    s.Search.PinSearchMode = true;
    s.Search.PinSearchNumber = 2;
    sc.Draw();
    EXPECT_FALSE(sc.Lines(MarkColorsOf(set).FoundPin).empty());
    // Fuchsia in both sets: paper colours leave no Okabe-Ito colour for it.
    EXPECT_FALSE(sc.Lines(colors::Fuchsia).empty());
    EXPECT_TRUE(sc.Canvas.Of('P').empty());  // a pin find draws no entry shape
  }
}

// The safe set's found-part frame (pale orange) met the bottom side's
// unmarked part frames within 5 (CIEDE2000) for a deuteranope, and its
// found pin's fuchsia the top pins' blue within 14 for a protanope: with
// shapes on, a found part gets a second frame and a found pin two rings;
// the default set, and the safe set with shapes off, draw as before.
TEST(MarkSet, SafeSetWithShapesOutlinesFoundPartsAndPins) {
  const struct {
    MarkSet Set;
    bool Shapes;
    bool Outlined;
  } cases[] = {{MarkSet::ColourBlindSafe, true, true},
               {MarkSet::ColourBlindSafe, false, false},
               {MarkSet::Default, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.Set)) + (c.Shapes ? " shapes" : ""));
    RecordedScene sc;
    KerrowState& s = sc.S();
    s.Marks = {c.Set, c.Shapes};
    AddPart(s, "U1", "(T)", {{10, 10, 1}, {20, 10, 2}});
    s.View.MapLive_i = 3;
    s.MapKindLetter = 'c';
    s.Search.PartSearchText = "U1";
    s.Search.PinSearchMode = true;
    s.Search.PinSearchNumber = 2;
    sc.Draw();
    // The frame itself is two pixels wide; the second line is one.
    int secondLines = 0;
    for (const auto& l : sc.Lines(s.Colors.SearchDeviceBodyColor))
      if (l.Pen.Width == 1) ++secondLines;
    int rings = 0;
    for (const auto& e : sc.Canvas.Of('E'))
      if (e.Brush.Style == canvas::BrushStyle::Clear && e.Pen.Color == MarkColorsOf(c.Set).FoundPin)
        ++rings;
    EXPECT_EQ(secondLines, c.Outlined ? 4 : 0);
    EXPECT_EQ(rings, c.Outlined ? 2 : 0);
  }
}

}  // namespace
}  // namespace kerrow
