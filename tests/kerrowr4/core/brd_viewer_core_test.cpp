// Opening and closing boards, the .con file, and the commands the window
// binds to keys, menus and the pointer.
#include <gtest/gtest.h>

#include <functional>

#include "brd_core_fixture.h"
#include "platform/safe_save.h"

using namespace kerrowr4;
using r4test::CoreTest;
using Lines = std::vector<std::string>;

TEST_F(CoreTest, OpenAcceptedBoard) {
  const std::string path = OpenBoard(r4test::SmallBoard(), "");
  EXPECT_TRUE(core.Loaded());
  EXPECT_EQ(Memo(), (Lines{"Load file " + path + " .........", "OK."}));
  EXPECT_EQ(core.Caption(), "QUARMAX KW7300            " + path);
  EXPECT_EQ(std::string(kBoardCaptionPrefix).size(), 26u);
  EXPECT_EQ(core.StatusPanel(0), "TOP");
  EXPECT_EQ(core.StatusPanel(1), " ");
  EXPECT_EQ(core.StatusPanel(3), " ");
  EXPECT_EQ(core.View().SearchKind, kSearchOpen);
  EXPECT_EQ(core.DefaultSizeText(), "2");
  EXPECT_EQ(core.View().ZoomLevel, 2);
  ASSERT_FALSE(pointer.Moves.empty());
  EXPECT_EQ(pointer.Moves.back().X, 400);
  EXPECT_EQ(pointer.Moves.back().Y, 300);
  EXPECT_GT(core.CanvasRevision(), 0u);
}

TEST_F(CoreTest, BoardCutOffInsideASectionSaysSoAndShowsWhatWasRead) {
  // A file cut off inside a section opened with "OK." and silently showed
  // part of the board. Now a memo line names the section and what it
  // promised against what it held; what was read is shown, nothing refused.
  const std::string good = r4test::SmallBoard();
  const struct {
    const char* name;
    std::string text;
    std::size_t pins, parts, nails;
    Lines warnings;
  } cases[] = {
      {"inside the nails", good.substr(0, good.size() - std::string("7 300 100 3 1\n").size()),
       6, 3, 2, {"File ends early in section NAILS: 3 records promised, 2 held."}},
      {"inside a nail record", good.substr(0, good.size() - 5), 6, 3, 2,
       {"File ends early in section NAILS: 3 records promised, 2 held."}},
      {"inside the pins", good.substr(0, good.find("500 500 1 2")), 3, 0, 0,
       {"File ends early in section PINS: 6 records promised, 3 held."}},
      {"inside the nets", good.substr(0, good.find("3 SIG")), 0, 0, 0,
       {"File ends early in section NETS: 3 records promised, 2 held."}},
      {"whole file", good, 6, 3, 3, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    core.Close();
    const std::string path = OpenBoard(c.text);
    ASSERT_TRUE(core.Loaded());
    EXPECT_EQ(core.Board().Pins.size(), c.pins);
    EXPECT_EQ(core.Board().Parts.size(), c.parts);
    EXPECT_EQ(core.Board().Nails.size(), c.nails);
    Lines expected{"Load file " + path + " .........", "OK."};
    expected.insert(expected.end(), c.warnings.begin(), c.warnings.end());
    EXPECT_EQ(Memo(), expected);
  }
}

TEST_F(CoreTest, ConFileIsCreatedHolding2) {
  const std::string path = OpenBoard(r4test::SmallBoard(), "");
  EXPECT_EQ(r4test::ReadFile(dir.Path("board.con")), "2");
  EXPECT_EQ(core.View().DefaultSize, 2);
  EXPECT_EQ(core.View().Scale, 0.02f);
  EXPECT_EQ(core.View().FontSize, 7);
  EXPECT_EQ(core.View().NailRadius, 0);
}

TEST_F(CoreTest, ConValuesAtOpening) {
  const struct {
    const char* stored;
    std::int32_t used;
  } cases[] = {{"2", 2}, {"7", 7}, {"10", 10}, {"50", 10},
               {"1", 2}, {"0", 2}, {"-4", 2},  {"abc", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    core.Close();
    OpenBoard(r4test::SmallBoard(), c.stored);
    EXPECT_EQ(core.View().DefaultSize, c.used);
    EXPECT_EQ(core.DefaultSizeText(), std::to_string(c.used));
    EXPECT_EQ(core.View().Scale, static_cast<float>(c.used * 0.01));
    // The file keeps its value.
    EXPECT_EQ(r4test::ReadFile(dir.Path("board.con")), c.stored);
  }
}

TEST_F(CoreTest, ConFileOfAPathWithoutBrdEnding) {
  const std::string path = dir.Write("board.txt", r4test::SmallBoard());
  core.Open(path);
  EXPECT_TRUE(core.Loaded());
  EXPECT_EQ(r4test::ReadFile(path + ".con"), "2");
}

TEST_F(CoreTest, ConFileWritingCanBeTurnedOff) {
  core.SetConFileWriting(false);
  OpenBoard(r4test::SmallBoard(), "");
  EXPECT_EQ(r4test::ReadFile(dir.Path("board.con")), "<missing>");
  EXPECT_EQ(core.View().DefaultSize, 2);
  std::string text = "50";
  EXPECT_TRUE(core.SetDefaultSize(text).Ok());
  EXPECT_EQ(core.View().Scale, 0.5f);
  EXPECT_EQ(r4test::ReadFile(dir.Path("board.con")), "<missing>");
}

TEST_F(CoreTest, UnwritableConFileGives2AndIsReported) {
  platform::SetSaveFaultHook([](platform::SaveStage) { return true; });
  OpenBoard(r4test::SmallBoard(), "");
  platform::SetSaveFaultHook(nullptr);
  EXPECT_TRUE(core.Loaded());
  EXPECT_EQ(core.View().DefaultSize, 2);
  ASSERT_EQ(Memo().size(), 3u);
  EXPECT_NE(Memo()[1].find("board.con"), std::string::npos);
  EXPECT_EQ(Memo()[2], "OK.");
}

TEST_F(CoreTest, RejectedFile) {
  const std::string path = OpenBoard("123\nBRDOUT: 1 10 10\n1 1\n");
  EXPECT_FALSE(core.Loaded());
  EXPECT_EQ(Memo(), (Lines{"Load file " + path + " .........",
                           "Specified file " + path + " is not a Kerrow Brd File."}));
  EXPECT_EQ(core.Caption(), kBoardCaptionPrefix + path);
  EXPECT_EQ(core.StatusPanel(0), " ");
  EXPECT_EQ(r4test::ReadFile(dir.Path("board.con")), "10");
  // Commands need a board.
  EXPECT_EQ(core.KeyDown(vk::Enter), kSearchNone);
}

TEST_F(CoreTest, MissingFileAndCancelledDialog) {
  core.Open(dir.Path("nothing.brd"));
  EXPECT_EQ(Memo(), (Lines{"Can not open board file !!"}));
  EXPECT_EQ(core.Caption(), "QUARMAX KW7300");
  core.OpenCancelled();
  EXPECT_EQ(Memo(), (Lines{"Can not open board file !!", "Can not open board file !!"}));
  EXPECT_FALSE(core.Loaded());
}

TEST_F(CoreTest, Close) {
  OpenBoard(r4test::SmallBoard());
  core.EnterPanMode();
  core.Close();
  EXPECT_FALSE(core.Loaded());
  EXPECT_TRUE(Memo().empty());
  EXPECT_EQ(core.Caption(), "QUARMAX KW7300");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(core.StatusPanel(i), " ");
  ASSERT_FALSE(canvas.Calls.empty());
  EXPECT_EQ(canvas.Calls.back().Op, "FillRect");
  EXPECT_EQ(canvas.Calls.back().Brush.Color, platform::colors::Black);
}

TEST_F(CoreTest, NewBoardNeverInheritsTheOldOne) {
  OpenBoard(r4test::SmallBoard());
  SearchEntries entries{"GND", "", ""};
  ASSERT_TRUE(core.RunSearch(kSearchNetName, entries).Ok());
  core.QuarterTurn();
  core.Close();
  // Same tables but no nets section: the nets table is empty, not the old one.
  const std::string second = r4test::WithCheck(
      1000, 800, 4, 0, 0,
      "BRDOUT: 4 1000 800\n0 0\n1000 0\n1000 800\n0 800\nPINS: 6\n100 100 1 1\n200 100 2 1\n"
      "300 100 3 1\n500 500 1 2\n600 500 3 2\n800 700 2 0\n");
  OpenBoard(second, "10", "second.brd");
  ASSERT_TRUE(core.Loaded());
  EXPECT_EQ(core.Board().NetCount(), 0);
  EXPECT_EQ(core.Board().PartCount(), 0);
  EXPECT_EQ(core.Board().NailCount(), 0);
  for (const BrdPin& p : core.Board().Pins) EXPECT_TRUE(!p.Selected && p.Mark == 0);
  EXPECT_EQ(core.View().RotateStep, 0);
  EXPECT_EQ(core.Board().BoardWidth, 1000);
  // A file without an outline section is checked with zeros, not with the
  // earlier board's outline.
  core.Close();
  OpenBoard(std::to_string(ComputeCheck(1000, 800, 4, 0, 0)) + "\nNETS: 0\n", "", "third.brd");
  EXPECT_FALSE(core.Loaded());
  core.Close();
  OpenBoard("0\nNETS: 1\n1 A\n", "", "fourth.brd");
  EXPECT_TRUE(core.Loaded());
}

TEST_F(CoreTest, SetDefaultSize) {
  OpenBoard(r4test::SmallBoard(), "");
  const struct {
    const char* text;
    const char* edit;
    std::int32_t size;
  } cases[] = {{"50", "50", 50}, {"100", "100", 100}, {"101", "2", 2},
               {"1", "2", 2},    {"-7", "2", 2},      {" 30 ", " 30 ", 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    pointer.Moves.clear();
    ASSERT_TRUE(core.SetDefaultSize(text).Ok());
    EXPECT_EQ(text, c.edit);
    EXPECT_EQ(core.DefaultSizeText(), c.edit);
    EXPECT_EQ(core.View().DefaultSize, c.size);
    EXPECT_EQ(core.View().ZoomLevel, c.size);
    EXPECT_EQ(core.View().Scale, static_cast<float>(c.size * 0.01));
    EXPECT_EQ(r4test::ReadFile(dir.Path("board.con")), std::to_string(c.size));
    EXPECT_EQ(pointer.Moves.size(), 1u);
  }
  // Not a number: the platform's error, nothing written or changed.
  std::string bad = "abc";
  EXPECT_EQ(core.SetDefaultSize(bad).Error, "'abc' is not a valid integer value");
  EXPECT_EQ(core.View().DefaultSize, 30);
  EXPECT_EQ(r4test::ReadFile(dir.Path("board.con")), "30");
}

TEST_F(CoreTest, DefaultSize50IsUsedAs10AtTheNextLoad) {
  const std::string path = OpenBoard(r4test::SmallBoard(), "");
  std::string text = "50";
  ASSERT_TRUE(core.SetDefaultSize(text).Ok());
  EXPECT_EQ(core.View().Scale, 0.5f);
  EXPECT_EQ(r4test::ReadFile(dir.Path("board.con")), "50");
  core.Close();
  core.Open(path);
  EXPECT_EQ(core.View().DefaultSize, 10);
  EXPECT_EQ(core.View().Scale, 0.1f);
}

TEST_F(CoreTest, ZoomLimits) {
  OpenBoard(r4test::SmallBoard());
  std::string text = "90";
  ASSERT_TRUE(core.SetDefaultSize(text).Ok());
  core.ZoomOut();  // at the opening level: nothing
  EXPECT_EQ(core.View().Scale, 0.9f);
  core.ZoomIn();
  EXPECT_FLOAT_EQ(core.View().Scale, 1.35f);
  EXPECT_EQ(core.View().ZoomLevel, 91);
  core.ZoomIn();  // S >= 1.0: nothing
  EXPECT_FLOAT_EQ(core.View().Scale, 1.35f);
  EXPECT_EQ(core.View().ZoomLevel, 91);
  core.ZoomOut();
  EXPECT_FLOAT_EQ(core.View().Scale, 0.9f);
  EXPECT_EQ(core.View().ZoomLevel, 90);
  core.ZoomOut();
  EXPECT_EQ(core.View().ZoomLevel, 90);
}

TEST_F(CoreTest, ZoomKeepsThePointedBoardPointAtTheCentre) {
  OpenBoard(r4test::SmallBoard(), "50");  // used as 10
  core.MouseMove(300, 200);
  const BrdViewState before = core.View();
  core.KeyDown(vk::Plus);
  EXPECT_EQ(core.View().ZoomCentre.X,
            static_cast<int>((300.0 + before.XOffset) / static_cast<double>(before.Scale)));
  EXPECT_EQ(core.View().MousePoint.X, 400);  // the pointer went to the centre
  EXPECT_EQ(core.View().ZoomLevel, 11);
  core.KeyDown(vk::NumpadMinus);
  EXPECT_EQ(core.View().ZoomLevel, 10);
  core.KeyDown(vk::NumpadPlus);
  core.MouseDown(MouseButton::Right, 1, 1);  // right press zooms out
  EXPECT_EQ(core.View().ZoomLevel, 10);
  core.DoubleClick();
  EXPECT_EQ(core.View().ZoomLevel, 11);
}

TEST_F(CoreTest, KeyMap) {
  OpenBoard(r4test::SmallBoard());
  EXPECT_EQ(core.KeyDown(vk::Enter), kSearchOpen);  // SearchKind is 1 after a load
  EXPECT_EQ(core.KeyDown(vk::C), kSearchComponentPin);
  EXPECT_EQ(core.KeyDown(vk::Enter), kSearchComponentPin);
  EXPECT_EQ(core.KeyDown(vk::D), kSearchDevice);
  EXPECT_EQ(core.KeyDown(vk::N), kSearchNetName);
  EXPECT_EQ(core.KeyDown(vk::S), kSearchShort);
  EXPECT_EQ(core.KeyDown(vk::O), kSearchOpen);
  EXPECT_EQ(core.KeyDown('Z'), kSearchNone);

  EXPECT_EQ(core.KeyDown(vk::Space), kSearchNone);
  EXPECT_EQ(core.View().ViewSide, 2);
  EXPECT_EQ(core.StatusPanel(0), "BOTTOM");
  core.KeyDown(vk::Space);
  EXPECT_EQ(core.StatusPanel(0), "TOP");

  core.KeyDown(vk::U);
  EXPECT_TRUE(core.View().ShowAllPartNames);
  core.KeyDown(vk::L);
  EXPECT_TRUE(core.View().ShowAllNailNumbers);
  core.KeyDown(vk::U);
  EXPECT_FALSE(core.View().ShowAllPartNames);

  core.KeyDown(vk::R);
  EXPECT_EQ(core.View().RotateStep, 1);
  EXPECT_EQ(core.Board().BoardWidth, 799);
  EXPECT_EQ(core.Board().BoardHeight, -1000);

  core.KeyDown(vk::W);
  EXPECT_TRUE(core.View().DragZoom);

  core.KeyDown(vk::Delete);
  EXPECT_EQ(Memo(), (Lines{"Clear all selected."}));
  core.KeyDown(vk::Left);
  EXPECT_TRUE(Memo().empty());  // key panning clears the memo
}

TEST_F(CoreTest, SideSwitchFromAnySideCode) {
  OpenBoard(r4test::SmallBoard());
  core.View().ViewSide = 0;
  core.SwitchSide();
  EXPECT_EQ(core.View().ViewSide, 1);
}

TEST_F(CoreTest, PanMode) {
  OpenBoard(r4test::SmallBoard());
  core.KeyDown(vk::A);
  EXPECT_TRUE(core.View().PanMode);
  EXPECT_EQ(core.StatusPanel(3), "Select view center");
  const std::int32_t xo = core.View().XOffset, yo = core.View().YOffset;
  core.MouseMove(500, 100);
  core.MouseDown(MouseButton::Left, 500, 100);
  core.Click();
  EXPECT_FALSE(core.View().PanMode);
  EXPECT_EQ(core.View().XOffset, xo + 100);
  EXPECT_EQ(core.View().YOffset, yo - 200);
  EXPECT_EQ(pointer.Moves.back().X, 400);

  // Right press and Esc cancel without zooming or panning.
  core.EnterPanMode();
  core.MouseDown(MouseButton::Right, 5, 5);
  EXPECT_FALSE(core.View().PanMode);
  EXPECT_EQ(core.View().ZoomLevel, core.View().DefaultSize);
  core.EnterPanMode();
  core.KeyDown(vk::Escape);
  EXPECT_FALSE(core.View().PanMode);
  EXPECT_EQ(core.View().XOffset, xo + 100);
}

TEST_F(CoreTest, EndingPanModeClearsSelectViewCenter) {
  // "Select view center" stayed in status panel 3 after pan mode ended.
  OpenBoard(r4test::SmallBoard());
  const struct {
    const char* name;
    std::function<void()> end;
  } ways[] = {
      {"Esc", [&] { core.KeyDown(vk::Escape); }},
      {"right press", [&] { core.MouseDown(MouseButton::Right, 5, 5); }},
      {"click", [&] {
         core.MouseDown(MouseButton::Left, 400, 300);
         core.Click();
       }},
      {"cancel (a menu)", [&] { core.CancelPanMode(); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    core.EnterPanMode();
    ASSERT_EQ(core.StatusPanel(3), "Select view center");
    way.end();
    EXPECT_FALSE(core.View().PanMode);
    EXPECT_EQ(core.StatusPanel(3), " ");
  }
}

TEST_F(CoreTest, FitShowsTheWholeBoardAtTheLargestWholeSize) {
  // 1000 x 800 units in 800 x 600 pixels: 798 / 1000 and 598 / 800 allow 79
  // and 74 hundredths; 74 fits both. Turned a quarter, 598 / 1000 allow 59.
  OpenBoard(r4test::SmallBoard(), "2");
  for (int turn = 0; turn < 4; ++turn) {
    SCOPED_TRACE(turn);
    core.KeyDown(vk::Z);
    EXPECT_EQ(core.View().Scale, static_cast<float>((turn % 2 ? 59 : 74) * 0.01));
    EXPECT_EQ(core.View().FontSize, FontSizeForScale(core.View().Scale));
    // Every outline point lies inside the paint box.
    const BrdTrig trig = TrigFor(core.View().Angle);
    for (const BrdOutlinePoint& p : core.Board().Outline) {
      const canvas::Point px =
          TransformPoint(OutlineTransform(core.View()), p.X, p.Y, trig, core.Board(), core.View());
      EXPECT_TRUE(px.X >= 0 && px.X < 800 && px.Y >= 0 && px.Y < 600) << px.X << "," << px.Y;
    }
    // Zooming out stops at the default size: 0.74 -> 0.49 -> ... -> 0.0289.
    int steps = 0;
    while (core.View().ZoomLevel > core.View().DefaultSize && steps < 100) {
      core.KeyDown(vk::Minus);
      ++steps;
    }
    EXPECT_EQ(steps, 8);
    EXPECT_GE(core.View().Scale, 0.02f);
    core.KeyDown(vk::R);
  }
  // Home keeps the default size.
  core.KeyDown(vk::Home);
  EXPECT_EQ(core.View().Scale, 0.02f);
}

TEST_F(CoreTest, AResizedPaintBoxKeepsTheBoardCentre) {
  OpenBoard(r4test::SmallBoard());
  const BrdViewState before = core.View();
  canvas.Resize(1000, 500);
  core.Repaint();
  EXPECT_EQ(core.View().XOffset, before.XOffset - 100);
  EXPECT_EQ(core.View().YOffset, before.YOffset + 50);
  EXPECT_EQ(core.View().Scale, before.Scale);
  // A paint event without a resize moves nothing.
  core.Repaint();
  EXPECT_EQ(core.View().XOffset, before.XOffset - 100);
}

TEST_F(CoreTest, SearchesRememberTheirLastEntries) {
  OpenBoard(r4test::SmallBoard());
  EXPECT_EQ(core.LastEntries(kSearchNetName), (SearchEntries{}));
  SearchEntries net{"gnd", "", "vcc"};
  core.RunSearch(kSearchNetName, net);
  SearchEntries open{"1", "", ""};
  core.RunSearch(kSearchOpen, open);
  EXPECT_EQ(core.LastEntries(kSearchNetName), (SearchEntries{"GND", "", "VCC"}));
  EXPECT_EQ(core.LastEntries(kSearchOpen), (SearchEntries{"1", "", ""}));
  EXPECT_EQ(core.LastEntries(kSearchShort), (SearchEntries{}));
  // Kept when an entry stops the command, and over another board.
  SearchEntries bad{"2", "x", ""};
  EXPECT_FALSE(core.RunSearch(kSearchOpen, bad).Ok());
  EXPECT_EQ(core.LastEntries(kSearchOpen), (SearchEntries{"2", "x", ""}));
  core.Close();
  OpenBoard(r4test::SmallBoard());
  EXPECT_EQ(core.LastEntries(kSearchNetName), (SearchEntries{"GND", "", "VCC"}));
}

class IdentifyTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    OpenBoard(r4test::SmallBoard());
    std::string size = "50";  // S = 0.5, XO = -150, YO = -100, nail radius 10
    ASSERT_TRUE(core.SetDefaultSize(size).Ok());
  }
  void ClickAt(int x, int y) {
    core.MouseMove(x, y);
    core.MouseDown(MouseButton::Left, x, y);
    core.Click();
  }
};

TEST_F(IdentifyTest, NailBeforePin) {
  ASSERT_EQ(core.View().NailRadius, 10);
  ClickAt(305, 155);  // nail $7 at (300, 150); pin U1.3 lies beneath it
  EXPECT_EQ(core.StatusPanel(3), " $7 , Net #3  SIG ");
  EXPECT_TRUE(core.Board().Nails[2].Selected);
  EXPECT_FALSE(core.Board().Pins[2].Selected);
  ClickAt(300, 150);
  EXPECT_FALSE(core.Board().Nails[2].Selected);
}

TEST_F(IdentifyTest, PinsOfEitherSide) {
  const struct {
    int x, y;
    int pin;
    const char* text;
  } cases[] = {
      {250, 150, 1, " U1.2 , #2 VCC , $2"},
      {400, 350, 3, " R2.1 , #1 GND , $1"},  // a bottom pin, not drawn on the top view
      {550, 150, 5, " J3.1 , #2 VCC , $2"},  // through-hole: mirrored about half the height
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ClickAt(c.x, c.y);
    EXPECT_EQ(core.StatusPanel(3), c.text);
    EXPECT_TRUE(core.Board().Pins[static_cast<std::size_t>(c.pin)].Selected);
    EXPECT_TRUE(core.View().Found);
  }
}

TEST_F(IdentifyTest, HitBoxIsStrict) {
  ClickAt(260, 150);  // exactly R away from pin U1.2 at (250, 150)
  EXPECT_FALSE(core.View().Found);
  EXPECT_EQ(core.StatusPanel(3), " ");
}

TEST_F(IdentifyTest, NothingIsHitWithNailRadius0) {
  std::string size = "2";
  ASSERT_TRUE(core.SetDefaultSize(size).Ok());
  ASSERT_EQ(core.View().NailRadius, 0);
  const canvas::Point p =
      TransformPoint(BrdTransform::Normal, 300, 100, TrigFor(0.0f), core.Board(), core.View());
  ClickAt(p.X, p.Y);
  EXPECT_FALSE(core.View().Found);
}

TEST_F(IdentifyTest, ToggledItemKeepsItsSearchColour) {
  SearchEntries entries{"", "SIG", ""};
  ASSERT_TRUE(core.RunSearch(kSearchNetName, entries).Ok());
  std::string size = "50";
  ASSERT_TRUE(core.SetDefaultSize(size).Ok());
  ClickAt(300, 150);
  ClickAt(300, 150);
  EXPECT_TRUE(core.Board().Nails[2].Selected);
  EXPECT_EQ(core.Board().Nails[2].Mark, 2);
}

TEST_F(CoreTest, RubberBand) {
  OpenBoard(r4test::SmallBoard(), "");
  std::string size = "50";
  ASSERT_TRUE(core.SetDefaultSize(size).Ok());
  core.KeyDown(vk::W);
  core.MouseMove(100, 100);
  core.MouseDown(MouseButton::Left, 100, 100);
  canvas.Calls.clear();
  core.StartDrag();
  core.DragOver(200, 150);
  core.DragOver(300, 200);
  const std::int32_t xo = core.View().XOffset;
  core.EndDrag(300, 200);
  EXPECT_FALSE(core.View().DragZoom);
  const auto frames = canvas.Only("Rectangle");
  ASSERT_EQ(frames.size(), 4u);  // draw, erase, draw, final
  EXPECT_EQ(frames[0].Pen.Mode, canvas::PenMode::NotXor);
  EXPECT_EQ(frames[0].Pen.Style, canvas::PenStyle::Dash);
  EXPECT_EQ(frames[0].Pen.Width, 2);
  EXPECT_EQ(frames[0].Pen.Color, platform::colors::Red);
  EXPECT_EQ(frames[0].Brush.Style, canvas::BrushStyle::Clear);
  EXPECT_EQ(frames[1].X2, 200);
  EXPECT_EQ(frames[2].X2, 300);
  EXPECT_EQ(frames[3].Pen.Mode, canvas::PenMode::Copy);
  EXPECT_EQ(frames[3].X1, 100);
  EXPECT_EQ(frames[3].Y2, 200);
  // One step of 1.5 fits the band's end corner.
  EXPECT_EQ(core.View().Scale, 0.75f);
  EXPECT_EQ(core.View().ZoomLevel, 51);
  EXPECT_NE(core.View().XOffset, xo);
  EXPECT_EQ(canvas.Calls.back().Op == "Rectangle", false);  // the board was drawn after
}

TEST_F(CoreTest, PointerMovesAlwaysUpdateTheMousePoint) {
  core.MouseMove(12, 34);
  EXPECT_EQ(core.View().MousePoint.X, 12);
  core.MouseDown(MouseButton::Left, 12, 34);  // without a board: ignored
  EXPECT_EQ(core.View().ClickPoint.X, 0);
}
