// The colour-blind safe set and shapes on marks of KerrowR4: the marks'
// colours, each entry's shape around its marked pins and nails, and the
// option kept in the settings.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "brd_mark_palette.h"
#include "brd_paint.h"
#include "brd_test_util.h"

using namespace kerrowr4;
namespace colors = platform::colors;

namespace {

struct MarkedScene {
  BrdBoard board;
  BrdViewState view;
  MarkedScene() {
    board.FileWidth = board.BoardWidth = 800;
    board.FileHeight = board.BoardHeight = 600;
    board.NetNames = {"", "A"};
    view.Loaded = true;
    view.Scale = 1.0f;
    view.ViewSide = kSideBottom;
    board.Parts.push_back({"U1", 100, 100, 200, 150, 0, kSideBottom, true});
    board.Pins.push_back({110, 120, 1, kSideBottom, 1, true});       // entry 1
    board.Pins.push_back({120, 120, 1, kSideBottom, 0, false});      // unmarked
    board.Nails.push_back({12, 1, 2, 500, 300, kSideBottom, true});  // entry 2
    board.Nails.push_back({13, 1, 3, 600, 300, kSideBottom, true});  // entry 3
    IndexPinOwners(board);
  }
};

}  // namespace

TEST(BrdMarkSet, ShapesAroundMarkedItemsInTheirColours) {
  for (const bool shapes : {false, true}) {
    SCOPED_TRACE(shapes ? "shapes on" : "shapes off");
    MarkedScene scene;
    scene.view.MarkSet = colour::MarkSet::ColourBlindSafe;
    scene.view.ShapesOnMarks = shapes;
    r4test::RecordingCanvas canvas(800, 600);
    PaintBoard(scene.board, scene.view, canvas);
    // The selected part's frame in the set's colour, not white.
    EXPECT_EQ(canvas.Only("FillRect")[1].Brush.Color,
              SelectedPartColor(colour::MarkSet::ColourBlindSafe));
    int rings = 0;
    for (const auto& e : canvas.Only("Ellipse"))
      if (e.Brush.Style == canvas::BrushStyle::Clear) {
        ++rings;
        EXPECT_EQ(e.Pen.Color, MarkColor(1, colour::MarkSet::ColourBlindSafe));
        EXPECT_EQ((e.X1 + e.X2 - 1) / 2, 110);
        EXPECT_EQ(e.X2 - e.X1, 2 * (10 + 3) + 1);  // pin radius 10, 3 pixels clear
      }
    int squares = 0, diamonds = 0;
    for (const auto& p : canvas.Only("Polyline")) {
      if (p.Pen.Color == MarkColor(2, colour::MarkSet::ColourBlindSafe)) {
        ++squares;
        ASSERT_EQ(p.Points.size(), 5u);
        EXPECT_EQ(p.Points[0].X, 500 - 23);  // nail radius 20, 3 clear
        EXPECT_EQ(p.Points[0].Y, 300 - 23);
      }
      if (p.Pen.Color == MarkColor(3, colour::MarkSet::ColourBlindSafe)) {
        ++diamonds;
        ASSERT_EQ(p.Points.size(), 5u);
        EXPECT_EQ(p.Points[0].X, 600);
        EXPECT_LT(p.Points[0].Y, 300 - 23);
      }
    }
    EXPECT_EQ(rings, shapes ? 1 : 0);
    EXPECT_EQ(squares, shapes ? 1 : 0);
    EXPECT_EQ(diamonds, shapes ? 1 : 0);
  }
}

// At fitted size the rings and diamonds of the safe set covered the pin
// and nail numbers: with shapes on, a marked item's number starts clear of
// its shape; the default set's numbers stay where they always were.
TEST(BrdMarkSet, NumbersStandClearOfTheShapes) {
  const struct {
    colour::MarkSet Set;
    bool Shapes;
    bool Clear;
  } cases[] = {{colour::MarkSet::ColourBlindSafe, true, true},
               {colour::MarkSet::ColourBlindSafe, false, false},
               {colour::MarkSet::Default, true, false},
               {colour::MarkSet::Default, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.Set)) + (c.Shapes ? " shapes" : ""));
    MarkedScene scene;
    scene.view.MarkSet = c.Set;
    scene.view.ShapesOnMarks = c.Shapes;
    r4test::RecordingCanvas canvas(800, 600);
    PaintBoard(scene.board, scene.view, canvas);
    // Pin U1.1 at x 110 (radius 10, a ring of 13), nails $12 at 500 (a
    // square of 23) and $13 at 600 (a diamond of 23 + 11).
    const struct {
      const char* Text;
      int X, Extent;
    } labels[] = {{"1", 110, 13}, {"$12", 500, 23}, {"$13", 600, 34}};
    for (const auto& l : labels) {
      SCOPED_TRACE(l.Text);
      int seen = 0;
      for (const auto& t : canvas.Only("TextOut")) {
        if (t.Text != l.Text) continue;
        ++seen;
        if (c.Clear)
          EXPECT_GT(t.X1, l.X + l.Extent);
        else
          EXPECT_EQ(t.X1, l.X);
      }
      EXPECT_EQ(seen, 1);
    }
  }
}

TEST(BrdMarkSet, DefaultSetPaintsAsAlways) {
  MarkedScene plain, chosen;
  chosen.view.MarkSet = colour::MarkSet::Default;
  chosen.view.ShapesOnMarks = false;
  r4test::RecordingCanvas a(800, 600), b(800, 600);
  PaintBoard(plain.board, plain.view, a);
  PaintBoard(chosen.board, chosen.view, b);
  ASSERT_EQ(a.Calls.size(), b.Calls.size());
  EXPECT_EQ(a.Only("FillRect")[1].Brush.Color, colors::White);
  EXPECT_EQ(a.Only("Ellipse")[0].Brush.Color, colors::White);
}

TEST(BrdMarkSet, OptionsKeptUnderTheirOwnKey) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = (dir.path() + "/Kerrow.ini").toStdString();
  std::ofstream(path) << "[Software\\Kerrow\\Config]\nMark Color Set=1\n";
  auto store = platform::OpenIniSettings(path);
  auto load = [&store] { return colour::LoadMarkOptions(*store, kBrdSettingsKey); };
  EXPECT_EQ(load().Set, colour::MarkSet::Default);  // Kerrow's is not ours
  ASSERT_EQ(colour::SaveMarkOptions(colour::OptionsOfSet(colour::MarkSet::ColourBlindSafe), *store,
                                    kBrdSettingsKey),
            "");
  const colour::MarkOptions o = load();
  EXPECT_EQ(o.Set, colour::MarkSet::ColourBlindSafe);
  EXPECT_TRUE(o.Shapes);
  std::ofstream(path) << "[Software\\KerrowR4\\Config]\nMark Color Set=9\nShapes on Marks=1\n";
  const colour::MarkOptions odd = load();
  EXPECT_EQ(odd.Set, colour::MarkSet::Default);
  EXPECT_TRUE(odd.Shapes);
}
