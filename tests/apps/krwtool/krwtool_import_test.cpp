// krwtool import, dump and render on CAD files, run as the built program:
// the exit codes, the counts line, the .krw and .brd it writes, and the
// older viewer opening the .brd and finding every name in it.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

#include "board_file_check.h"
#include "brd_loader.h"
#include "brd_search.h"
#include "brd_view_state.h"
#include "krw_codec.h"
#include "run_tool.h"
#include "section_readers.h"
#include "test_paths.h"

namespace kerrow {
namespace {

using test::RunTool;
using test::ToolRun;

ToolRun Krwtool(const std::vector<std::string>& args) {
  return RunTool(KRWTOOL_PATH, args);
}

std::string Cad(const std::string& name) {
  return TestDataDir() + "/cad/" + name;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::string Write(const QTemporaryDir& dir, const std::string& name, const std::string& bytes) {
  const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  return path;
}

TEST(KrwtoolImport, WritesAKrwBoardAndPrintsItsCounts) {
  QTemporaryDir dir;
  const std::string out = dir.filePath("ecc.krw").toStdString();
  const ToolRun run = Krwtool({"import", Cad("ecc83-pp.cad"), "-o", out});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  EXPECT_EQ(run.Out, Cad("ecc83-pp.cad") +
                         ": GenCAD, 15 parts, 33 pins, 13 nets, 0 nails, 5 outline points\n");
  const std::string bytes = kerrowr4::ReadWholeFile(out).value_or("");
  EXPECT_EQ(ClassifyBoardFile(bytes), BoardFileKind::Krw);
  EXPECT_TRUE(CheckBoardFile(bytes, "ecc.krw").empty());
  BoardData board;
  ViewState view;
  ReadBoardSectionsFromBytes(bytes, board, view);
  EXPECT_EQ(board.PartLast, 14);
  EXPECT_EQ(board.PinCount, 33);
  EXPECT_EQ(board.OutlineCount, 5);
}

TEST(KrwtoolImport, ProposedProbesAreSaidSo) {
  QTemporaryDir dir;
  const ToolRun run = Krwtool({"import", Cad("ecc83-pp.d356"), "--probe-every-net", "-o",
                               dir.filePath("e.krw").toStdString()});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  EXPECT_TRUE(Contains(run.Out, "9 nails (9 of them proposed probes; 4 nets of fewer than two pins get none)")) << run.Out;
}

TEST(KrwtoolImport, ExitCodesAndMessages) {
  QTemporaryDir dir;
  const std::string notCad = Write(dir, "notes.cad", "just some notes\n");
  const std::string cut = Write(dir, "cut.cad", "$HEADER\nUNITS MM\n$ENDHEADER\n$SHAPES\nSHAPE A\n");
  const std::string out = dir.filePath("o.krw").toStdString();
  const struct {
    const char* Name;
    std::vector<std::string> Args;
    int Exit;
    std::string Says;
  } cases[] = {
      {"no output", {"import", Cad("ecc83-pp.cad")}, 2, "usage"},
      {"unknown option", {"import", Cad("ecc83-pp.cad"), "-o", out, "--fast"}, 2, "'--fast'"},
      {"output of another kind", {"import", Cad("ecc83-pp.cad"), "-o", "x.png"}, 2, ".krw or .brd"},
      {"missing file", {"import", dir.filePath("gone.cad").toStdString(), "-o", out}, 1, "gone.cad"},
      {"unknown format", {"import", notCad, "-o", out}, 1, "neither GenCAD"},
      {"cut short", {"import", cut, "-o", out}, 1, "cut.cad line 5: the file ends inside $SHAPES"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const ToolRun run = Krwtool(c.Args);
    EXPECT_EQ(run.Exit, c.Exit);
    EXPECT_TRUE(Contains(run.Err, c.Says)) << run.Err;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(out)));
  }
}

// A board beyond the .krw tables: refused for .krw, written for .brd.
TEST(KrwtoolImport, ABoardBeyondTheKrwTablesStillBecomesABrd) {
  QTemporaryDir dir;
  std::string ipc = "P  UNITS CUST 0\n";
  char line[96];
  for (int i = 0; i < 10001; ++i) {
    std::snprintf(line, sizeof line, "327N%-13d   R%-5d-1          A01X%+07dY%+07d\n", i, i, i, i);
    ipc += line;
  }
  ipc += "999\n";
  const std::string big = Write(dir, "big.ipc", ipc);
  const ToolRun refused = Krwtool({"import", big, "-o", dir.filePath("big.krw").toStdString()});
  EXPECT_EQ(refused.Exit, 1);
  EXPECT_TRUE(Contains(refused.Err, "10001 parts")) << refused.Err;
  EXPECT_TRUE(Contains(refused.Err, "holds 10000")) << refused.Err;
  const ToolRun brd = Krwtool({"import", big, "-o", dir.filePath("big.brd").toStdString()});
  EXPECT_EQ(brd.Exit, 0) << brd.Err;
  const auto parsed = kerrowr4::ParseBrd(kerrowr4::ReadWholeFile(dir.filePath("big.brd").toStdString()).value_or(""));
  EXPECT_TRUE(parsed.Accepted);
  EXPECT_EQ(parsed.Board.PartCount(), 10001);
}

TEST(KrwtoolImport, TheBrdOpensInTheOlderViewerAtZeroInMilsAndItsSearchesFindEveryName) {
  QTemporaryDir dir;
  const std::string out = dir.filePath("ecc.brd").toStdString();
  const ToolRun run = Krwtool({"import", Cad("ecc83-pp.cad"), "-o", out, "--probe-every-net"});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  kerrowr4::BrdParseResult parsed = kerrowr4::ParseBrd(kerrowr4::ReadWholeFile(out).value_or(""));
  ASSERT_TRUE(parsed.Accepted);
  kerrowr4::BrdBoard& board = parsed.Board;
  // The outline 6.825 - 4.775 = 2.05 in wide, 1.825 in high, its corner at 0,0.
  EXPECT_EQ(board.FileWidth, 2050);
  EXPECT_EQ(board.FileHeight, 1825);
  std::int32_t minX = 1 << 30, minY = 1 << 30;
  for (const auto& p : board.Outline) {
    minX = std::min(minX, p.X);
    minY = std::min(minY, p.Y);
  }
  EXPECT_EQ(minX, 0);
  EXPECT_EQ(minY, 0);
  EXPECT_EQ(board.PartCount(), 15);
  EXPECT_EQ(board.PinCount(), 33);
  EXPECT_EQ(board.NetCount(), 13);
  EXPECT_EQ(board.NailCount(), 9);  // four nets of one pin get no probe
  // C1 pin 1 at (5.575, -3.925) in: 800 mils from the left edge (4.775),
  // 1450 mils above the bottom edge (-5.375). C1 is a top part, so its pins
  // are written where the top view draws them unmirrored: 2 half(1825) -
  // 1450 = 374, 375 mils below the top edge less the mil the halving drops.
  EXPECT_EQ(board.Pins[0].X, 800);
  EXPECT_EQ(board.Pins[0].Y, 374);

  kerrowr4::BrdViewState view;
  view.Loaded = true;
  kerrowr4::MemoLines memo;
  for (const auto& part : board.Parts) {
    std::string text = part.Name;
    kerrowr4::SearchDeviceEntry(board, view, text, memo);
    EXPECT_FALSE(Contains(memo.back(), "not found")) << memo.back();
  }
  for (int n = 1; n <= board.NetCount(); ++n) {
    std::string text = kerrowr4::NetName(board, n);
    kerrowr4::SearchNetNameEntry(board, view, 1, text, memo);
    EXPECT_FALSE(Contains(memo.back(), "not found")) << memo.back();
  }
}

// Wrong before: a test point on a net named in UTF-8 made import refuse
// the .krw ("line 16 of its text: byte 0xA5 would be stored as a line
// feed"), the .krw it did write broke the board file rules with empty
// lines, and dump wrote each byte of a name as a Latin-1 character
// ("GND_\u00C3\u0084...").
TEST(KrwtoolImport, NamesPastAsciiImportToAKrwThatKeepsTheRulesAndDumpAsTheyRead) {
  QTemporaryDir dir;
  const std::string net = "GND_\xC3\x84\xC3\x96_\xE6\x8E\xA5\xE5\x9C\xB0";  // GND_ÄÖ_接地
  const std::string read = R"j("GND_\u00C4\u00D6_\u63A5\u5730")j";
  std::string cad =
      "$HEADER\nGENCAD 1.4\nUNITS MM\n$ENDHEADER\n$BOARD\nLINE 0 0 50 0\nLINE 50 0 50 30\n"
      "LINE 50 30 0 30\nLINE 0 30 0 0\n$ENDBOARD\n$SHAPES\nSHAPE S\nPIN 1 P 0 0 TOP 0 0\n"
      "PIN 2 P 2 0 TOP 0 0\n$ENDSHAPES\n$COMPONENTS\n";
  std::string signalLines = "$SIGNALS\nSIGNAL " + net + "\n";
  std::string testpins = "$TESTPINS\n";
  for (int i = 1; i <= 130; ++i) {  // a nail and a pin on every line number
    const std::string ref = "R\xC3\xA9" + std::to_string(i);
    const std::string x = std::to_string(i * 0.3);
    cad += "COMPONENT " + ref + "\nPLACE " + x + " 10\nLAYER TOP\nSHAPE S 0 0\n";
    signalLines += "NODE " + ref + " 1\nNODE " + ref + " 2\n";
    testpins += "TESTPIN " + std::to_string(i) + " " + x + " 10 " + net + " TOP\n";
  }
  cad += "$ENDCOMPONENTS\n" + signalLines + "$ENDSIGNALS\n" + testpins + "$ENDTESTPINS\n";
  const std::string in = Write(dir, "utf8.cad", cad);
  const std::string out = dir.filePath("utf8.krw").toStdString();
  const ToolRun run = Krwtool({"import", in, "-o", out});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  const ToolRun check = Krwtool({"check", out});
  EXPECT_EQ(check.Exit, 0) << check.Out << check.Err;

  const ToolRun dumpCad = Krwtool({"dump", in});
  ASSERT_EQ(dumpCad.Exit, 0) << dumpCad.Err;
  EXPECT_TRUE(Contains(dumpCad.Out, "\"NetName\":" + read)) << dumpCad.Out.substr(0, 600);
  EXPECT_TRUE(Contains(dumpCad.Out, R"j("PartName":"R\u00E9130")j")) << dumpCad.Out.substr(0, 600);
  EXPECT_FALSE(Contains(dumpCad.Out, "\\u00C3")) << dumpCad.Out.substr(0, 600);
  // The .krw reads back to the very board the CAD file gives.
  const ToolRun dumpKrw = Krwtool({"dump", out});
  ASSERT_EQ(dumpKrw.Exit, 0) << dumpKrw.Err;
  EXPECT_EQ(dumpKrw.Out, dumpCad.Out);
}

TEST(KrwtoolImport, DumpAndRenderTakeCadFilesDirectly) {
  const ToolRun dump = Krwtool({"dump", Cad("eagle-dmx.ipc")});
  ASSERT_EQ(dump.Exit, 0) << dump.Err;
  EXPECT_TRUE(Contains(dump.Out, "\"PinCount\":91")) << dump.Out.substr(0, 200);
  QTemporaryDir dir;
  const std::string png = dir.filePath("e.png").toStdString();
  const ToolRun render = Krwtool({"render", Cad("ecc83-pp.cad"), "-o", png, "--size", "400x300"});
  ASSERT_EQ(render.Exit, 0) << render.Err;
  EXPECT_TRUE(QFile::exists(QString::fromStdString(png)));
}

}  // namespace
}  // namespace kerrow
