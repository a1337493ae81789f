// The GenCAD reader on a real export (KiCad's ecc83-pp demo board), one
// exporter quirk per row, the units, and the files it must refuse.
#include <cmath>

#include "cad_test_support.h"

namespace kerrow::cad::test {
namespace {

constexpr double kInch = 25.4;
constexpr double kPi = 3.14159265358979323846;

std::string Header(const std::string& units = "MM") {
  return "$HEADER\nGENCAD 1.4\nUNITS " + units + "\n$ENDHEADER\n";
}

// One two-pin shape with pins at (1, 0.5) and (-1, 0.5), and a board of one
// component placed by the given lines.
std::string OnePart(const std::string& componentLines, const std::string& pinLayer = "TOP") {
  return Header() +
         "$SHAPES\nSHAPE S2\nPIN 1 P 1 0.5 " + pinLayer + " 0 0\nPIN 2 P -1 0.5 " + pinLayer +
         " 0 0\n$ENDSHAPES\n$COMPONENTS\nCOMPONENT U1\nPLACE 10 20\n" + componentLines +
         "$ENDCOMPONENTS\n$SIGNALS\nSIGNAL A\nNODE U1 1\n$ENDSIGNALS\n";
}

TEST(GenCadReader, ReadsKiCadsExportOfTheEcc83Board) {
  const CadBoard board = MustRead(Fixture("ecc83-pp.cad"));
  EXPECT_EQ(board.Format, "GenCAD");
  EXPECT_EQ(board.Parts.size(), 15u);
  EXPECT_EQ(board.PinCount(), 33u);
  EXPECT_EQ(board.NetCount(), 13u);
  EXPECT_TRUE(board.Nails.empty());
  // The four LINE records make a closed rectangle.
  ASSERT_EQ(board.Outline.size(), 5u);
  EXPECT_NEAR(board.Outline[0].X, 6.825 * kInch, 1e-9);
  EXPECT_NEAR(board.Outline[0].Y, -5.375 * kInch, 1e-9);
  // C1 turned 90 degrees: its pin 2 sits 0.19685 in above pin 1.
  const CadPin* c1 = FindPin(board, "C1", "2");
  ASSERT_NE(c1, nullptr);
  EXPECT_NEAR(c1->X, 5.575 * kInch, 1e-6);
  EXPECT_NEAR(c1->Y, (-3.925 + 0.1968503937007874) * kInch, 1e-6);
  EXPECT_EQ(board.NetName(c1->Net), "GND");
  const CadPin* r1 = FindPin(board, "R1", "2");
  ASSERT_NE(r1, nullptr);
  EXPECT_NEAR(r1->Y, -4.55 * kInch, 1e-6);  // turned -90: the 0.3 in offset points down
  EXPECT_EQ(board.NetName(r1->Net), "Net-(U1A-K)");
}

// The same board exported by the same tool as GenCAD and as IPC-D-356 has
// its pins in the same places: the shape, mirror, rotation and placement
// arithmetic of the one agrees with the plain coordinates of the other.
TEST(GenCadReader, PinsLieWhereTheIpcExportOfTheSameBoardPutsThem) {
  const CadBoard gencad = MustRead(Fixture("ecc83-pp.cad"));
  const CadBoard ipc = MustRead(Fixture("ecc83-pp.d356"));
  ASSERT_EQ(ipc.PinCount(), gencad.PinCount());
  int compared = 0;
  for (const CadPart& part : ipc.Parts) {
    for (const CadPin& pin : part.Pins) {
      SCOPED_TRACE(part.Name + "." + pin.Name);
      const CadPin* other = FindPin(gencad, part.Name, pin.Name);
      ASSERT_NE(other, nullptr);
      // IPC-D-356 rounds to 0.0001 inch.
      EXPECT_NEAR(other->X, pin.X, 0.003);
      EXPECT_NEAR(other->Y, pin.Y, 0.003);
      ++compared;
    }
  }
  EXPECT_EQ(compared, 33);
}

struct QuirkCase {
  const char* Name;
  std::string Text;
  double PinX, PinY;  // pin 1 of U1, millimetres
  bool Top;
};

TEST(GenCadReader, ExporterQuirks) {
  const QuirkCase cases[] = {
      // Plain: pin offset turned then moved.
      {"top part turned 90", OnePart("LAYER TOP\nROTATION 90\nSHAPE S2 0 0\n"), 10 - 0.5, 21, true},
      // One tool: a bottom part mirrored about X with the rotation negated.
      {"MIRRORX FLIP, rotation negated",
       OnePart("LAYER BOTTOM\nROTATION -90\nSHAPE S2 MIRRORX FLIP\n"), 10 - 0.5, 20 - 1, false},
      // Another: "0 FLIP" with the shape's pins already on BOTTOM (already
      // mirrored in the shape), which FLIP does not move again.
      {"0 FLIP, pins on BOTTOM", OnePart("LAYER BOTTOM\nROTATION 90\nSHAPE S2 0 FLIP\n", "BOTTOM"),
       10 - 0.5, 21, false},
      {"MIRRORY negates the X offset", OnePart("LAYER TOP\nROTATION 0\nSHAPE S2 MIRRORY 0\n"),
       10 - 1, 20.5, true},
      {"quoted names", OnePart("LAYER TOP\nROTATION 0\nSHAPE \"S2\" 0 0\n"), 11, 20.5, true},
      {"rotation of 45 degrees", OnePart("LAYER TOP\nROTATION 45\nSHAPE S2 0 0\n"),
       10 + std::cos(kPi / 4) - 0.5 * std::sin(kPi / 4),
       20 + std::sin(kPi / 4) + 0.5 * std::cos(kPi / 4), true},
  };
  for (const QuirkCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const CadBoard board = MustRead(c.Text);
    ASSERT_EQ(board.Parts.size(), 1u);
    ASSERT_EQ(board.Parts[0].Pins.size(), 2u);
    EXPECT_NEAR(board.Parts[0].Pins[0].X, c.PinX, 1e-9);
    EXPECT_NEAR(board.Parts[0].Pins[0].Y, c.PinY, 1e-9);
    EXPECT_EQ(board.Parts[0].Top, c.Top);
    EXPECT_EQ(board.NetName(board.Parts[0].Pins[0].Net), "A");
    EXPECT_EQ(board.Parts[0].Pins[1].Net, kNoNetId);
  }
}

// Wrong before: $PADS and $PADSTACKS were passed over, so no GenCAD pin was
// ever through-hole: a .brd drew a connector's drilled pins on the top view
// only, in the top frame, where the same board's ODB++ and IPC-D-356 exports
// put them on both views in the bottom frame.
TEST(GenCadReader, PinsOnADrilledPadOrPadstackAreThroughHole) {
  const std::string text =
      Header() +
      "$PADS\nPAD RND ROUND 0.8\nCIRCLE 0 0 0.8\nPAD SQ RECTANGULAR 0\nPAD BOTH ROUND 0.5\n"
      "$ENDPADS\n"
      "$PADSTACKS\nPADSTACK TH 1.0\nPAD SQ TOP 0 0\nPAD SQ BOTTOM 0 0\nPADSTACK SMD 0\n"
      "PAD RND TOP 0 0\nPADSTACK BOTH 0\nPAD BOTH TOP 0 0\n$ENDPADSTACKS\n"
      "$SHAPES\nSHAPE S\nPIN 1 TH 0 0 TOP 0 0\nPIN 2 SMD 1 0 TOP 0 0\nPIN 3 RND 2 0 TOP 0 0\n"
      "PIN 4 SQ 3 0 TOP 0 0\nPIN 5 BOTH 4 0 TOP 0 0\nPIN 6 NONE 5 0 TOP 0 0\n$ENDSHAPES\n"
      "$COMPONENTS\nCOMPONENT U1\nPLACE 10 20\nLAYER TOP\nSHAPE S 0 0\n$ENDCOMPONENTS\n"
      "$SIGNALS\nSIGNAL A\nNODE U1 1\n$ENDSIGNALS\n";
  const CadBoard board = MustRead(text);
  ASSERT_EQ(board.Parts.size(), 1u);
  const struct {
    const char* Pin;
    bool Drilled;
    const char* Why;
  } cases[] = {
      {"1", true, "a padstack with a drill"},
      {"2", false, "a padstack without one (its PAD lines name layers, not drills)"},
      {"3", true, "a pad with a drill"},
      {"4", false, "a pad without one"},
      {"5", false, "a padstack wins over a pad of its name"},
      {"6", false, "a pad no record names"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("pin ") + c.Pin + ": " + c.Why);
    const CadPin* pin = FindPin(board, "U1", c.Pin);
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->ThroughHole, c.Drilled);
  }
}

TEST(GenCadReader, NamesWithBlanksBecomeOneField) {
  const CadBoard board = MustRead(Header() +
                                  "$SHAPES\nSHAPE \"Pad shape\"\nPIN \"A 1\" P 0 0 TOP 0 0\n"
                                  "$ENDSHAPES\n$COMPONENTS\nCOMPONENT \"Test point 1\"\nPLACE 0 0\n"
                                  "LAYER TOP\nSHAPE \"Pad shape\" 0 0\n$ENDCOMPONENTS\n$SIGNALS\n"
                                  "SIGNAL \"Supply 5V\"\nNODE \"Test point 1\" \"A 1\"\n$ENDSIGNALS\n");
  ASSERT_EQ(board.Parts.size(), 1u);
  EXPECT_EQ(board.Parts[0].Name, "Test_point_1");
  EXPECT_EQ(board.Parts[0].Pins[0].Name, "A_1");
  EXPECT_EQ(board.NetName(board.Parts[0].Pins[0].Net), "Supply_5V");
}

TEST(GenCadReader, BoardOutlineStopsAtTheFirstCutoutAndPassesOverText) {
  const CadBoard board = MustRead(Header() +
                                  "$BOARD\nLINE 0 0 10 0\nTEXT 1 1 2 0 0 SILK \"rev A\"\n"
                                  "ARC 10 0 0 10 0 0\nLINE 0 10 0 0\nCUTOUT hole\n"
                                  "CIRCLE 5 5 1\n$ENDBOARD\n");
  // A quarter circle of radius 10 as 9 chords of 10 degrees.
  // (0,0), (10,0), nine points of the arc, and back to (0,0).
  ASSERT_EQ(board.Outline.size(), 12u);
  EXPECT_NEAR(board.Outline[2].X, 10 * std::cos(kPi / 18), 1e-9);
  EXPECT_NEAR(board.Outline[2].Y, 10 * std::sin(kPi / 18), 1e-9);
  EXPECT_NEAR(board.Outline.back().X, 0, 1e-12);
  EXPECT_NEAR(board.Outline.back().Y, 0, 1e-12);
  for (const CadPoint& p : board.Outline) EXPECT_LE(std::hypot(p.X - 0, p.Y - 0), 10 + 1e-9);
}

TEST(GenCadReader, WithoutBoardSectionTheOutlineIsARectangleAroundPinsAndNails) {
  const CadBoard board = MustRead(OnePart("LAYER TOP\nROTATION 0\nSHAPE S2 0 0\n") +
                                  "$TESTPINS\nTESTPIN 1 30 40 A TOP\n$ENDTESTPINS\n");
  ASSERT_EQ(board.Outline.size(), 5u);
  EXPECT_DOUBLE_EQ(board.Outline[0].X, 9 - 2);
  EXPECT_DOUBLE_EQ(board.Outline[0].Y, 20.5 - 2);
  EXPECT_DOUBLE_EQ(board.Outline[2].X, 30 + 2);
  EXPECT_DOUBLE_EQ(board.Outline[2].Y, 40 + 2);
}

TEST(GenCadReader, UnitsScaleEveryCoordinate) {
  const struct {
    const char* Units;
    double Mm;  // millimetres of one file unit
  } cases[] = {
      {"INCH", 25.4},   {"THOU", 0.0254},      {"MIL", 0.0254},      {"MM", 1},
      {"MM100", 0.01},  {"USER 1000", 0.0254}, {"USERM 100", 0.1},   {"USERMM 10", 0.1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Units);
    const CadBoard board = MustRead(Header(c.Units) + "$BOARD\nLINE 0 0 100 0\nLINE 100 0 0 0\n$ENDBOARD\n");
    ASSERT_GE(board.Outline.size(), 2u);
    EXPECT_NEAR(board.Outline[1].X, 100 * c.Mm, 1e-9);
  }
}

TEST(GenCadReader, NailsFromTestPinsAndNailLocations) {
  const std::string text =
      OnePart("LAYER TOP\nROTATION 0\nSHAPE S2 0 0\n") +
      "$TESTPINS\n"
      "TESTPIN 21 30 40 A BOTTOM\n"
      "TESTPIN 22 -32767 -32767 A BOTTOM\n"  // not placed: left out
      "NAILLOC 23 -32767 -32767 A U1 1 TOP\n"  // at a named pin: the pin's place
      "$ENDTESTPINS\n";
  const CadBoard board = MustRead(text);
  ASSERT_EQ(board.Nails.size(), 2u);
  EXPECT_EQ(board.Nails[0].Number, 21);
  EXPECT_FALSE(board.Nails[0].Top);
  EXPECT_EQ(board.Nails[1].Number, 23);
  EXPECT_TRUE(board.Nails[1].Top);
  EXPECT_DOUBLE_EQ(board.Nails[1].X, 11);
  EXPECT_DOUBLE_EQ(board.Nails[1].Y, 20.5);
  EXPECT_EQ(board.NetName(board.Nails[1].Net), "A");

  // Names that are not all distinct numbers 1..8999: numbered in file order.
  const CadBoard byOrder = MustRead(OnePart("LAYER TOP\nSHAPE S2 0 0\n") +
                                    "$TESTPINS\nTESTPIN TPA 1 1 A TOP\nTESTPIN 9000 2 2 A TOP\n"
                                    "$ENDTESTPINS\n");
  ASSERT_EQ(byOrder.Nails.size(), 2u);
  EXPECT_EQ(byOrder.Nails[0].Number, 1);
  EXPECT_EQ(byOrder.Nails[1].Number, 2);
}

// Wrong before: one test pin named TP7 or 9001 renumbered every nail by
// file order, so the tester's nail 12 became nail 1.
TEST(GenCadReader, NailsKeepTheNumbersTheirNamesGive) {
  const CadBoard board = MustRead(OnePart("LAYER TOP\nSHAPE S2 0 0\n") +
                                  "$TESTPINS\nTESTPIN 12 1 1 A TOP\nTESTPIN 9001 2 2 A TOP\n"
                                  "TESTPIN 15 3 3 A TOP\nTESTPIN TP7 4 4 A TOP\n"
                                  "TESTPIN 12 5 5 A TOP\n$ENDTESTPINS\n");
  ASSERT_EQ(board.Nails.size(), 5u);
  const std::int32_t want[] = {12, 16, 15, 17, 18};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(board.Nails[i].Number, want[i]) << i;
  std::string warnings;
  for (const std::string& w : board.Warnings) warnings += w + "\n";
  EXPECT_NE(warnings.find("9001 is nail 16, TP7 is nail 17, 12 is nail 18"), std::string::npos)
      << warnings;
  // Past 8999 the lowest free numbers are taken.
  const CadBoard high = MustRead(OnePart("LAYER TOP\nSHAPE S2 0 0\n") +
                                 "$TESTPINS\nTESTPIN 1 1 1 A TOP\nTESTPIN 8999 2 2 A TOP\n"
                                 "TESTPIN X 3 3 A TOP\n$ENDTESTPINS\n");
  ASSERT_EQ(high.Nails.size(), 3u);
  EXPECT_EQ(high.Nails[2].Number, 2);
}

// Wrong before: EasyEDA Pro's closing bare $END was taken for a section
// that never ended, and the file was "cut short".
TEST(GenCadReader, ClosingLinesOfEveryExporterEndTheFile) {
  const std::string good = OnePart("LAYER TOP\nSHAPE S2 0 0\n");
  for (const std::string& text :
       {good + "$END", good + "$END\n", good + "$END\r\n\n\n", good + "\n\n\n",
        good + "$ROUTES\n$ENDROUTES", good + "$end\nanything after it\n"}) {
    SCOPED_TRACE(text.substr(good.size()));
    const CadBoard board = MustRead(text);
    EXPECT_EQ(board.Parts.size(), 1u);
  }
  const CadBoard easyeda = MustRead(Fixture("easyeda-pro.cad"));
  EXPECT_EQ(easyeda.Parts.size(), 4u);
}

// Wrong before: a file without $SIGNALS opened with no nets and no word.
TEST(GenCadReader, AMissingSignalsSectionIsWarned) {
  const CadBoard board = MustRead(Header() +
                                  "$SHAPES\nSHAPE S\nPIN 1 P 0 0 TOP 0 0\n$ENDSHAPES\n"
                                  "$COMPONENTS\nCOMPONENT U1\nPLACE 1 1\nSHAPE S 0 0\n"
                                  "$ENDCOMPONENTS\n");
  ASSERT_FALSE(board.Warnings.empty());
  EXPECT_NE(board.Warnings.back().find("no $SIGNALS"), std::string::npos);
}

// Wrong before: a placement plus a turned pin offset was never checked, and
// the unallocated -32767 was let through in any unit (-83 km with USER
// 0.01); a shape of 3000 pins placed 30000 times made the reader ask for
// gigabytes and abort.
TEST(GenCadReader, RefusesCoordinatesAndBoardsBeyondWhatTheViewersHold) {
  CadError error;
  CadBoard board;
  const std::string far = Header() +
                          "$SHAPES\nSHAPE S\nPIN 1 P 6000 0 TOP 0 0\n$ENDSHAPES\n"
                          "$COMPONENTS\nCOMPONENT U1\nPLACE 6000 0\nSHAPE S 0 0\n$ENDCOMPONENTS\n";
  EXPECT_FALSE(ReadGenCad(far, board, error));
  EXPECT_NE(error.What.find("pin 1 of component U1 lies out of range"), std::string::npos)
      << error.What;
  const std::string unallocated =
      "$HEADER\nUNITS USER 0.01\n$ENDHEADER\n$COMPONENTS\nCOMPONENT U1\nPLACE -32767 0\n"
      "$ENDCOMPONENTS\n";
  EXPECT_FALSE(ReadGenCad(unallocated, board, error));
  EXPECT_NE(error.What.find("out of range"), std::string::npos) << error.What;

  std::string hostile = Header() + "$SHAPES\nSHAPE BIG\n";
  for (int i = 1; i <= 3000; ++i) hostile += "PIN " + std::to_string(i) + " P 0 0\n";
  hostile += "$ENDSHAPES\n$COMPONENTS\n";
  for (int i = 0; i < 30000; ++i) hostile += "COMPONENT C" + std::to_string(i) + "\nSHAPE BIG\n";
  hostile += "$ENDCOMPONENTS\n";
  EXPECT_FALSE(ReadGenCad(hostile, board, error));
  EXPECT_NE(error.What.find("90000000 pins (30000 components"), std::string::npos) << error.What;
}

TEST(GenCadReader, DanglingNodesAndUnknownShapesAreWarnedNotFatal) {
  const CadBoard board = MustRead(Header() +
                                  "$COMPONENTS\nCOMPONENT U9\nPLACE 0 0\nSHAPE NOPE 0 0\n"
                                  "$ENDCOMPONENTS\n$SIGNALS\nSIGNAL X\nNODE U9 1\nNODE Q1 2\n"
                                  "NODE Q1 3\n$ENDSIGNALS\n");
  ASSERT_EQ(board.Parts.size(), 1u);
  EXPECT_TRUE(board.Parts[0].Pins.empty());
  std::string all;
  for (const std::string& w : board.Warnings) all += w + "\n";
  EXPECT_NE(all.find("line 8: shape NOPE of U9 is not in $SHAPES"), std::string::npos) << all;
  EXPECT_NE(all.find("(and 2 more like it)"), std::string::npos) << all;
}

struct BadCase {
  const char* Name;
  std::string Text;
  int Line;
  const char* Says;
};

TEST(GenCadReader, RefusesBadFilesNamingTheLine) {
  const std::string good = OnePart("LAYER TOP\nSHAPE S2 0 0\n");
  const BadCase cases[] = {
      {"cut short inside a section", good.substr(0, good.find("$ENDCOMPONENTS")), 14,
       "ends inside $COMPONENTS"},
      {"section begun inside another", Header() + "$SHAPES\nSHAPE A\n$COMPONENTS\n", 7,
       "has no $ENDSHAPES"},
      {"unknown units", Header("FURLONG"), 3, "unknown units 'FURLONG'"},
      {"USER without a count", Header("USER"), 3, "needs a count"},
      {"no units", "$HEADER\nGENCAD 1.4\n$ENDHEADER\n", 3, "without a UNITS record"},
      {"no header first", "$BOARD\n$ENDBOARD\n", 1, "comes before $HEADER"},
      {"binary data", Header() + "$BOARD\nLINE 0 0 1\x01 0\n$ENDBOARD\n", 6, "binary data"},
      {"number out of range", Header() + "$BOARD\nLINE 0 0 1e300 0\n$ENDBOARD\n", 6,
       "out of range"},
      {"not a number", Header() + "$COMPONENTS\nCOMPONENT A\nPLACE ten 0\n$ENDCOMPONENTS\n", 7,
       "'ten' is not a number"},
      {"line of a megabyte", Header() + "$BOARD\n" + std::string(1 << 20, 'L') + "\n$ENDBOARD\n", 6,
       "longer than"},
      {"end of a section never begun", Header() + "$ENDBOARD\n", 5, "never began"},
      {"pin with an empty quoted name", Header() + "$SHAPES\nSHAPE A\nPIN \"\" P 0 0\n$ENDSHAPES\n",
       7, "PIN names no pin"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.Name);
    CadBoard board;
    board.Parts.resize(3);  // what the caller held stays as it was
    CadError error;
    EXPECT_FALSE(ReadGenCad(c.Text, board, error));
    EXPECT_EQ(error.Line, c.Line);
    EXPECT_NE(error.What.find(c.Says), std::string::npos) << error.What;
    EXPECT_EQ(board.Parts.size(), 3u);
  }
}

TEST(GenCadReader, EveryTruncatedPrefixReadsOrFailsCleanly) {
  const std::string text = Fixture("ecc83-pp.cad");
  ASSERT_GT(text.size(), 1000u);
  for (std::size_t n = 0; n <= text.size(); n += 7) {
    CadBoard board;
    CadError error;
    if (!ReadGenCad(std::string_view(text).substr(0, n), board, error)) {
      EXPECT_FALSE(error.What.empty()) << n;
    }
  }
}

}  // namespace
}  // namespace kerrow::cad::test
