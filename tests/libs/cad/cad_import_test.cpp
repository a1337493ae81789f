// The probe rule, and the ways from a CAD board into the board model and
// the .krw text: both must give the same board a .krw reading gives.
#include <memory>

#include "board_file_check.h"
#include "cad_test_support.h"
#include "krw_codec.h"
#include "section_readers.h"

namespace kerrow::cad::test {
namespace {

std::string Record(const char* code, const std::string& net, const std::string& ref,
                   const std::string& pin, const char* access, int x, int y) {
  char line[128];
  std::snprintf(line, sizeof line, "%s%-14.14s   %-6.6s%c%-4.4s    D0300PA%sX%+07dY%+07d\n", code,
                net.c_str(), ref.c_str(), pin.empty() ? ' ' : '-', pin.c_str(), access, x, y);
  return line;
}

const CadNail* NailOn(const CadBoard& board, const std::string& net) {
  for (const CadNail& nail : board.Nails)
    if (board.NetName(nail.Net) == net) return &nail;
  return nullptr;
}

TEST(ProbeRule, IpcNetsGetATestPointThenADrilledPadThenAnyPad) {
  const std::string text =
      "P  UNITS CUST 0\n" +
      // Net A: a surface pad, a via, then a test point: the test point wins.
      Record("327", "A", "U1", "1", "01", 100, 100) + Record("317", "A", "VIA", "", "00", 200, 200) +
      Record("327", "A", "tp7", "1", "02", 300, 300) +
      // Net B: a surface pad, then a drilled pad: the drilled pad (from below).
      Record("327", "B", "U1", "2", "01", 400, 400) + Record("317", "B", "J1", "1", "00", 500, 500) +
      // Net C: surface pads only: the first, reached from the top.
      Record("327", "C", "U1", "3", "01", 600, 600) + Record("327", "C", "U2", "1", "01", 700, 700) +
      // N/C gets none.
      Record("327", "N/C", "U2", "2", "01", 800, 800) + "999\n";
  CadBoard board = MustRead(text);
  EXPECT_EQ(ProposeProbes(board), 3);
  ASSERT_EQ(board.Nails.size(), 3u);
  // Numbered in the order the pins name the nets.
  EXPECT_EQ(board.NetName(board.Nails[0].Net), "A");
  EXPECT_EQ(board.Nails[0].Number, 1);
  EXPECT_NEAR(board.Nails[0].X, 300 * 0.00254, 1e-9);
  EXPECT_FALSE(board.Nails[0].Top);  // access 02
  EXPECT_NEAR(board.Nails[1].X, 500 * 0.00254, 1e-9);
  EXPECT_FALSE(board.Nails[1].Top);
  EXPECT_NEAR(board.Nails[2].X, 600 * 0.00254, 1e-9);
  EXPECT_TRUE(board.Nails[2].Top);
  for (const CadNail& nail : board.Nails) EXPECT_TRUE(nail.Proposed);
  // Once is enough: every net has its nail now.
  EXPECT_EQ(ProposeProbes(board), 0);
}

TEST(ProbeRule, GenCadPrefersTheSignalsViaThenItsFirstNodeAndNumbersAfterTheFilesNails) {
  const std::string text =
      "$HEADER\nUNITS MM\n$ENDHEADER\n"
      "$SHAPES\nSHAPE S\nPIN 1 P 0 0 TOP 0 0\nPIN 2 P 1 0 TOP 0 0\nPIN 3 P 2 0 TOP 0 0\n"
      "$ENDSHAPES\n"
      "$COMPONENTS\nCOMPONENT R1\nPLACE 10 10\nLAYER BOTTOM\nSHAPE S 0 0\n"
      "COMPONENT R2\nPLACE 20 10\nLAYER TOP\nSHAPE S 0 0\n$ENDCOMPONENTS\n"
      "$SIGNALS\nSIGNAL VIAD\nNODE R1 1\nNODE R2 3\nSIGNAL NODED\nNODE R2 2\nNODE R1 2\n"
      "SIGNAL HAS\nNODE R2 1\nSIGNAL LONE\nNODE R1 3\n$ENDSIGNALS\n"
      "$ROUTES\nROUTE VIAD\nVIA V 15 15 ALL 0.3\n$ENDROUTES\n"
      "$TESTPINS\nTESTPIN 40 20 10 HAS TOP\n$ENDTESTPINS\n";
  CadBoard board = MustRead(text);
  ASSERT_EQ(board.Nails.size(), 1u);
  EXPECT_EQ(ProposeProbes(board), 2);
  const CadNail* via = NailOn(board, "VIAD");
  ASSERT_NE(via, nullptr);
  EXPECT_EQ(via->Number, 41);
  EXPECT_DOUBLE_EQ(via->X, 15);
  EXPECT_FALSE(via->Top);  // a via is probed from below
  const CadNail* node = NailOn(board, "NODED");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->Number, 42);
  EXPECT_DOUBLE_EQ(node->X, 21);  // R2 pin 2, the signal's first NODE
  EXPECT_TRUE(node->Top);         // R2 is a top part
  // Wrong before: a net of one pin got a probe no tester can use.
  EXPECT_EQ(NailOn(board, "LONE"), nullptr);
  EXPECT_EQ(board.UntestableNets, 1u);
  EXPECT_NE(DescribeCounts(board).find(
                "3 nails (2 of them proposed probes; 1 nets of fewer than two pins get none)"),
            std::string::npos)
      << DescribeCounts(board);
}

// The board model filled directly equals the one the .krw readers make of
// the .krw text: the window and krwtool's .krw output show the same board.
TEST(BoardModel, DirectFillEqualsReadingTheKrwTextBack) {
  for (const char* name :
       {"ecc83-pp.cad", "ecc83-pp.d356", "eagle-dmx.ipc", "kicad-stackchan.ipc"}) {
    SCOPED_TRACE(name);
    CadBoard board = MustRead(Fixture(name));
    ProposeProbes(board);
    BoardData direct;
    ViewState view;
    FillBoardData(board, direct, view);

    std::string plain, problem, stored;
    ASSERT_TRUE(WriteKrwText(board, plain, problem)) << problem;
    ASSERT_TRUE(EncodeBoardText(plain, stored));
    BoardData read;
    ViewState view2;
    ReadBoardSectionsFromBytes(stored, read, view2);

    ASSERT_EQ(read.OutlineCount, direct.OutlineCount);
    ASSERT_EQ(read.NailCount, direct.NailCount);
    ASSERT_EQ(read.PartLast, direct.PartLast);
    ASSERT_EQ(read.PinCount, direct.PinCount);
    EXPECT_EQ(read.MinPinSpacing, direct.MinPinSpacing);
    EXPECT_EQ(read.PinsSectionFound, direct.PinsSectionFound);
    EXPECT_EQ(read.NailsSectionFound, direct.NailsSectionFound);
    for (int i = 0; i < direct.OutlineCount; ++i) {
      EXPECT_EQ(read.Outline[i].X, direct.Outline[i].X);
      EXPECT_EQ(read.Outline[i].Y, direct.Outline[i].Y);
    }
    for (int i = 0; i < direct.NailCount; ++i) {
      const NailRecord &a = read.Nails[i], &b = direct.Nails[i];
      EXPECT_EQ(a.NetName, b.NetName);
      EXPECT_EQ(a.Side, b.Side);
      EXPECT_EQ(a.X, b.X);
      EXPECT_EQ(a.Y, b.Y);
      EXPECT_EQ(a.NailNumber, b.NailNumber);
    }
    for (int i = 0; i <= direct.PartLast; ++i) {
      const PartRecord &a = read.Parts[i], &b = direct.Parts[i];
      EXPECT_EQ(a.Name, b.Name);
      EXPECT_EQ(a.Side, b.Side);
      EXPECT_EQ(a.MinX, b.MinX);
      EXPECT_EQ(a.MaxY, b.MaxY);
    }
    for (int i = 0; i <= direct.PinCount; ++i) {
      const PinRecord &a = read.Pins[i], &b = direct.Pins[i];
      EXPECT_EQ(a.PartName, b.PartName) << i;
      EXPECT_EQ(a.Side, b.Side) << i;
      EXPECT_EQ(a.PinName, b.PinName) << i;
      EXPECT_EQ(a.NetName, b.NetName) << i;
      EXPECT_EQ(a.X, b.X) << i;
      EXPECT_EQ(a.Y, b.Y) << i;
      EXPECT_EQ(a.PinNumber, b.PinNumber) << i;
      EXPECT_EQ(a.NailNumber, b.NailNumber) << i;
    }
  }
}

TEST(BoardModel, YIsNegatedAndPinsShowTheFirstNailOfTheirNet) {
  CadBoard board;
  board.Format = "test";
  const std::int32_t a = board.NetId("A"), b = board.NetId("B");
  board.Parts.push_back({"U1", false, 0, 0, {{"1", a, 1, 2, false}, {"x", b, 3, -4, true}}});
  board.Nails.push_back({7, a, 1, 2, true, false});
  board.Nails.push_back({3, a, 1, 2, true, false});
  board.Outline = {{0, 0}, {5, 0}};
  BoardData data;
  ViewState view;
  view.Rate_f = 3;
  FillBoardData(board, data, view);
  EXPECT_EQ(view.Rate_f, 1.0f);
  EXPECT_EQ(data.Pins[0].Y, -2.0f);
  EXPECT_EQ(data.Pins[1].Y, 4.0f);
  EXPECT_EQ(data.Pins[0].Side, "(B)");
  EXPECT_EQ(data.Pins[0].NailNumber, 7);  // nail order, not the smaller number
  EXPECT_EQ(data.Pins[1].NailNumber, 0);
  EXPECT_EQ(data.Pins[1].PinNumber, 2);   // "x" is no number: after the largest
  EXPECT_EQ(data.Nails[0].Y, -2.0f);
  EXPECT_EQ(data.Nails[0].Side, "(T)");
  EXPECT_EQ(data.Parts[0].MinY, -2.0f);
  EXPECT_EQ(data.Parts[0].MaxY, 4.0f);
  EXPECT_EQ(data.PartLast, 0);
}

TEST(BoardModel, ABoardBeyondATableIsNamedNotCut) {
  CadBoard board;
  board.Parts.resize(10001);
  std::string problem = CapacityProblem(board);
  EXPECT_NE(problem.find("10001 parts"), std::string::npos) << problem;
  EXPECT_NE(problem.find("parts table holds 10000"), std::string::npos) << problem;
  board.Parts.resize(1);
  board.Parts[0].Pins.resize(50001);
  EXPECT_NE(CapacityProblem(board).find("50001 pins"), std::string::npos);
  board.Parts[0].Pins.resize(1);
  board.Nails.resize(4097);
  EXPECT_NE(CapacityProblem(board).find("4097 nails"), std::string::npos);
  board.Nails.clear();
  board.Outline.resize(1001);
  EXPECT_NE(CapacityProblem(board).find("1001 outline points"), std::string::npos);
  board.Outline.resize(1000);
  EXPECT_EQ(CapacityProblem(board), "");
  // Proposals past the table: told apart, with the way to open the board.
  board.Nails.resize(4000);
  board.Nails.resize(4100, CadNail{0, kNoNetId, 0, 0, false, true});
  problem = CapacityProblem(board);
  EXPECT_NE(problem.find("4000 nails in the file and 100 proposed probes"), std::string::npos)
      << problem;
  EXPECT_NE(problem.find("Open it without proposed probes"), std::string::npos) << problem;
  // The file's own nails past it: the proposals are not the reason.
  board.Nails.assign(4097, CadNail{});
  board.Nails.resize(4100, CadNail{0, kNoNetId, 0, 0, false, true});
  EXPECT_NE(CapacityProblem(board).find("4100 nails; Kerrow's nails table"), std::string::npos)
      << CapacityProblem(board);
}

// Wrong before: a net named in UTF-8 made the .krw refused ("line 62 of
// its text: byte 0xC3") on every line number where the scrambling turns
// one of its bytes into a line feed, while the window opened the file. The
// pin lines were moved to a storable number by empty lines, which the board
// check calls a breach; the nail lines were not moved at all.
TEST(KrwText, NamesPastAsciiAreWrittenAsTheViewersReadThemBack) {
  CadBoard board;
  board.Format = "GenCAD";
  const std::string name = "GND_\xC3\x84\xC3\x96_\xE6\x8E\xA5\xE5\x9C\xB0";  // GND_ÄÖ_接地
  const std::int32_t net = board.NetId(name);
  for (int i = 0; i < 140; ++i) {  // every line number the scrambling tells apart
    board.Parts.push_back({"R\xC3\xA9" + std::to_string(i), true, 0, 0,
                           {{"1", net, i * 1.0, 0, false}, {"2", net, i * 1.0, 1, false}}});
    board.Nails.push_back({i + 1, net, i * 1.0, 0, i % 2 == 0, false});
  }
  board.Outline = {{-1, -1}, {150, -1}, {150, 2}, {-1, -1}};
  std::string plain, problem, stored;
  ASSERT_TRUE(WriteKrwText(board, plain, problem)) << problem;
  EncodeProblem encode;
  ASSERT_TRUE(EncodeBoardText(plain, stored, &encode)) << encode.Line << ": " << encode.What;
  EXPECT_EQ(CheckBoardFile(stored, "utf8.krw"), std::vector<std::string>{});
  auto read = std::make_unique<BoardData>();
  ViewState view;
  ReadBoardSectionsFromBytes(stored, *read, view);
  ASSERT_EQ(read->NailCount, 140);
  for (int i = 0; i < read->NailCount; ++i) {
    const NailRecord& nail = read->Nails[static_cast<std::size_t>(i)];
    EXPECT_EQ(nail.NetName, name) << i;
    EXPECT_EQ(nail.NailNumber, i + 1) << i;
    EXPECT_EQ(nail.X, static_cast<float>(i)) << i;
  }
  ASSERT_EQ(read->PinCount, 280);
  ASSERT_EQ(read->PartLast, 139);
  for (int i = 0; i < read->PinCount; ++i) {
    EXPECT_EQ(read->Pins[static_cast<std::size_t>(i)].NetName, name) << i;
    EXPECT_EQ(read->Pins[static_cast<std::size_t>(i)].PartName, "R\xC3\xA9" + std::to_string(i / 2));
    EXPECT_EQ(read->Pins[static_cast<std::size_t>(i)].NailNumber, 1) << i;
  }
}

TEST(KrwText, RefusesNamesTheKrwReadersWouldMisread) {
  const std::string longNet(260, 'N');
  const struct {
    const char* Name;
    std::string Net;
    std::string Says;
  } cases[] = {
      {"a net holding Part", "Partition", "holds 'Part'"},
      {"a net holding a section header", "x<<pins.asc>>", "section header <<pins.asc>>"},
      // Was told as "line 7 of its text" by the encoder, a line of a text
      // nobody sees.
      {"a net too long for a line", longNet,
       "pin U1.1 on net '" + longNet +
           "' makes a line of 272 characters; a .krw line holds at most 253"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    CadBoard board;
    board.Parts.push_back({"U1", true, 0, 0, {{"1", board.NetId(c.Net), 0, 0, false}}});
    std::string text = "kept", problem;
    EXPECT_FALSE(WriteKrwText(board, text, problem));
    EXPECT_NE(problem.find(c.Says), std::string::npos) << problem;
    EXPECT_EQ(text, "kept");
  }
}

}  // namespace
}  // namespace kerrow::cad::test
