// Nothing lost when KerrowR4 cannot write a board's .con file: "Set Default
// Size" into a read-only folder, onto a full disk or into a folder that is
// gone reports the failure (the window shows it in the error display), keeps
// the earlier .con file byte for byte and leaves no temporary file; opening a
// board whose .con file cannot be created says so in the memo and opens the
// board at size 2. Tests run as root, whom folder permissions do not stop:
// the failures are injected through platform::SetSaveFaultHook, and each case
// asserts that the seam was reached.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "brd_core_fixture.h"
#include "save_faults.h"

namespace r4test {
namespace {

using platform::SaveStage;
using namespace testsupport;

using ConNothingLost = CoreTest;

TEST_F(ConNothingLost, SetDefaultSizeKeepsTheEarlierConFile) {
  const std::string path = OpenBoard(SmallBoard(), "10");
  const std::string con = kerrowr4::ConFilePath(path);
  ASSERT_TRUE(core.Loaded());
  for (const SaveFaultCase& c : kSaveFaults) {
    SCOPED_TRACE(c.situation);
    std::string text = "50";
    kerrowr4::CommandStatus status;
    {
      InjectedSaveFault fault(c.stage);
      status = core.SetDefaultSize(text);
      ASSERT_EQ(fault.Failures(), 1);
    }
    EXPECT_FALSE(status.Ok());
    EXPECT_NE(status.Error.find(con), std::string::npos) << status.Error;
    EXPECT_EQ(ReadFile(con), "10");
    EXPECT_EQ(FilesIn(dir.dir.path().toStdString()),
              (std::vector<std::string>{"board.brd", "board.con"}));
    // The size still applies to this session, and the board stays usable.
    EXPECT_EQ(core.View().DefaultSize, 50);
    EXPECT_TRUE(core.Loaded());
  }
  // The next save that can write replaces the file whole.
  std::string text = "7";
  EXPECT_TRUE(core.SetDefaultSize(text).Ok());
  EXPECT_EQ(ReadFile(con), "7");
}

TEST_F(ConNothingLost, OpeningWithoutAConFileThatCannotBeCreated) {
  for (const SaveFaultCase& c : kSaveFaults) {
    SCOPED_TRACE(c.situation);
    const std::string path = dir.Write("fresh.brd", SmallBoard());
    {
      InjectedSaveFault fault(c.stage);
      core.Open(path);
      ASSERT_EQ(fault.Failures(), 1);
    }
    ASSERT_TRUE(core.Loaded());
    EXPECT_EQ(core.View().DefaultSize, 2);
    const std::vector<std::string> memo = Memo();
    ASSERT_GE(memo.size(), 3u);
    EXPECT_NE(memo[memo.size() - 2].find("fresh.con"), std::string::npos) << memo[memo.size() - 2];
    EXPECT_EQ(memo.back(), "OK.");
    EXPECT_EQ(FilesIn(dir.dir.path().toStdString()), std::vector<std::string>{"fresh.brd"});
    core.Close();
  }
}

TEST_F(ConNothingLost, FolderThatIsGone) {
  // The board's folder is removed while the board is open and a regular
  // file takes its name: Set Default Size fails for real and says so.
  const std::string folder = dir.Path("boards");
  std::filesystem::create_directory(folder);
  const std::string path = dir.Write("boards/gone.brd", SmallBoard());
  dir.Write("boards/gone.con", "10");
  core.Open(path);
  ASSERT_TRUE(core.Loaded());
  std::filesystem::remove_all(folder);
  dir.Write("boards", "a regular file");
  std::string text = "20";
  const kerrowr4::CommandStatus status = core.SetDefaultSize(text);
  EXPECT_FALSE(status.Ok());
  EXPECT_NE(status.Error.find("gone.con"), std::string::npos) << status.Error;
  EXPECT_NE(status.Error.find("Not a directory"), std::string::npos) << status.Error;
  EXPECT_EQ(ReadFile(folder), "a regular file");
  EXPECT_TRUE(core.Loaded());
}

}  // namespace
}  // namespace r4test
