// krwtool dump/render and brdgen on .brd boards, run as programs.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>

#include "brd_test_util.h"
#include "brd_writer.h"
#include "canvas/qimage_canvas.h"
#include "test_paths.h"

using namespace kerrowr4;

namespace {

// Code stays -1 unless Qt reports a normal exit, so a crashed child is never mistaken for one that
// exited with a code of its own.
struct ProcResult {
  int Code = -1;
  std::string Out, Err;
};

// Starts the program, waits at most one minute, then reads all of stdout and stderr at once; the
// tests compare these texts whole.
ProcResult Exec(const char* program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(60000);
  ProcResult r;
  r.Code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.Out = p.readAllStandardOutput().toStdString();
  r.Err = p.readAllStandardError().toStdString();
  return r;
}

// KRWTOOL_PATH names the krwtool program, and BRDGEN_PATH names the generator used at the end.
ProcResult Krwtool(const QStringList& args) {
  return Exec(KRWTOOL_PATH, args);
}

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// Counts newline characters, so one message ending in "\n" counts 1, while a message with no final
// newline counts 0.
int Lines(const std::string& s) {
  return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

}  // namespace

// One record per section; the dump is compact JSON with its fields in a fixed order and one
// closing newline. Both check fields are equal because the text was built with WithCheck.
TEST(BrdTool, DumpOfASmallBoard) {
  r4test::TempDir dir;
  const std::string text =
      r4test::WithCheck(100, 50, 1, 3, 4,
                        "BRDOUT: 1 100 50\n3 4\nNETS: 2\n7 A\n9 B\nPINS: 1\n1 2 2 0\n"
                        "PARTS: 1\nU1 0 0 5 5 0 1\nNAILS: 1\n12 1 2 2 2\n");
  const std::string path = dir.Write("small.brd", text);
  const ProcResult r = Krwtool({"dump", Q(path)});
  ASSERT_EQ(r.Code, 0) << r.Err;
  // Same arguments as the WithCheck call: header 100 x 50, one outline point, first point (3, 4).
  const std::string check = std::to_string(ComputeCheck(100, 50, 1, 3, 4));
  EXPECT_EQ(r.Out,
            "{\"Accepted\":true,\"CheckNumber\":" + check + ",\"ExpectedCheck\":" + check +
                ",\"FileWidth\":100,\"FileHeight\":50,\"OutlineCount\":1,\"NetCount\":2,"
                "\"PinCount\":1,\"PartCount\":1,\"NailCount\":1,\"Outline\":[{\"X\":3,\"Y\":4}],"
                "\"NetNames\":[\"A\",\"B\"],\"Pins\":[{\"X\":1,\"Y\":2,\"Net\":2,\"Side\":0}],"
                "\"Parts\":[{\"Name\":\"U1\",\"X1\":0,\"Y1\":0,\"X2\":5,\"Y2\":5,\"FirstPin\":0,"
                "\"Side\":1}],\"Nails\":[{\"Number\":12,\"X\":1,\"Y\":2,\"Net\":2,\"Side\":2}]}\n");
  // Dump never creates the .con file.
  EXPECT_EQ(r4test::ReadFile(dir.Path("small.con")), "<missing>");
}

TEST(BrdTool, DumpEscapesTexts) {
  r4test::TempDir dir;
  // The net name holds a quote, a backslash, the control bytes 0x01 and 0x7F, and three high bytes
  // that do not form valid UTF-8.
  const std::string text = "0\nNETS: 1\n1 a\"b\\c\x01\x7F\x80\xE9\xFF\n";
  const ProcResult r = Krwtool({"dump", Q(dir.Write("esc.brd", text))});
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_NE(r.Out.find("\"NetNames\":[\"a\\\"b\\\\c\\u0001\\u007F\\u0080\\u00E9\\u00FF\"]"),
            std::string::npos)
      << r.Out;
}

TEST(BrdTool, DumpWritesNamesAsTheViewersReadThem) {
  // Every byte of 0x80 and above came out as its own \u00XX, so a UTF-8
  // name such as the net 電源 read as six Latin-1 characters.
  r4test::TempDir dir;
  // The literal is split after \xBB because a hex escape would otherwise also take the following
  // '1'. The part name is that same three-byte sequence followed by "1".
  const std::string text =
      "0\nNETS: 2\n1 \xE9\x9B\xBB\xE6\xBA\x90\n2 R\xC3\xA9\nPARTS: 1\n\xE9\x9B\xBB"
      "1 0 0 1 1 0 1\n";
  const ProcResult r = Krwtool({"dump", Q(dir.Write("utf8.brd", text))});
  EXPECT_NE(r.Out.find("\"NetNames\":[\"\\u96FB\\u6E90\",\"R\\u00E9\"]"), std::string::npos)
      << r.Out;
  EXPECT_NE(r.Out.find("\"Name\":\"\\u96FB1\""), std::string::npos) << r.Out;
}

// A board cut off inside a section was dumped and resolved in silence
// (exit 0, 1 of 3 pins, no field saying so) while the window and render
// said "File ends early in section PINS".
TEST(BrdTool, DumpAndRepairListTellAFileCutOffInsideASection) {
  r4test::TempDir dir;
  // PINS promises 3 records and the file ends after 1, so the cut falls inside the last section.
  const std::string text =
      r4test::WithCheck(100, 50, 1, 3, 4,
                        "BRDOUT: 1 100 50\n3 4\nNETS: 1\n7 A\nPARTS: 1\nU1 0 0 5 5 0 1\n"
                        "PINS: 3\n1 2 1 1\n");
  const std::string path = dir.Write("cut.brd", text);
  // The same sentence must appear in three places: the JSON field, dump's stderr and repair-list's
  // stderr.
  const std::string said = "File ends early in section PINS: 3 records promised, 1 held.";
  const ProcResult dump = Krwtool({"dump", Q(path)});
  // A cut-off file is still accepted: the exit status stays 0, and the shortfall is reported, not
  // refused.
  ASSERT_EQ(dump.Code, 0) << dump.Err;
  EXPECT_NE(dump.Out.find("\"EndsEarly\":[{\"Section\":\"PINS\",\"Promised\":3,\"Held\":1,"
                          "\"Message\":\"" +
                          said + "\"}]"),
            std::string::npos)
      << dump.Out;
  // Each stderr line has the form "krwtool: <command>: <path>: <message>".
  EXPECT_EQ(dump.Err, "krwtool: dump: " + path + ": " + said + "\n");

  // repair-list takes the board and a list file, here holding the single line "U1.1".
  const ProcResult list = Krwtool({"repair-list", Q(path), Q(dir.Write("ict.txt", "U1.1\n"))});
  ASSERT_EQ(list.Code, 0) << list.Err;
  EXPECT_EQ(list.Err, "krwtool: repair-list: " + path + ": " + said + "\n");

  // A whole file says nothing and its dump has no such field.
  const std::string whole =
      dir.Write("whole.brd",
                r4test::WithCheck(100, 50, 1, 3, 4, "BRDOUT: 1 100 50\n3 4\nPINS: 1\n1 2 1 1\n"));
  const ProcResult plain = Krwtool({"dump", Q(whole)});
  EXPECT_EQ(plain.Err, "");
  EXPECT_EQ(plain.Out.find("EndsEarly"), std::string::npos);
}

TEST(BrdTool, DumpOfARejectedFile) {
  // A refused board's JSON is still printed, and the exit status says it
  // was refused (it was 0, as for a good board).
  r4test::TempDir dir;
  // The check number 77 is chosen so it does not match the check computed from this header.
  const ProcResult r = Krwtool(
      {"dump",
       Q(dir.Write("bad.brd", "77\nBRDOUT: 1 10 10\n1 1\nNETS: 1\n1 A\nPINS: 1\n1 1 1 1\n"))});
  EXPECT_EQ(r.Code, 1) << r.Err;
  // rfind with position 0 only matches at the start, so this asserts a prefix of the output.
  EXPECT_EQ(r.Out.rfind("{\"Accepted\":false,\"CheckNumber\":77,\"ExpectedCheck\":" +
                            std::to_string(ComputeCheck(10, 10, 1, 1, 1)),
                        0),
            0u);
  // On refusal the outline is still reported, but nets, pins, parts and nails come out as empty
  // arrays even though the file has a net and a pin.
  EXPECT_NE(r.Out.find("\"Outline\":[{\"X\":1,\"Y\":1}],\"NetNames\":[],\"Pins\":[],\"Parts\":[],"
                       "\"Nails\":[]}"),
            std::string::npos)
      << r.Out;
}

// Each case must fail with a non-zero exit and exactly one stderr line containing the given
// fragment.
TEST(BrdTool, BadInput) {
  r4test::TempDir dir;
  const std::string board = dir.Write("b.brd", r4test::SmallBoard());
  const struct {
    const char* name;
    QStringList args;
    const char* message;
  } cases[] = {
      {"missing file", {"dump", Q(dir.Path("none.brd"))}, "cannot read"},
      {"extra argument", {"dump", Q(board), "x"}, "usage"},
      {"render without output", {"render", Q(board)}, "-o"},
      {"bad size", {"render", Q(board), "-o", Q(dir.Path("o.png")), "--size", "0x5"}, "--size"},
      {"unknown option", {"render", Q(board), "-o", Q(dir.Path("o.png")), "--fly"}, "unknown"},
      {"four entries",
       {"render", Q(board), "-o", Q(dir.Path("o.png")), "--search-net", "A,B,C,D"},
       "three"},
      {"non-numeric nail",
       {"render", Q(board), "-o", Q(dir.Path("o.png")), "--search-open", "x"},
       "'x' is not a valid integer value"},
      {"non-numeric size",
       {"render", Q(board), "-o", Q(dir.Path("o.png")), "--default-size", "q"},
       "'q' is not a valid integer value"},
      {"rejected board",
       {"render", Q(dir.Write("r.brd", "5\n")), "-o", Q(dir.Path("o.png"))},
       "is not a Kerrow Brd File."},
      {"missing board",
       {"render", Q(dir.Path("none.brd")), "-o", Q(dir.Path("o.png"))},
       "Can not open board file !!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProcResult r = Krwtool(c.args);
    EXPECT_NE(r.Code, 0);
    EXPECT_EQ(Lines(r.Err), 1) << r.Err;
    EXPECT_NE(r.Err.find(c.message), std::string::npos) << r.Err;
  }
}

TEST(BrdTool, RenderDrawsAsTheViewerDoes) {
  r4test::TempDir dir;
  const std::string board = dir.Write("b.brd", r4test::SmallBoard());
  const std::string png = dir.Path("b.png");
  // No .con file: the board opens at size 2 and none is created.
  ProcResult r = Krwtool({"render", Q(board), "-o", Q(png), "--size", "800x600", "--default-size",
                          "50", "--search-open", "7,,2", "--space"});
  ASSERT_EQ(r.Code, 0) << r.Err;
  // Each entry lists the nail, its net, and that net's pins as part.pin. For example, pin index 4
  // lies in R2, whose first pin is 3, so it prints R2.2. With --space the last line is BOTTOM,
  // while the later render prints TOP.
  EXPECT_EQ(r.Out, "$7 ,Net #3 SIG  %U1.3,R2.2,\n$2 ,Net #2 VCC  %U1.2,J3.1,\nBOTTOM\n");
  EXPECT_EQ(r4test::ReadFile(dir.Path("b.con")), "<missing>");
  QImage image(Q(png));
  ASSERT_EQ(image.width(), 800);
  ASSERT_EQ(image.height(), 600);
  // Bottom view at S = 0.5: outline corner row y = 100, R2.2 marked white at
  // (450, 350), nail $2 of entry 3 aqua at (400, 350).
  EXPECT_EQ(image.pixel(400, 100), canvas::ToQRgb(platform::colors::Red));
  EXPECT_EQ(image.pixel(450, 350), canvas::ToQRgb(platform::colors::White));
  EXPECT_EQ(image.pixel(400, 350), canvas::ToQRgb(platform::colors::Aqua));

  // The .con file is read: 10 gives S = 0.1.
  dir.Write("b.con", "10");
  r = Krwtool({"render", Q(board), "-o", Q(png), "--size", "400x300", "--rotate", "--zoom-in", "2",
               "--zoom-out", "1", "--pan-left", "--part-names", "--nail-numbers"});
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.Out, "TOP\n");  // panning cleared the memo
  // Rendering leaves an existing .con file unchanged.
  EXPECT_EQ(r4test::ReadFile(dir.Path("b.con")), "10");
  EXPECT_EQ(QImage(Q(png)).width(), 400);
}

TEST(BrdTool, RenderOfTheDemoBoard) {
  r4test::TempDir dir;
  const ProcResult r = Krwtool({"render", Q(SamplesDir() + "/demo.brd"), "-o",
                                Q(dir.Path("demo.png")), "--search-device", "U1,R2"});
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.Out, "Device U1 .\nDevice R2 .\nTOP\n");
}

TEST(BrdTool, BrdgenWritesAcceptedBoardsOfAnySize) {
  r4test::TempDir dir;
  const std::string path = dir.Path("gen.brd");
  // The sizes near the int32 limit test that a board that large is still written with a check the
  // parser accepts.
  const ProcResult g =
      Exec(BRDGEN_PATH, {"--pins", "3000", "--parts", "700", "--nails", "800", "--nets", "900",
                         "--width", "2000000000", "--height", "1900000000", "-o", Q(path)});
  ASSERT_EQ(g.Code, 0) << g.Err;
  const BrdParseResult parsed = ParseBrd(r4test::ReadFile(path));
  EXPECT_TRUE(parsed.Accepted);  // the check wraps in 32 bits
  EXPECT_EQ(parsed.Board.PinCount(), 3000);
  EXPECT_EQ(parsed.Board.PartCount(), 700);
  EXPECT_EQ(parsed.Board.NailCount(), 800);
  EXPECT_EQ(parsed.Board.NetCount(), 900);
  // The same size and seed give the same board; the demo is one of them.
  const ProcResult demo =
      Exec(BRDGEN_PATH, {"--pins", "120", "--parts", "16", "--nails", "40", "--nets", "24",
                         "--width", "7600", "--height", "5600", "--seed", "7", "-o", "-"});
  ASSERT_EQ(demo.Code, 0);
  EXPECT_EQ(demo.Out, r4test::ReadFile(SamplesDir() + "/demo.brd"));
  // A non-numeric count must make brdgen fail.
  EXPECT_NE(Exec(BRDGEN_PATH, {"--pins", "x", "-o", "-"}).Code, 0);
}
