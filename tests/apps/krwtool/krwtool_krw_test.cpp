// krwtool's .krw commands, run as the built program on good and bad files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_fixtures.h"
#include "line_primitives.h"
#include "run_tool.h"
#include "test_paths.h"

namespace kerrow {
namespace {

using test::Krw;
using test::ReadAll;
using test::RunTool;
using test::TempDir;
using test::ToolRun;

ToolRun Krwtool(const std::vector<std::string>& args) {
  return RunTool(KRWTOOL_PATH, args);
}

std::string SmallBoardText() {
  return ReadAll(TestDataDir() + "/krw/small_board.txt");
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

int LineCount(const std::string& text) {
  int lines = 0;
  for (const char c : text) lines += c == '\n';
  return lines;
}

TEST(KrwtoolEncode, EncodeAndDecodeRoundTrip) {
  TempDir dir;
  const std::string plain = SmallBoardText();
  ASSERT_FALSE(plain.empty());
  const std::string plainPath = dir.Write("board.txt", plain);
  const ToolRun encode = Krwtool({"encode", plainPath, dir.File("board.krw")});
  ASSERT_EQ(encode.Exit, 0) << encode.Err;
  EXPECT_EQ(ReadAll(dir.File("board.krw")), Krw(plain));
  const ToolRun decode = Krwtool({"decode", dir.File("board.krw"), dir.File("back.txt")});
  ASSERT_EQ(decode.Exit, 0) << decode.Err;
  EXPECT_EQ(ReadAll(dir.File("back.txt")), plain);
}

// The two worked examples as raw bytes: line 1 stores "Part", line 5 the
// pins header.
TEST(KrwtoolDecode, WorkedExampleBytes) {
  std::string stored = "\x50\x3F\x2E\x2C\n";
  for (int line = 2; line <= 4; ++line) {
    std::string x = "x";
    DescrambleLine(x.data(), line);
    stored += x + "\n";
  }
  stored += "\x68\x68\x34\x3B\x36\x31\x76\x43\x31\x41\x66\x66\n";
  TempDir dir;
  const ToolRun decode = Krwtool({"decode", dir.Write("ex.krw", stored), dir.File("ex.txt")});
  ASSERT_EQ(decode.Exit, 0) << decode.Err;
  EXPECT_EQ(ReadAll(dir.File("ex.txt")), "Part\nx\nx\nx\n<<pins.asc>>\n");
}

TEST(KrwtoolEncode, RefusesAByteThatCannotBeStoredAndWritesNothing) {
  TempDir dir;
  // On line 2 (k = 2) the byte 0x97 would be stored as 159 + 2 - 0x97 = 10.
  const std::string plainPath = dir.Write("bad.txt", "<<format.asc>>\nX Y \x97 Radius\n");
  const std::string out = dir.Write("out.krw", "earlier content");
  const ToolRun run = Krwtool({"encode", plainPath, out});
  EXPECT_EQ(run.Exit, 1);
  EXPECT_EQ(LineCount(run.Err), 1);
  EXPECT_TRUE(Contains(run.Err, "line 2, column 5")) << run.Err;
  EXPECT_TRUE(Contains(run.Err, "0x97")) << run.Err;
  EXPECT_TRUE(Contains(run.Err, "nothing written")) << run.Err;
  EXPECT_EQ(ReadAll(out), "earlier content");

  const ToolRun zero =
      Krwtool({"encode", dir.Write("zero.txt", std::string("ab\0c\n", 5)), dir.File("new.krw")});
  EXPECT_EQ(zero.Exit, 1);
  EXPECT_TRUE(Contains(zero.Err, "line 1, column 3")) << zero.Err;
  EXPECT_FALSE(std::filesystem::exists(dir.File("new.krw")));
}

TEST(KrwtoolEncode, RefusesALineLongerThan254WithItsLineFeed) {
  TempDir dir;
  const std::string fits = std::string(253, 'a') + "\n";
  const ToolRun ok = Krwtool({"encode", dir.Write("fits.txt", fits), dir.File("fits.krw")});
  EXPECT_EQ(ok.Exit, 0) << ok.Err;
  const std::string tooLong = "x\n" + std::string(254, 'a') + "\n";
  const ToolRun run = Krwtool({"encode", dir.Write("long.txt", tooLong), dir.File("long.krw")});
  EXPECT_EQ(run.Exit, 1);
  EXPECT_TRUE(Contains(run.Err, "line 2")) << run.Err;
  EXPECT_TRUE(Contains(run.Err, "254 characters")) << run.Err;
  EXPECT_FALSE(std::filesystem::exists(dir.File("long.krw")));
}

TEST(KrwtoolCheck, GoodFilePasses) {
  TempDir dir;
  const ToolRun run = Krwtool({"check", dir.Write("good.krw", Krw(SmallBoardText()))});
  EXPECT_EQ(run.Exit, 0) << run.Out << run.Err;
  EXPECT_TRUE(Contains(run.Out, "no breaches")) << run.Out;
}

// Stored line n of a plain text, for files encode would refuse to write.
std::string Scrambled(std::string line, int number) {
  for (char& c : line) c = static_cast<char>(ScrambleByte(static_cast<unsigned char>(c), number));
  return line;
}

struct BreachCase {
  const char* name;
  std::string stored;
  std::vector<std::string> expected;  // each a piece of one reported line
};

TEST(KrwtoolCheck, ReportsEveryBreachOneLineEach) {
  const std::string header = "<<format.asc>>\nX Y Radius\n0 0 0\n<<nails.asc>>\n";
  const std::string good = Krw(SmallBoardText());
  const std::string pins = "<<pins.asc>>\nPart U1 (T)\n1 1 0 0 0 N 0\n";
  std::string tooLong = Krw("<<format.asc>>\nX Y Radius\n");
  tooLong += Scrambled(std::string(260, '1'), 3) + "\n" +
             Krw("\n\n\n<<nails.asc>>\n<<pins.asc>>\n").substr(3);
  std::string ctrlZ = good;
  ctrlZ[good.find('\n') + 2] = 26;
  const BreachCase cases[] = {
      {"empty line", Krw(header + "\n" + "x\n<<pins.asc>>\n"), {":5: empty line"}},
      {"line too long", tooLong, {":3: 261 characters"}},
      {"missing outline header",
       Krw("<<nails.asc>>\n$1 0 0 a b (T) #1 N\nx\n" + pins),
       {"no <<format.asc>> header"}},
      {"missing nails and pins headers",
       Krw("<<format.asc>>\nX Y Radius\n1 1 1\n"),
       {"no <<nails.asc>> header", "no <<pins.asc>> header"}},
      {"misordered headers",
       Krw("<<nails.asc>>\nx\n<<format.asc>>\n" + pins),
       {":1: <<nails.asc>> header comes before the <<format.asc>> header (line 3)"}},
      {"second header",
       Krw(header + "x\n<<pins.asc>>\n<<pins.asc>>\n"),
       {":7: a second <<pins.asc>> header"}},
      {"pin line before the first part header",
       Krw(header + "x\n<<pins.asc>>\n1 1 0 0 0 N 0\nPart U1 (T)\n"),
       {":7: a pin line before the first part header"}},
      {"nail line lost before the pins header",
       Krw("<<format.asc>>\n<<nails.asc>>\n$1 0 0 a b (T) #1 N\n$2 0 0 a b (T) #1 N\n" + pins),
       {":4: a nail line just before the <<pins.asc>> header"}},
      {"byte 26", ctrlZ, {":2: column 2: byte 26"}},
      {"rows beyond the outline table",
       [] {
         std::string plain = "<<format.asc>>\nX Y Radius\n";
         for (int i = 0; i < 1003; ++i) plain += "1 2 3\n";
         return Krw(plain + "<<nails.asc>>\nx\n<<pins.asc>>\n");
       }(),
       {"1003 outline points; the table holds 1000, so 3 are dropped"}},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ToolRun run = Krwtool({"check", dir.Write("bad.krw", c.stored)});
    EXPECT_EQ(run.Exit, 1) << run.Out << run.Err;
    EXPECT_TRUE(run.Err.empty()) << run.Err;
    for (const std::string& piece : c.expected) EXPECT_TRUE(Contains(run.Out, piece)) << run.Out;
    // Every breach is one line that names the file.
    std::size_t pos = 0;
    while (pos < run.Out.size()) {
      EXPECT_EQ(run.Out.compare(pos, dir.File("bad.krw").size(), dir.File("bad.krw")), 0);
      pos = run.Out.find('\n', pos) + 1;
    }
  }
}

TEST(KrwtoolCheck, CountsRowsBeyondEveryTable) {
  std::string plain = "<<format.asc>>\nX Y Radius\n1 1 1\n<<nails.asc>>\n";
  for (int i = 1; i <= 4098; ++i) plain += "$" + std::to_string(i) + " 1 2 a b (B) #1 N\n";
  plain += "end\n<<pins.asc>>\n";
  for (int i = 1; i <= 10001; ++i) plain += "Part R" + std::to_string(i) + " (T)\n";
  plain += "1 1 0 0 0 N 0\n";
  TempDir dir;
  const ToolRun run = Krwtool({"check", dir.Write("big.krw", Krw(plain))});
  EXPECT_EQ(run.Exit, 1);
  EXPECT_TRUE(Contains(run.Out, "4098 nails; the table holds 4096, so 2 are dropped")) << run.Out;
  EXPECT_TRUE(Contains(run.Out, "10001 parts; the table holds 10000, so 1 are dropped")) << run.Out;
  EXPECT_TRUE(Contains(run.Out, "1 pins; the table holds 50000")) << run.Out;
}

TEST(KrwtoolDump, PrintsTheStoredRowsAsOneJsonObject) {
  TempDir dir;
  const ToolRun run = Krwtool({"dump", dir.Write("small.krw", Krw(SmallBoardText()))});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  EXPECT_EQ(
      run.Out,
      R"j({"OutlineCount":4,"NailCount":2,"PartLast":1,"PinCount":5,"MinPinSpacing":0.100000381,)j"
      R"j("PinsSectionFound":true,"NailsSectionFound":true,)j"
      R"j("Dropped":{"Outline":0,"Nails":0,"Parts":0,"Pins":0},)j"
      R"j("Outline":[{"X":0,"Y":0,"Radius":0},{"X":40.5,"Y":0,"Radius":0},)j"
      R"j({"X":40.5,"Y":30.25,"Radius":1.5},{"X":0,"Y":0,"Radius":0}],)j"
      R"j("Nails":[{"NetName":"GND","Side":"(B)","X":5,"Y":5,"NailNumber":1,"Field7Value":1001},)j"
      R"j({"NetName":"VCC","Side":"(T)","X":10.125,"Y":5,"NailNumber":12,"Field7Value":1012}],)j"
      R"j("Parts":[{"Name":"U1","Side":"(T)","MinX":5,"MaxX":7.5,"MinY":5,"MaxY":9},)j"
      R"j({"Name":"R1","Side":"(B)","MinX":20,"MaxX":22.5,"MinY":10,"MaxY":10.1000004}],)j"
      R"j("Pins":[)j"
      R"j({"PartName":"U1","Side":"(T)","PinName":"1","NetName":"GND","X":5,"Y":5,)j"
      R"j("PinNumber":1,"Field5Value":0,"NailNumber":1},)j"
      R"j({"PartName":"U1","Side":"(T)","PinName":"2","NetName":"VCC","X":7.5,"Y":5,)j"
      R"j("PinNumber":2,"Field5Value":0,"NailNumber":12},)j"
      R"j({"PartName":"U1","Side":"(T)","PinName":"3","NetName":"N1","X":7.5,"Y":9,)j"
      R"j("PinNumber":3,"Field5Value":0,"NailNumber":0},)j"
      R"j({"PartName":"R1","Side":"(B)","PinName":"1","NetName":"N1","X":20,"Y":10,)j"
      R"j("PinNumber":1,"Field5Value":1,"NailNumber":0},)j"
      R"j({"PartName":"R1","Side":"(B)","PinName":"2","NetName":"GND","X":22.5,"Y":10.1000004,)j"
      R"j("PinNumber":2,"Field5Value":1,"NailNumber":1}]})j"
      "\n");
}

TEST(KrwtoolDump, EscapesTextsAndWritesNonFiniteAsNull) {
  // A part name with a quote, a backslash, a tab, a control byte and bytes
  // above 0x7F; a pin at 1e39 (beyond the 32-bit float range).
  const std::string plain = std::string("<<pins.asc>>\nPart A\"\\\t\x01\xE9\xFF (T)\n") +
                            "1 1 1e39 -1e39 0 N 0\n2 2 0.1 0.2 0 N 0\n";
  TempDir dir;
  const ToolRun run = Krwtool({"dump", dir.Write("esc.krw", Krw(plain))});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  EXPECT_TRUE(Contains(run.Out, R"j("Name":"A\"\\\t\u0001\u00E9\u00FF")j")) << run.Out;
  EXPECT_TRUE(Contains(run.Out, R"j("X":null,"Y":null)j")) << run.Out;
  EXPECT_TRUE(Contains(run.Out, R"j("X":0.100000001,"Y":0.200000003)j")) << run.Out;
  EXPECT_TRUE(Contains(run.Out, R"j("NailCount":0)j")) << run.Out;
  EXPECT_TRUE(Contains(run.Out, R"j("OutlineCount":0)j")) << run.Out;
  EXPECT_TRUE(Contains(run.Out, R"j("Nails":[],)j")) << run.Out;
}

struct BadInput {
  const char* name;
  std::string path;
  const char* message;
};

TEST(KrwtoolBadInput, OneLineOnStderrAndNonZeroExit) {
  TempDir dir;
  std::string binary;
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 37) % 256);
  const BadInput inputs[] = {
      {"missing file", dir.File("missing.krw"), "cannot open"},
      {"folder", dir.Path().string(), "folder"},
      {"binary file", dir.Write("binary.krw", binary), "not a Kerrow board file"},
      {"plain board text", dir.Write("plain.krw", SmallBoardText()), "plain board text"},
      {"empty file", dir.Write("empty.krw", ""), "empty"},
      {"another format", dir.Write("other.krw", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"),
       "not a Kerrow board file"},
  };
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.name);
    for (const char* command : {"dump", "check", "decode"}) {
      SCOPED_TRACE(command);
      std::vector<std::string> args = {command, input.path};
      if (std::string(command) == "decode") args.push_back(dir.File("out.txt"));
      const ToolRun run = Krwtool(args);
      EXPECT_GT(run.Exit, 0);
      EXPECT_EQ(LineCount(run.Err), 1) << run.Err;
      EXPECT_TRUE(Contains(run.Err, input.message)) << run.Err;
      EXPECT_TRUE(run.Out.empty()) << run.Out;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.txt")));
  const ToolRun encode = Krwtool({"encode", dir.File("missing.txt"), dir.File("x.krw")});
  EXPECT_EQ(encode.Exit, 1);
  EXPECT_EQ(LineCount(encode.Err), 1);
  const ToolRun usage = Krwtool({"dump"});
  EXPECT_EQ(usage.Exit, 2);
  EXPECT_EQ(LineCount(usage.Err), 1);
}

// Truncated prefixes of a good file through the programs (every prefix runs
// in-process in the board tests; here a spread of them end to end).
// A board cut off inside its last pin line was dumped in silence (exit 0,
// no field saying so) while the window said the file looks cut off: the
// dump's JSON and standard error say it, and so does repair-list.
TEST(KrwtoolDump, TellsAFileCutOffInsideARecord) {
  std::string text = SmallBoardText();
  text = text.substr(0, text.rfind("22.5"));  // "2 2 " of the last pin line
  TempDir dir;
  const std::string path = dir.Write("cut.krw", Krw(text));
  const ToolRun dump = Krwtool({"dump", path});
  ASSERT_EQ(dump.Exit, 0) << dump.Err;
  const std::string said = "The board file looks cut off: its last line, ";
  EXPECT_TRUE(Contains(dump.Out, "\"CutOff\":\"" + said)) << dump.Out;
  EXPECT_TRUE(Contains(dump.Err, "krwtool: dump: " + path + ": " + said)) << dump.Err;
  EXPECT_EQ(LineCount(dump.Err), 1);
  const ToolRun list = Krwtool({"repair-list", path, dir.Write("ict.txt", "U1.1\n")});
  ASSERT_EQ(list.Exit, 0) << list.Err;
  EXPECT_TRUE(Contains(list.Err, "krwtool: repair-list: " + path + ": " + said)) << list.Err;
  // The whole file says nothing more than it always did.
  const ToolRun whole = Krwtool({"dump", dir.Write("small.krw", Krw(SmallBoardText()))});
  EXPECT_EQ(whole.Err, "");
  EXPECT_FALSE(Contains(whole.Out, "CutOff"));
}

TEST(KrwtoolTruncation, DumpAndCheckOnPrefixes) {
  const std::string stored = Krw(SmallBoardText());
  TempDir dir;
  for (std::size_t n = 0; n <= stored.size(); n += 1 + n / 8) {
    SCOPED_TRACE(n);
    const std::string path = dir.Write("prefix.krw", stored.substr(0, n));
    const ToolRun dump = Krwtool({"dump", path});
    ASSERT_GE(dump.Exit, 0) << dump.Err;
    ASSERT_TRUE(dump.Exit == 0 || LineCount(dump.Err) == 1) << dump.Err;
    const ToolRun check = Krwtool({"check", path});
    ASSERT_GE(check.Exit, 0) << check.Err;
  }
}

}  // namespace
}  // namespace kerrow
