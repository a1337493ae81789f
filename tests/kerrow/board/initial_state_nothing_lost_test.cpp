// Nothing lost when "Save to be Initial State" cannot write: a read-only
// folder (the temporary file cannot be created, or the rename is refused), a
// full disk (write or flush fails) and a folder that is gone. The save
// reports the failure with the file named, the earlier file keeps every byte,
// and no temporary file is left. Tests run as root, whom folder permissions
// do not stop, so the failures are injected through the platform's save seam
// (SetSaveFaultHook) and each case asserts that the seam was reached; the
// gone folder is a real one (a path under a regular file).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board_fixtures.h"
#include "initial_state.h"
#include "save_faults.h"

namespace kerrow {
namespace {

using platform::SaveStage;
using namespace testsupport;

ViewState SomeView() {
  ViewState v;
  v.Top_fg = false;
  v.MapLive_i = 6;
  v.Rotate_i = 3;
  v.MoveOffsetX_i = 12;
  v.MoveOffsetY_i = -3;
  v.Rate_f = 1.44f;
  v.BoardShown = true;
  return v;
}

const char kEarlier[] =
    "Top_fg=1\nMapLive_i=4\nMirror_fg=1\nFlip_fg=0\nRotate_i=1\nMoveOffsetX_i=0\n"
    "MoveOffsetY_i=0\nRate_f=2\n";

TEST(InitialStateNothingLost, EveryInjectedFailureKeepsTheEarlierFile) {
  for (const SaveFaultCase& c : kSaveFaults) {
    SCOPED_TRACE(c.situation);
    test::TempDir dir;
    const std::string path = dir.Write("board.set", kEarlier);
    platform::SaveResult result;
    {
      InjectedSaveFault fault(c.stage);
      result = WriteInitialState(path, SomeView());
      // A test that cannot make the failure happen must not pass.
      ASSERT_TRUE(fault.Reached(c.stage));
    }
    EXPECT_FALSE(result.Ok);
    EXPECT_NE(result.Error.find(path), std::string::npos) << result.Error;
    EXPECT_NE(result.Error.find(c.told), std::string::npos) << result.Error;
    EXPECT_EQ(test::ReadAll(path), kEarlier);
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"board.set"});
    // The earlier view still reads back whole.
    ViewState view;
    EXPECT_TRUE(ReadInitialState(path, view).Messages.empty());
    EXPECT_EQ(FormatInitialState(view), kEarlier);
  }
}

TEST(InitialStateNothingLost, EveryInjectedFailureWithoutAnEarlierFileLeavesNone) {
  for (const SaveFaultCase& c : kSaveFaults) {
    SCOPED_TRACE(c.situation);
    test::TempDir dir;
    const std::string path = dir.File("board.set");
    InjectedSaveFault fault(c.stage);
    EXPECT_FALSE(WriteInitialState(path, SomeView()).Ok);
    ASSERT_TRUE(fault.Reached(c.stage));
    EXPECT_TRUE(FilesIn(dir.Path()).empty());
  }
}

TEST(InitialStateNothingLost, FolderThatIsGone) {
  // The board's folder was removed and a regular file stands at its name:
  // the save fails for real, naming the file.
  test::TempDir dir;
  const std::string notAFolder = dir.Write("gone", "a regular file");
  const std::string path = notAFolder + "/board.set";
  const platform::SaveResult result = WriteInitialState(path, SomeView());
  EXPECT_FALSE(result.Ok);
  EXPECT_NE(result.Error.find(path), std::string::npos) << result.Error;
  EXPECT_NE(result.Error.find("Not a directory"), std::string::npos) << result.Error;
  EXPECT_EQ(test::ReadAll(notAFolder), "a regular file");
}

TEST(InitialStateNothingLost, TheSaveAfterAFailureWritesTheWholeFile) {
  // The file is replaced in one step: after a failed save, the next one
  // writes all eight lines, never a part of them.
  test::TempDir dir;
  const std::string path = dir.Write("board.set", kEarlier);
  {
    InjectedSaveFault fault(SaveStage::Write);
    EXPECT_FALSE(WriteInitialState(path, SomeView()).Ok);
    ASSERT_TRUE(fault.Reached(SaveStage::Write));
  }
  const platform::SaveResult result = WriteInitialState(path, SomeView());
  ASSERT_TRUE(result.Ok) << result.Error;
  EXPECT_EQ(test::ReadAll(path), FormatInitialState(SomeView()));
  EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"board.set"});
}

}  // namespace
}  // namespace kerrow
