// The board picture: which items are drawn where (recorded calls), and key
// pixels of the real canvas.
#include "brd_paint.h"

#include <gtest/gtest.h>

#include "brd_core_fixture.h"
#include "brd_writer.h"
#include "canvas/qimage_canvas.h"

using namespace kerrowr4;
namespace colors = platform::colors;
using r4test::CoreTest;

namespace {

// A board of pins (and nails, parts) at given positions, S = 1, offsets 0:
// board units are pixels on the bottom view.
struct Scene {
  BrdBoard board;
  BrdViewState view;
  Scene() {
    board.FileWidth = board.BoardWidth = 800;
    board.FileHeight = board.BoardHeight = 600;
    view.Loaded = true;
    view.Scale = 1.0f;
    view.ViewSide = kSideBottom;
  }
  void AddPin(std::int32_t x, std::int32_t y, std::int32_t side = kSideBottom) {
    board.Pins.push_back({x, y, 0, side, 0, false});
  }
};

std::vector<canvas::Point> EllipseCentres(const r4test::RecordingCanvas& canvas) {
  std::vector<canvas::Point> out;
  for (const r4test::CanvasCall& c : canvas.Only("Ellipse"))
    out.push_back({(c.X1 + c.X2) / 2, (c.Y1 + c.Y2) / 2});
  return out;
}

}  // namespace

TEST(BrdPaint, NothingWithoutABoard) {
  Scene scene;
  scene.view.Loaded = false;
  r4test::RecordingCanvas canvas(800, 600);
  PaintBoard(scene.board, scene.view, canvas);
  EXPECT_TRUE(canvas.Calls.empty());
}

TEST(BrdPaint, PinsOnTheEdgeAreNotDrawn) {
  Scene scene;
  const struct {
    std::int32_t x, y;
    bool drawn;
  } pins[] = {{0, 300, false}, {800, 300, false}, {400, 0, false},  {400, 600, false},
              {1, 1, true},    {799, 599, true},  {-5, 300, false}, {400, 300, true}};
  for (const auto& p : pins) scene.AddPin(p.x, p.y);
  r4test::RecordingCanvas canvas(800, 600);
  PaintBoard(scene.board, scene.view, canvas);
  const auto centres = EllipseCentres(canvas);
  std::size_t next = 0;
  for (const auto& p : pins) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    if (!p.drawn) continue;
    ASSERT_LT(next, centres.size());
    EXPECT_EQ(centres[next].X, p.x);
    EXPECT_EQ(centres[next].Y, p.y);
    ++next;
  }
  EXPECT_EQ(next, centres.size());
}

TEST(BrdPaint, PartsHaveADoubledWindow) {
  Scene scene;
  const struct {
    const char* name;
    std::int32_t x1, y1, x2, y2;
    bool drawn;
  } parts[] = {
      {"partly left of the window", -100, 100, 50, 200, true},
      {"beyond the right edge, inside twice the width", 900, 100, 1000, 200, true},
      {"corners given in reverse order", 50, 200, -100, 100, true},
      {"both corners outside twice the window", -100, -100, 1700, 1300, false},
      {"far right", 1600, 100, 1700, 200, false},
      {"corner on the doubled edge", 1600, 100, 1600, 200, false},
  };
  for (const auto& p : parts)
    scene.board.Parts.push_back({p.name, p.x1, p.y1, p.x2, p.y2, 0, 2, false});
  r4test::RecordingCanvas canvas(800, 600);
  PaintBoard(scene.board, scene.view, canvas);
  // Each drawn frame is four fills in the frame colour after the black background.
  const auto fills = canvas.Only("FillRect");
  ASSERT_EQ(fills.size(), 1u + 4u * 3u);
  EXPECT_EQ(fills[1].X1, -100 - 20);  // margin trunc(20 S)
  EXPECT_EQ(fills[1].Y1, 100 - 20);
  EXPECT_EQ(fills[1].X2, 50 + 20);
  EXPECT_EQ(fills[1].Y2, 100 - 20 + 1);
  EXPECT_EQ(fills[1].Brush.Color, colors::Teal);
  EXPECT_EQ(fills[5].X1, 900 - 20);
  EXPECT_EQ(fills[9].X1, -120);
}

TEST(BrdPaint, SmallScaleSizes) {
  Scene scene;
  scene.view.Scale = 0.02f;
  scene.AddPin(10000, 10000);
  scene.board.Nails.push_back({5, 0, 0, 20000, 20000, kSideBottom, false});
  scene.board.Parts.push_back({"U1", 5000, 5000, 6000, 6000, 0, kSideBottom, false});
  r4test::RecordingCanvas canvas(800, 600);
  PaintBoard(scene.board, scene.view, canvas);
  const auto ellipses = canvas.Only("Ellipse");
  ASSERT_EQ(ellipses.size(), 2u);
  // 0.02 in single precision lies below 0.02: 10000 units give 199.99… -> 199.
  EXPECT_EQ(ellipses[0].X1, 198);  // pin radius 1
  EXPECT_EQ(ellipses[0].X2, 200);
  EXPECT_EQ(ellipses[1].X1, 399);  // nail radius 0
  EXPECT_EQ(ellipses[1].X2, 399);
  EXPECT_EQ(scene.view.NailRadius, 0);
  const auto fills = canvas.Only("FillRect");
  ASSERT_EQ(fills.size(), 5u);
  EXPECT_EQ(fills[1].X1, 99 - 2);  // margin at least 2
}

TEST(BrdPaint, LabelsAndColours) {
  Scene scene;
  scene.view.FontSize = 15;
  scene.board.NetNames = {"", "A"};
  scene.board.Parts.push_back({"U1", 100, 100, 200, 150, 0, kSideBottom, true});
  scene.board.Parts.push_back({"R2", 300, 100, 400, 150, 2, kSideBottom, false});
  scene.board.Pins.push_back({110, 120, 1, kSideBottom, 2, true});   // U1.1, red
  scene.board.Pins.push_back({120, 120, 1, kSideBottom, 0, false});  // U1.2
  scene.board.Pins.push_back({310, 120, 1, kSideBottom, 7, true});   // R2.1, any other mark: white
  scene.board.Nails.push_back({12, 1, 3, 500, 300, kSideBottom, true});  // aqua
  scene.board.Nails.push_back({13, 1, 0, 600, 300, kSideBottom, false});
  IndexPinOwners(scene.board);
  r4test::RecordingCanvas canvas(800, 600);
  PaintBoard(scene.board, scene.view, canvas);
  const int h = canvas::Font{15}.Height();
  ASSERT_EQ(h, -20);
  const auto texts = canvas.Only("TextOut");
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0].Text, "U1");  // selected part: name in yellow at (X1 - m, Y1 + 2h)
  EXPECT_EQ(texts[0].X1, 100 - 20);
  EXPECT_EQ(texts[0].Y1, 100 + 2 * h);
  EXPECT_EQ(texts[0].Font.Color, colors::Yellow);
  EXPECT_EQ(texts[0].Brush.Color, colors::Black);
  EXPECT_EQ(texts[1].Text, "1");  // pin number at (px, py + h)
  EXPECT_EQ(texts[1].X1, 110);
  EXPECT_EQ(texts[1].Y1, 120 + h);
  EXPECT_EQ(texts[1].Font.Color, colors::Red);
  EXPECT_EQ(texts[2].Text, "1");
  EXPECT_EQ(texts[2].Font.Color, colors::White);
  EXPECT_EQ(texts[3].Text, "$12");  // nail number at (px, py + 2h)
  EXPECT_EQ(texts[3].Y1, 300 + 2 * h);
  EXPECT_EQ(texts[3].Font.Color, colors::Aqua);

  // Selected part frame white, the other teal.
  const auto fills = canvas.Only("FillRect");
  EXPECT_EQ(fills[1].Brush.Color, colors::White);
  EXPECT_EQ(fills[5].Brush.Color, colors::Teal);
  const auto ellipses = canvas.Only("Ellipse");
  ASSERT_EQ(ellipses.size(), 5u);
  EXPECT_EQ(ellipses[0].Pen.Color, colors::Red);
  EXPECT_EQ(ellipses[0].Brush.Color, colors::Red);
  EXPECT_EQ(ellipses[1].Pen.Color, colors::Green);  // bottom view pin outline
  EXPECT_EQ(ellipses[1].Brush.Color, colors::Black);
  EXPECT_EQ(ellipses[3].Pen.Color, colors::Aqua);
  EXPECT_EQ(ellipses[4].Pen.Color, colors::Fuchsia);
  EXPECT_EQ(ellipses[4].Brush.Color, colors::Black);

  // All labels on: every part name and nail number, nail numbers in lime.
  for (BrdPart& p : scene.board.Parts) p.Selected = false;
  for (BrdNail& n : scene.board.Nails) n.Selected = false;
  for (BrdPin& p : scene.board.Pins) p.Selected = false;
  scene.view.ShowAllPartNames = scene.view.ShowAllNailNumbers = true;
  canvas.Calls.clear();
  PaintBoard(scene.board, scene.view, canvas);
  const auto all = canvas.Only("TextOut");
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[1].Text, "R2");
  EXPECT_EQ(all[3].Text, "$13");
  EXPECT_EQ(all[3].Font.Color, colors::Lime);
  EXPECT_EQ(canvas.Only("FillRect")[1].Brush.Color, colors::Teal);
}

TEST(BrdPaint, SelectedPinOfNoPartHasNoLabel) {
  Scene scene;
  scene.board.Pins.push_back({100, 100, 0, kSideBottom, 1, true});
  r4test::RecordingCanvas canvas(800, 600);
  PaintBoard(scene.board, scene.view, canvas);
  EXPECT_TRUE(canvas.Only("TextOut").empty());
  EXPECT_EQ(canvas.Only("Ellipse").size(), 1u);
}

TEST(BrdPaint, OutlineIsOneOpenPolylineOfAllPoints) {
  Scene scene;
  for (int i = 0; i < 1200; ++i) scene.board.Outline.push_back({i % 700, i / 2});
  r4test::RecordingCanvas canvas(800, 600);
  PaintBoard(scene.board, scene.view, canvas);
  const auto lines = canvas.Only("Polyline");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].X1, 1200);
  EXPECT_EQ(lines[0].Pen.Color, colors::Red);
  EXPECT_EQ(lines[0].Pen.Width, 1);
}

TEST(BrdPaint, QuarterTurnedTopView) {
  // Step 1 on the top view: parts, single-side pins and nails half-turned,
  // the outline and through-hole pins mirrored.
  Scene scene;
  scene.view.ViewSide = kSideTop;
  scene.view.RotateStep = 1;
  scene.view.Angle = kQuarterTurnAngles[1];
  scene.board.BoardWidth = 599;
  scene.board.BoardHeight = -800;
  scene.view.YOffset = -800;
  scene.AddPin(100, 200, kSideTop);
  scene.AddPin(100, 200, kSideBoth);
  r4test::RecordingCanvas canvas(800, 600);
  PaintBoard(scene.board, scene.view, canvas);
  const auto centres = EllipseCentres(canvas);
  const BrdTrig trig = TrigFor(scene.view.Angle);
  const canvas::Point half =
      TransformPoint(BrdTransform::HalfTurn, 100, 200, trig, scene.board, scene.view);
  const canvas::Point mirrored =
      TransformPoint(BrdTransform::Mirrored, 100, 200, trig, scene.board, scene.view);
  EXPECT_EQ(half.X, 399);  // trunc((599 - 200) + tiny)
  EXPECT_EQ(half.Y, 100);  // trunc(100 + tiny - 800 + 800)
  ASSERT_EQ(centres.size(), 2u);
  EXPECT_EQ(centres[0].X, half.X);
  EXPECT_EQ(centres[0].Y, half.Y);
  EXPECT_EQ(centres[1].X, mirrored.X);
  EXPECT_EQ(centres[1].Y, mirrored.Y);
}

// Key pixels on the real canvas: the small board at S = 0.5 (offsets -150,
// -100) on the top view.
class PaintPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    core.SetConFileWriting(false);
    core.SetCanvas(&canvas);
    core.Open(dir.Write("board.brd", r4test::SmallBoard()));
    ASSERT_TRUE(core.Loaded());
    std::string size = "50";
    ASSERT_TRUE(core.SetDefaultSize(size).Ok());
  }
  QRgb At(int x, int y) { return canvas.Image().pixel(x, y); }
  static QRgb Q(platform::WinColor c) { return canvas::ToQRgb(c); }
  // True when some pixel within one of (x, y) has the colour (ring pixels).
  bool Near(int x, int y, platform::WinColor c) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (At(x + dx, y + dy) == Q(c)) return true;
    return false;
  }

  r4test::TempDir dir;
  canvas::QImageCanvas canvas{800, 600};
  ViewerCore core;
};

TEST_F(PaintPixels, OutlineFramesPinsAndNails) {
  EXPECT_EQ(At(5, 5), Q(colors::Black));
  EXPECT_EQ(At(400, 500), Q(colors::Red));  // (x, 0) mirrored to the bottom
  EXPECT_EQ(At(650, 300), Q(colors::Red));
  EXPECT_EQ(At(400, 100), Q(colors::Red));
  EXPECT_EQ(At(150, 300), Q(colors::Black));  // the polyline is not closed
  // U1's frame (180, 130)-(320, 170): one pixel of teal, black inside.
  EXPECT_EQ(At(250, 130), Q(colors::Teal));
  EXPECT_EQ(At(180, 140), Q(colors::Teal));
  EXPECT_EQ(At(319, 140), Q(colors::Teal));
  EXPECT_EQ(At(230, 169), Q(colors::Teal));
  EXPECT_EQ(At(230, 131), Q(colors::Black));
  EXPECT_EQ(At(320, 140), Q(colors::Black));
  // Pin U1.2 at (250, 150), radius 5: blue ring, black centre.
  EXPECT_TRUE(Near(250, 145, colors::Blue));
  EXPECT_EQ(At(250, 150), Q(colors::Black));
  // Nail $7 at (300, 150), radius 10: fuchsia ring over the pin.
  EXPECT_TRUE(Near(300, 140, colors::Fuchsia));
  EXPECT_EQ(At(300, 150), Q(colors::Black));
  // The through-hole pin J3.1 mirrored to (550, 150).
  EXPECT_TRUE(Near(550, 145, colors::Blue));
  // R2 lies on the bottom: nothing at (450, 350).
  EXPECT_EQ(At(450, 345), Q(colors::Black));
  core.SwitchSide();
  // Bottom view: R2.2 at (450, 350) with a green ring; no nail over it.
  EXPECT_TRUE(Near(450, 345, colors::Green));
  EXPECT_EQ(At(450, 350), Q(colors::Black));
  EXPECT_EQ(At(400, 100), Q(colors::Red));  // the outline is not mirrored
}

TEST_F(PaintPixels, MarkedItemsAndTheBottomView) {
  SearchEntries entries{"7", "1", "2"};
  ASSERT_TRUE(core.RunSearch(kSearchOpen, entries).Ok());
  ASSERT_EQ(core.View().Scale, 0.5f);
  EXPECT_EQ(At(300, 150), Q(colors::White));  // nail $7, entry 1: filled white
  EXPECT_TRUE(Near(300, 140, colors::White));
  EXPECT_EQ(At(200, 150), Q(colors::Red));   // nail $1, entry 2
  EXPECT_EQ(At(550, 150), Q(colors::Aqua));  // J3.1 on VCC, entry 3
  // U1 selected: white frame (where no pin label covers it).
  EXPECT_EQ(At(185, 130), Q(colors::White));

  core.SwitchSide();
  EXPECT_EQ(core.StatusPanel(0), "BOTTOM");
  // Bottom view: no mirror. Outline (0, 0) at (150, 100); R2.1 at (400, 350)
  // with a green ring; J3.1 at (550, 450).
  EXPECT_EQ(At(400, 100), Q(colors::Red));
  EXPECT_EQ(At(400, 350), Q(colors::Aqua));   // nail $2 (entry 3) over R2.1
  EXPECT_EQ(At(450, 350), Q(colors::White));  // R2.2 on SIG (entry 1)
  EXPECT_EQ(At(550, 450), Q(colors::Aqua));
}

TEST_F(PaintPixels, FastAndPlainCanvasPathsAgree) {
  SearchEntries entries{"GND", "SIG", ""};
  ASSERT_TRUE(core.RunSearch(kSearchNetName, entries).Ok());
  core.ToggleAllNailNumbers();
  const QImage fast = canvas.Image().copy();
  canvas.SetFastPaths(false);
  core.PaintBoard();
  EXPECT_TRUE(canvas.Image() == fast);
}
