// krwtool repair-list: a failure report resolved on the small fixture board,
// printed as one JSON object; reports and boards that cannot be read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_fixtures.h"
#include "run_tool.h"
#include "test_paths.h"

namespace kerrow {
namespace {

using test::RunTool;
using test::TempDir;
using test::ToolRun;

ToolRun Krwtool(const std::vector<std::string>& args) {
  return RunTool(KRWTOOL_PATH, args);
}

// The fixture board (U1 on top with pins 1-3, R1 below with pins 1-2, nails
// 1 and 12), with a part TP9 that has no pins.
std::string Board(const TempDir& dir) {
  const std::string plain = test::ReadAll(TestDataDir() + "/krw/small_board.txt");
  EXPECT_FALSE(plain.empty());
  return dir.Write("small.krw", test::Krw(plain + "Part TP9 (T)\n"));
}

TEST(KrwtoolRepairList, PrintsEveryItemWithWhatItNames) {
  TempDir dir;
  const std::string report = dir.Write("report.txt",
                                       "# ICT run 7, fixture 3\n"
                                       "OPEN U1.2\n"
                                       "SHORT nails 1,#12; gnd\n"
                                       "r1 value low 12.3k\r\n"
                                       "\n"
                                       "   #12 open\n"
                                       "tp9 \"quoted\"\n"
                                       "U7.3 missing");
  const ToolRun run = Krwtool({"repair-list", Board(dir), report});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  // Written with ' for " to keep the expected output readable.
  std::string expected =
      "{'items':["
      "{'line':2,'text':'OPEN U1.2','elements':[{'kind':'pin','token':'U1.2','part':'U1',"
      "'pin':2,'name':'2','side':'(T)','x':7.5,'y':5}],'unresolved':['OPEN'],'missing':[]},"
      "{'line':3,'text':'SHORT nails 1,#12; gnd','elements':["
      "{'kind':'nail','token':'1','nail':1,'side':'(B)','net':'GND','x':5,'y':5},"
      "{'kind':'nail','token':'#12','nail':12,'side':'(T)','net':'VCC','x':10.125,'y':5},"
      "{'kind':'net','token':'gnd','net':'GND','pins':2,'nails':1}],"
      "'unresolved':['SHORT','nails'],'missing':[]},"
      "{'line':4,'text':'r1 value low 12.3k','elements':[{'kind':'part','token':'r1',"
      "'part':'R1','side':'(B)','x':21.25,'y':10.0500002}],"
      // 12.3k is a value, context like the words before it.
      "'unresolved':['value','low','12.3k'],'missing':[]},"
      "{'line':6,'text':'   #12 open','elements':[{'kind':'nail','token':'#12','nail':12,"
      "'side':'(T)','net':'VCC','x':10.125,'y':5}],'unresolved':['open'],'missing':[]},"
      "{'line':7,'text':'tp9 QquotedQ','elements':[{'kind':'part','token':'tp9','part':'TP9',"
      "'side':'(T)','x':null,'y':null}],'unresolved':['QquotedQ'],'missing':[]},"
      "{'line':8,'text':'U7.3 "
      "missing','elements':[],'unresolved':['U7.3','missing'],'missing':['U7.3']}]}\n";
  for (char& c : expected) c = c == '\'' ? '"' : c;
  // Q: a quote inside a text, escaped.
  for (std::size_t q; (q = expected.find('Q')) != std::string::npos;) {
    expected.replace(q, 1, "\\\"");
  }
  EXPECT_EQ(run.Out, expected);
}

// A .brd board goes through KerrowR4's rows to the same resolver: pins by
// their number within the part, names whatever their case.
TEST(KrwtoolRepairList, ReadsBrdBoardsToo) {
  TempDir dir;
  const std::string report =
      dir.Write("report.txt", "u1.3 open\nr2\nnet gnd\n#5 no contact\nX99 gone\n");
  const ToolRun run = Krwtool({"repair-list", SamplesDir() + "/demo.brd", report});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  const std::string expected[] = {
      "{\"line\":1,\"text\":\"u1.3 open\",\"elements\":[{\"kind\":\"pin\",\"token\":\"u1.3\","
      "\"part\":\"U1\",\"pin\":3,\"name\":\"3\",\"side\":\"(T)\",\"x\":874,\"y\":5087}]",
      "{\"kind\":\"part\",\"token\":\"r2\",\"part\":\"R2\",\"side\":\"(T)\",\"x\":2280,\"y\":4900}",
      "{\"kind\":\"net\",\"token\":\"gnd\",\"net\":\"GND\",\"pins\":24,\"nails\":7}",
      "{\"kind\":\"nail\",\"token\":\"#5\",\"nail\":5,\"side\":\"(T)\",\"net\":\"N0003\"",
      "\"elements\":[],\"unresolved\":[\"X99\",\"gone\"],\"missing\":[\"X99\"]",
  };
  for (const std::string& e : expected) EXPECT_NE(run.Out.find(e), std::string::npos) << e << "\n" << run.Out;

  // A .brd file whose check fails names nothing.
  const ToolRun refused =
      Krwtool({"repair-list", dir.Write("bad.brd", "12345\nBRDOUT: 1 10 10\n0 0\n"), report});
  EXPECT_EQ(refused.Exit, 1);
  EXPECT_EQ(refused.Out, "");
  EXPECT_NE(refused.Err.find("not a Kerrow Brd File"), std::string::npos) << refused.Err;
}

TEST(KrwtoolRepairList, EmptyReportAndTheItemCap) {
  TempDir dir;
  const std::string board = Board(dir);
  const ToolRun empty = Krwtool({"repair-list", board, dir.Write("empty.txt", "# nothing\n")});
  EXPECT_EQ(empty.Exit, 0) << empty.Err;
  EXPECT_EQ(empty.Out, "{\"items\":[]}\n");

  std::string many;
  for (int i = 0; i <= 100000; ++i) many += "R1\n";
  const ToolRun cut = Krwtool({"repair-list", board, dir.Write("many.txt", many)});
  EXPECT_EQ(cut.Exit, 0) << cut.Err;
  EXPECT_NE(cut.Out.find("{\"line\":100000,"), std::string::npos);
  EXPECT_EQ(cut.Out.find("{\"line\":100001,"), std::string::npos);
  const std::string end = "\"unresolved\":[],\"missing\":[]}],\"truncated\":true}\n";
  EXPECT_EQ(cut.Out.substr(cut.Out.size() - end.size()), end);
}

// A UTF-8 report was written byte by byte as Latin-1 ("Ω" became "Î©").
TEST(KrwtoolRepairList, TextReadsAsTheWindowShowsIt) {
  TempDir dir;
  const std::string board = Board(dir);
  const struct {
    const char* what;
    std::string report;
    std::string text;  // the JSON text of the one item
  } cases[] = {
      {"UTF-8", "U1.2 12\xCE\xA9 low\n", "U1.2 12\\u03A9 low"},
      {"Big5", "U1.2 \xB5\x75\xB8\xF4\n", "U1.2 \\u77ED\\u8DEF"},
      {"neither: Latin-1", "U1.2 \xFF\xFF\n", "U1.2 \\u00FF\\u00FF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ToolRun run = Krwtool({"repair-list", board, dir.Write("report.txt", c.report)});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    EXPECT_NE(run.Out.find("\"text\":\"" + c.text + "\""), std::string::npos) << run.Out;
  }
}

TEST(KrwtoolRepairList, WhatCannotBeReadIsToldOnStderr) {
  TempDir dir;
  const std::string board = Board(dir);
  std::filesystem::create_directory(dir.Path() / "folder");
  const struct {
    const char* what;
    std::vector<std::string> args;
    int exit;
    std::string told;
  } cases[] = {
      {"a report that is a folder", {board, dir.File("folder")}, 1, "it is a folder"},
      {"a missing report", {board, dir.File("gone.txt")}, 1, "gone.txt"},
      {"a binary report",
       {board, dir.Write("bin.txt", std::string("OPEN\0U1", 7))},
       1,
       "not a plain-text report"},
      {"a board that is no board",
       {dir.Write("no.krw", "hello\n"), board},
       1,
       "not a Kerrow board file"},
      {"one argument", {board}, 2, "needs BOARD.krw and REPORT.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args{"repair-list"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolRun run = Krwtool(args);
    EXPECT_EQ(run.Exit, c.exit);
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err.find(c.told), std::string::npos) << run.Err;
  }
}

}  // namespace
}  // namespace kerrow
