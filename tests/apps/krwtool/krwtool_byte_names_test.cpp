// File names that are not UTF-8 (made on another system or under an old
// locale) given to krwtool on Unix. Since file access went through Qt, whose
// names are UTF-8 only, such a name was turned into another one and the file
// could not be opened; the name is now opened by its bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board_fixtures.h"
#include "run_tool.h"
#include "test_paths.h"

namespace kerrow {
namespace {

using test::ReadAll;
using test::RunTool;
using test::TempDir;
using test::ToolRun;

ToolRun Krwtool(const std::vector<std::string>& args) {
  return RunTool(KRWTOOL_PATH, args);
}

// Latin-1 "é" and a byte that no UTF-8 text holds.
const std::string kOdd = "pr\xE9t\xFF";

TEST(KrwtoolByteNames, InputsOpenByTheirBytes) {
  TempDir dir;
  const std::string plain = ReadAll(TestDataDir() + "/krw/small_board.txt");
  ASSERT_FALSE(plain.empty());
  const std::string plainPath = dir.Write(kOdd + ".txt", plain);
  const std::string krw = dir.File(kOdd + ".krw");

  const ToolRun encode = Krwtool({"encode", plainPath, dir.File("board.krw")});
  ASSERT_EQ(encode.Exit, 0) << encode.Err;
  std::filesystem::copy_file(dir.File("board.krw"), krw);

  const ToolRun decode = Krwtool({"decode", krw, dir.File("back.txt")});
  ASSERT_EQ(decode.Exit, 0) << decode.Err;
  EXPECT_EQ(ReadAll(dir.File("back.txt")), plain);
  const ToolRun check = Krwtool({"check", krw});
  EXPECT_EQ(check.Exit, 0) << check.Err;
  const ToolRun dump = Krwtool({"dump", krw});
  EXPECT_EQ(dump.Exit, 0) << dump.Err;
  EXPECT_EQ(dump.Out, Krwtool({"dump", dir.File("board.krw")}).Out);

  const std::string report = dir.Write(kOdd + "-report.txt", "OPEN U1.2\n");
  const ToolRun list = Krwtool({"repair-list", krw, report});
  EXPECT_EQ(list.Exit, 0) << list.Err;
  EXPECT_NE(list.Out.find("U1.2"), std::string::npos) << list.Out;

  const std::string brd = dir.File(kOdd + ".brd");
  std::filesystem::copy_file(SamplesDir() + "/demo.brd", brd);
  const ToolRun brdDump = Krwtool({"dump", brd});
  EXPECT_EQ(brdDump.Exit, 0) << brdDump.Err;
  EXPECT_EQ(brdDump.Out, Krwtool({"dump", SamplesDir() + "/demo.brd"}).Out);
}

// Qt cannot save under such a name: it would write another file (the odd
// bytes replaced), so the save is refused by name and nothing is written.
TEST(KrwtoolByteNames, AnOutputNamedSoIsRefusedNotRenamed) {
  TempDir dir;
  const std::string plainPath =
      dir.Write("board.txt", ReadAll(TestDataDir() + "/krw/small_board.txt"));
  const ToolRun encode = Krwtool({"encode", plainPath, dir.File(kOdd + ".krw")});
  EXPECT_EQ(encode.Exit, 1);
  EXPECT_NE(encode.Err.find("not UTF-8"), std::string::npos) << encode.Err;
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"board.txt"});
}

}  // namespace
}  // namespace kerrow
