// The IPC-D-356 reader on real exports (EAGLE's, KiCad's), one exporter
// quirk per row, and the files it must refuse.
#include "cad_test_support.h"

namespace kerrow::cad::test {
namespace {

constexpr double kTenThou = 0.00254;  // mm of 0.0001 inch

std::string Ipc(const std::string& records, const std::string& units = "P  UNITS CUST 0\n") {
  return "C  made by hand\n" + units + records + "999\n";
}

TEST(Ipc356Reader, ReadsEaglesExportWithItsAliasesAndOutline) {
  const CadBoard board = MustRead(Fixture("eagle-dmx.ipc"));
  EXPECT_EQ(board.Format, "IPC-D-356");
  // Vias are no parts; parts in order of first appearance.
  ASSERT_EQ(board.Parts.size(), 21u);
  EXPECT_EQ(board.Parts[0].Name, "C1");
  EXPECT_EQ(board.PinCount(), 91u);
  EXPECT_TRUE(board.Nails.empty());  // the format names no probes
  // Pins "-+" and "--" are named "+" and "-"; C1's net N$3 stays as written.
  const CadPin* plus = FindPin(board, "C1", "+");
  ASSERT_NE(plus, nullptr);
  EXPECT_EQ(board.NetName(plus->Net), "N$3");
  EXPECT_NEAR(plus->X, 9700 * kTenThou, 1e-9);
  EXPECT_NEAR(plus->Y, 10402 * kTenThou, 1e-9);
  // "P  NNAME1 A_REALLY_LONG_NET_NAME" stands for NNAME1.
  EXPECT_EQ(board.NetName(FindPin(board, "NA", "69")->Net), "A_REALLY_LONG_NET_NAME");
  // A record without a net is on no net.
  EXPECT_EQ(FindPin(board, "J1", "6")->Net, kNoNetId);
  EXPECT_TRUE(FindPin(board, "J1", "1")->ThroughHole);
  EXPECT_FALSE(FindPin(board, "U2", "1")->ThroughHole);
  // The outline "X0Y0 X22500 Y15000 X0" names only what changes: a rectangle.
  ASSERT_EQ(board.Outline.size(), 5u);
  EXPECT_NEAR(board.Outline[1].X, 22500 * kTenThou, 1e-9);
  EXPECT_NEAR(board.Outline[1].Y, 0, 1e-9);
  EXPECT_NEAR(board.Outline[2].Y, 15000 * kTenThou, 1e-9);
  EXPECT_NEAR(board.Outline[3].X, 0, 1e-9);
  for (const CadPart& part : board.Parts) EXPECT_TRUE(part.Top) << part.Name;
}

TEST(Ipc356Reader, ReadsKiCadsExport) {
  const CadBoard board = MustRead(Fixture("ecc83-pp.d356"));
  EXPECT_EQ(board.Parts.size(), 15u);
  EXPECT_EQ(board.PinCount(), 33u);
  // No 389 records: a rectangle 2 mm outside every record.
  ASSERT_EQ(board.Outline.size(), 5u);
  EXPECT_NEAR(board.Outline[0].X, 49250 * kTenThou - 2, 1e-9);
  EXPECT_NEAR(board.Outline[0].Y, -52250 * kTenThou - 2, 1e-9);
}

struct QuirkCase {
  const char* Name;
  std::string Text;
  const char* Part;
  const char* Pin;
  const char* Net;
  double X, Y;  // millimetres
  bool PartTop;
};

TEST(Ipc356Reader, ExporterQuirks) {
  const QuirkCase cases[] = {
      {"signed six digits",
       Ipc("327NET1             R1    -1          A01X+007874Y-008248X0394Y0551R270S2\n"), "R1",
       "1", "NET1", 7874 * kTenThou, -8248 * kTenThou, true},
      {"space padded, no plus",
       Ipc("327SIG              R1    -1     D   0PA00X  30000Y  10000X 600Y 600\n"), "R1", "1",
       "SIG", 30000 * kTenThou, 10000 * kTenThou, false},
      {"sign and spaces, CUST 1 is micrometres",
       Ipc("327SWX              R7    -2         A02X 020000Y 010000X0100Y0100R000 S0\n",
           "P  UNITS CUST 1\n"),
       "R7", "2", "SWX", 20.0, 10.0, false},
      {"CUST 2 is 0.0001 inch",
       Ipc("327A                R1    -1          A01X+001000Y+001000X0100Y0100R000S0\n",
           "P  UNITS CUST 2\n"),
       "R1", "1", "A", 1000 * kTenThou, 1000 * kTenThou, true},
      {"CUST without a digit",
       Ipc("327A                R1    -1          A01X+001000Y+001000X0100Y0100R000S0\n",
           "P  UNITS CUST\n"),
       "R1", "1", "A", 1000 * kTenThou, 1000 * kTenThou, true},
      {"no UNITS record",
       Ipc("327A                R1    -1          A01X+001000Y+001000X0100Y0100R000S0\n", ""), "R1",
       "1", "A", 1000 * kTenThou, 1000 * kTenThou, true},
      {"alias given on a P line, used whole",
       Ipc("P  NNAME1 LONG NET NAME\n"
           "327NNAME1           U1    -1          A01X+000100Y+000100X0100Y0100R000S0\n"),
       "U1", "1", "LONG_NET_NAME", 100 * kTenThou, 100 * kTenThou, true},
      {"alias given on a C line, used by its suffix",
       Ipc("C  NNAMEm0000 /sheet/very long name\n"
           "327m0000            U1    -1          A01X+000100Y+000100X0100Y0100R000S0\n"),
       "U1", "1", "/sheet/very_long_name", 100 * kTenThou, 100 * kTenThou, true},
      {"bottom surface pads make a bottom part",
       Ipc("327A                U1    -1          A02X+000100Y+000100X0100Y0100R000S0\n"
           "317B                U1    -2    D0394PA00X+000200Y+000100X0100Y0100R000S0\n"),
       "U1", "2", "B", 200 * kTenThou, 100 * kTenThou, false},
      {"one top pad keeps a part on top",
       Ipc("327A                U1    -1          A02X+000100Y+000100X0100Y0100R000S0\n"
           "327B                U1    -2          A01X+000200Y+000100X0100Y0100R000S0\n"),
       "U1", "2", "B", 200 * kTenThou, 100 * kTenThou, true},
      {"long pin name in the pin columns",
       Ipc("317GND              J13   -SHIE D0866PA00X-058937Y+035000X1732Y0000R270S0\n"), "J13",
       "SHIE", "GND", -58937 * kTenThou, 35000 * kTenThou, true},
  };
  for (const QuirkCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const CadBoard board = MustRead(c.Text);
    const CadPin* pin = FindPin(board, c.Part, c.Pin);
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(board.NetName(pin->Net), c.Net);
    EXPECT_NEAR(pin->X, c.X, 1e-9);
    EXPECT_NEAR(pin->Y, c.Y, 1e-9);
    EXPECT_EQ(FindPart(board, c.Part)->Top, c.PartTop);
  }
}

TEST(Ipc356Reader, RefusesBadFilesNamingTheLine) {
  const std::string record = "327A                R1    -1          A01X+001000Y+001000X0100Y0100\n";
  const struct {
    const char* Name;
    std::string Text;
    int Line;
    const char* Says;
  } cases[] = {
      {"no end record: cut short", "P  UNITS CUST 0\n" + record, 2, "without its 999"},
      {"unknown units", Ipc(record, "P  UNITS SI\n"), 2, "unknown units 'SI'"},
      {"unknown CUST digit", Ipc(record, "P  UNITS CUST 7\n"), 2, "CUST 7"},
      {"record cut before its access code", Ipc("327A                R1    -1\n"), 3, "cut short"},
      {"no coordinates", Ipc("327A                R1    -1          A01 nothing here\n"), 3,
       "no X and Y"},
      {"coordinate out of range",
       Ipc("327A                R1    -1          A01X+999999999999Y+000000X0100Y0100\n"), 3,
       "out of range"},
      // Wrong before: "the record has no X and Y" for a number only too long.
      {"coordinate of thirteen digits",
       Ipc("327A                R1    -1          A01X+9999999999999Y+000000X0100Y0100\n"), 3,
       "out of range"},
      {"binary data", Ipc(std::string("327A\0\0\0", 7) + "\n"), 3, "binary data"},
      {"a line no record begins", Ipc("hello there\n"), 3, "begins no IPC-D-356 record"},
      {"line of a megabyte", Ipc("C  " + std::string(1 << 20, 'x') + "\n"), 3, "longer than"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    CadBoard board;
    CadError error;
    EXPECT_FALSE(ReadIpc356(c.Text, board, error));
    EXPECT_EQ(error.Line, c.Line);
    EXPECT_NE(error.What.find(c.Says), std::string::npos) << error.What;
  }
}

TEST(Ipc356Reader, EveryTruncatedPrefixReadsOrFailsCleanly) {
  const std::string text = Fixture("eagle-dmx.ipc");
  for (std::size_t n = 0; n <= text.size(); n += 5) {
    CadBoard board;
    CadError error;
    if (!ReadIpc356(std::string_view(text).substr(0, n), board, error)) {
      EXPECT_FALSE(error.What.empty()) << n;
    }
  }
}

TEST(CadFormat, FoundFromTheContentNotTheName) {
  EXPECT_EQ(DetectCadFormat(Fixture("ecc83-pp.cad")), CadFormat::GenCad);
  EXPECT_EQ(DetectCadFormat("\xEF\xBB\xBF\r\n  $HEADER\r\n"), CadFormat::GenCad);
  EXPECT_EQ(DetectCadFormat(Fixture("ecc83-pp.d356")), CadFormat::Ipc356);
  EXPECT_EQ(DetectCadFormat(Fixture("eagle-dmx.ipc")), CadFormat::Ipc356);
  EXPECT_EQ(DetectCadFormat("317GND              VIA\n999\n"), CadFormat::Ipc356);
  EXPECT_EQ(DetectCadFormat(""), CadFormat::None);
  EXPECT_EQ(DetectCadFormat("C  only comments\nC  and more\n"), CadFormat::None);
  EXPECT_EQ(DetectCadFormat("Kerrow board\n<<format.asc>>\n"), CadFormat::None);
  EXPECT_EQ(DetectCadFormat(std::string("\x01\x02\x03", 3)), CadFormat::None);
  CadBoard board;
  CadError error;
  EXPECT_FALSE(ReadCadBoard("hello", board, error));
  EXPECT_EQ(error.Line, 0);
}

// Wrong before: only the first 20 lines were looked at, so Allegro's file
// with its long comment head, or a file that began with a blank line, was
// neither format.
TEST(CadFormat, CommentsAndBlankLinesBeforeTheFirstRecordAreAnyNumber) {
  std::string head = "\n   \r\n";
  for (int i = 0; i < 500; ++i) head += "C  report line " + std::to_string(i) + "\n";
  EXPECT_EQ(DetectCadFormat(head + "P  UNITS CUST 0\n999\n"), CadFormat::Ipc356);
  EXPECT_EQ(DetectCadFormat(head + "hello\n"), CadFormat::None);
  EXPECT_EQ(DetectCadFormat(head), CadFormat::None);
  EXPECT_EQ(DetectCadFormat("\n\n$HEADER\n"), CadFormat::GenCad);
  EXPECT_EQ(DetectCadFormat("C  a comment\n$HEADER\n"), CadFormat::None);
  EXPECT_EQ(DetectCadFormat(Fixture("allegro-d356.ipc")), CadFormat::Ipc356);
  const CadBoard board = MustRead(Fixture("allegro-d356.ipc"));
  EXPECT_EQ(board.Parts.size(), 5u);
}

// Wrong before: the alias NNAME1 also took the bare name "1", so a real net
// named 1 joined the alias's net.
TEST(Ipc356Reader, ABareAliasSuffixIsANetsOwnNameWhereRecordsUseTheKey) {
  const CadBoard eagle = MustRead(
      Ipc("P  NNAME1 LONG NET NAME\n"
          "327NNAME1           U1    -1          A01X+000100Y+000100X0100Y0100R000S0\n"
          "3271                U1    -2          A01X+000200Y+000100X0100Y0100R000S0\n"));
  ASSERT_NE(FindPin(eagle, "U1", "2"), nullptr);
  EXPECT_EQ(eagle.NetName(FindPin(eagle, "U1", "1")->Net), "LONG_NET_NAME");
  EXPECT_EQ(eagle.NetName(FindPin(eagle, "U1", "2")->Net), "1");
  const CadBoard allegro = MustRead(Fixture("allegro-d356.ipc"));
  ASSERT_NE(FindPin(allegro, "R29", "2"), nullptr);
  EXPECT_EQ(allegro.NetName(FindPin(allegro, "R29", "2")->Net), "USB_FPGA_RESET/TST_HDR_BY3_5");
}

}  // namespace
}  // namespace kerrow::cad::test
