#include "initial_state.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "board_fixtures.h"
#include "comma_locale.h"

namespace kerrow {
namespace {

ViewState Read(std::string_view text, ViewState view = {}) {
  ReadInitialStateFromBytes(text, "demo.set", view);
  return view;
}

TEST(InitialStatePath, ChangeFileExtRules) {
  const std::pair<const char*, const char*> cases[] = {
      {"/boards/DEMO.KRW", "/boards/DEMO.set"},
      {"/boards/demo", "/boards/demo.set"},
      {"/my.boards/demo", "/my.boards/demo.set"},  // a dot in a folder name does not count
      {"/boards/demo.v2.krw", "/boards/demo.v2.set"},
      {"demo.krw", "demo.set"},
      {"demo.", "demo.set"},
      {"/boards/.krw", "/boards/.set"},
  };
  for (const auto& [board, set] : cases) EXPECT_EQ(InitialStatePath(board), set) << board;
}

TEST(FormatInitialState, EightKeysInOrder) {
  ViewState view;
  view.Top_fg = true;
  view.MapLive_i = 2;
  view.MoveOffsetX_i = 12;
  view.MoveOffsetY_i = -3;
  view.Rate_f = 1.5f;
  EXPECT_EQ(FormatInitialState(view),
            "Top_fg=1\nMapLive_i=2\nMirror_fg=0\nFlip_fg=0\nRotate_i=0\nMoveOffsetX_i=12\n"
            "MoveOffsetY_i=-3\nRate_f=1.5\n");
  view.Top_fg = false;
  view.Mirror_fg = view.Flip_fg = true;
  view.Rotate_i = 3;
  view.MapLive_i = 6;
  view.Rate_f = 1.44f;
  EXPECT_EQ(FormatInitialState(view),
            "Top_fg=0\nMapLive_i=6\nMirror_fg=1\nFlip_fg=1\nRotate_i=3\nMoveOffsetX_i=12\n"
            "MoveOffsetY_i=-3\nRate_f=1.44\n");
}

TEST(FormatInitialState, RateLikePercentG) {
  const std::pair<float, const char*> cases[] = {
      {1.0f, "1"},
      {2.0f, "2"},
      {0.5f, "0.5"},
      {1.2345678f, "1.23457"},
      {1234567.0f, "1.23457e+06"},
      {0.0001f, "0.0001"},
      {0.00001f, "1e-05"},
      {100.0f, "100"},
  };
  for (const auto& [rate, text] : cases) {
    ViewState view;
    view.Rate_f = rate;
    const std::string formatted = FormatInitialState(view);
    EXPECT_EQ(formatted.substr(formatted.rfind("Rate_f=")), std::string("Rate_f=") + text + "\n");
  }
}

TEST(ReadInitialState, ReadsWhatWasWritten) {
  ViewState saved;
  saved.Top_fg = false;
  saved.MapLive_i = 4;
  saved.Mirror_fg = true;
  saved.Rotate_i = 3;
  saved.MoveOffsetX_i = -40;
  saved.MoveOffsetY_i = 17;
  saved.Rate_f = 2.5f;
  test::TempDir dir;
  const std::string path = dir.File("board.set");
  ASSERT_TRUE(WriteInitialState(path, saved).Ok);
  ViewState view;
  const InitialStateResult result = ReadInitialState(path, view);
  EXPECT_TRUE(result.Existed);
  EXPECT_FALSE(result.OpenFailed);
  EXPECT_TRUE(result.Messages.empty());
  EXPECT_EQ(FormatInitialState(view), FormatInitialState(saved));
}

struct KeyCase {
  const char* name;
  std::string text;
  const char* expected;  // FormatInitialState of the result, start values otherwise
};

TEST(ReadInitialState, KeyRules) {
  // Start values: Top 1, MapLive 0, Mirror 0, Flip 0, Rotate 0, offsets 0, Rate 1.
  const KeyCase cases[] = {
      {"MapLive_i=9 becomes 2", "MapLive_i=9\n", "MapLive_i=2"},
      {"MapLive_i below 2 becomes 2", "MapLive_i=1\n", "MapLive_i=2"},
      {"no MapLive_i line still clamps", "Rotate_i=1\n", "MapLive_i=2"},
      {"MapLive_i=6 stays", "MapLive_i=6\n", "MapLive_i=6"},
      {"MapLive_i=5 stays", "MapLive_i=5\n", "MapLive_i=5"},
      {"MapLive_i without = gets its default", "MapLive_i\n", "MapLive_i=2"},
      {"MapLive_i not a number gets its default", "MapLive_i=four\n", "MapLive_i=2"},
      {"Rotate_i without = gets 0", "Rotate_i=3\nRotate_i\n", "Rotate_i=0"},
      {"spaces around the line", "   Rotate_i=3   \n", "Rotate_i=3"},
      {"space after =", "Rotate_i= 3\n", "Rotate_i=3"},
      {"hexadecimal", "MoveOffsetX_i=$10\n", "MoveOffsetX_i=16"},
      {"negative offset", "MoveOffsetY_i=-7\n", "MoveOffsetY_i=-7"},
      {"Top_fg=0", "Top_fg=0\n", "Top_fg=0"},
      {"both Top texts: the later test wins", "Top_fg=1 Top_fg=0\n", "Top_fg=0"},
      {"flags", "Mirror_fg=1\nFlip_fg=1\n", "Mirror_fg=1\nFlip_fg=1"},
      {"key anywhere in the line", "# Rotate_i=2\n", "Rotate_i=2"},
      {"last line without line feed is not trimmed", "Rotate_i=2 ", "Rotate_i=0"},
      {"last line without line feed", "Rotate_i=2", "Rotate_i=2"},
      {"carriage return before line feed", "Rotate_i=2\r\nRate_f=2\r\n", "Rotate_i=2"},
      {"zoom", "Rate_f=1.25\n", "Rate_f=1.25"},
      {"zoom with spaces", "Rate_f =  0.75 \n", "Rate_f=0.75"},
      {"whole zoom", "Rate_f=2\n", "Rate_f=2"},
      {"zoom with exponent", "Rate_f=1e1\n", "Rate_f=10"},
      {"a zero ends the line", std::string("Rotate_i=2\0Flip_fg=1\n", 21), "Flip_fg=0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string formatted = FormatInitialState(Read(c.text));
    EXPECT_NE(formatted.find(c.expected), std::string::npos) << formatted;
  }
}

TEST(ReadInitialState, LongLinesArriveInPiecesTestedOneByOne) {
  // 298 characters, then the rest of the line as a second piece.
  EXPECT_EQ(Read(std::string(298, 'x') + "Rotate_i=3\n").Rotate_i, 3);
  // The key split across two pieces is found in neither.
  EXPECT_EQ(Read(std::string(294, 'x') + "Rotate_i=3\n").Rotate_i, 0);
  // A first piece is not trimmed and takes everything after "=".
  EXPECT_EQ(Read("Rotate_i=3" + std::string(288, ' ') + "\n").Rotate_i, 0);
}

TEST(ReadInitialState, KeysTheFileDoesNotNameKeepTheirValues) {
  ViewState view;
  view.Top_fg = false;
  view.Mirror_fg = true;
  view.Rate_f = 3;
  view.MapLive_i = 4;
  const ViewState read = Read("Rotate_i=1\n", view);
  EXPECT_FALSE(read.Top_fg);
  EXPECT_TRUE(read.Mirror_fg);
  EXPECT_EQ(read.Rate_f, 3.0f);
  EXPECT_EQ(read.MapLive_i, 4);
  EXPECT_EQ(read.Rotate_i, 1);
}

TEST(ReadInitialState, BadZoomKeepsTheZoomAndNamesTheLine) {
  ViewState view;
  view.Rate_f = 1.5f;
  const InitialStateResult result =
      ReadInitialStateFromBytes("Top_fg=0\nRate_f=1,5\nRotate_i=2\n", "/b/DEMO.set", view);
  EXPECT_EQ(view.Rate_f, 1.5f);
  EXPECT_EQ(view.Rotate_i, 2);  // the reading went on
  EXPECT_FALSE(view.Top_fg);
  ASSERT_EQ(result.Messages.size(), 1u);
  EXPECT_EQ(result.Messages[0],
            "/b/DEMO.set line 2: the zoom \"1,5\" is not a number (\"Rate_f=1.5\" is one); the "
            "zoom stays 1.5.");
  for (const char* bad : {"Rate_f=\n", "Rate_f=abc\n", "Rate_f\n", "Rate_f=1e99\n", "Rate_f=1.5x\n",
                          "Rate_f=inf\n"}) {
    SCOPED_TRACE(bad);
    ViewState v;
    v.Rate_f = 2;
    EXPECT_EQ(ReadInitialStateFromBytes(bad, "x.set", v).Messages.size(), 1u);
    EXPECT_EQ(v.Rate_f, 2.0f);
  }
}

TEST(ReadInitialState, MissingFileSetsTheDefaults) {
  test::TempDir dir;
  ViewState view;
  view.Top_fg = false;
  view.MapLive_i = 0;
  view.Mirror_fg = view.Flip_fg = true;
  view.Rotate_i = 3;
  view.MoveOffsetX_i = view.MoveOffsetY_i = 9;
  view.Rate_f = 4;
  const InitialStateResult result = ReadInitialState(dir.File("none.set"), view);
  EXPECT_FALSE(result.Existed);
  EXPECT_EQ(FormatInitialState(view),
            "Top_fg=1\nMapLive_i=2\nMirror_fg=0\nFlip_fg=0\nRotate_i=0\nMoveOffsetX_i=0\n"
            "MoveOffsetY_i=0\nRate_f=1\n");
}

TEST(ReadInitialState, UnopenableFileLeavesTheView) {
  // A socket exists as a file name but cannot be opened for reading, even by
  // root (file modes would not stop root).
  test::TempDir dir;
  const std::string path = dir.File("board.set");
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::copy(path.begin(), path.end(), address.sun_path);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ViewState view;
  view.Rotate_i = 1;
  const InitialStateResult result = ReadInitialState(path, view);
  close(fd);
  EXPECT_TRUE(result.Existed);
  EXPECT_TRUE(result.OpenFailed);
  ASSERT_EQ(result.Messages.size(), 1u);
  EXPECT_NE(result.Messages[0].find(path), std::string::npos);
  EXPECT_EQ(view.Rotate_i, 1);
  EXPECT_EQ(view.MapLive_i, 0);  // no defaults either
}

TEST(WriteInitialState, FailedSaveKeepsTheEarlierFile) {
  test::TempDir dir;
  const std::string path = dir.Write("board.set", "Rotate_i=1\n");
  platform::SetSaveFaultHook(
      [](platform::SaveStage stage) { return stage == platform::SaveStage::Write; });
  ViewState view;
  const platform::SaveResult result = WriteInitialState(path, view);
  platform::SetSaveFaultHook(nullptr);
  EXPECT_FALSE(result.Ok);
  EXPECT_FALSE(result.Error.empty());
  EXPECT_EQ(test::ReadAll(path), "Rotate_i=1\n");
  // No temporary file is left behind.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST(InitialStateCommaLocale, WritesAndReadsDecimalPoints) {
  KERROW_REQUIRE_COMMA_LOCALE(locale);
  ViewState view;
  view.Rate_f = 1.5f;
  EXPECT_NE(FormatInitialState(view).find("Rate_f=1.5\n"), std::string::npos);
  ViewState read;
  const InitialStateResult result = ReadInitialStateFromBytes("Rate_f=1.44\n", "x.set", read);
  EXPECT_TRUE(result.Messages.empty());
  EXPECT_EQ(read.Rate_f, 1.44f);
}

TEST(Truncation, InitialStateReaderOnEveryPrefix) {
  ViewState saved;
  saved.Rate_f = 1.75f;
  saved.MoveOffsetX_i = -12;
  const std::string text = FormatInitialState(saved);
  for (std::size_t n = 0; n <= text.size(); ++n) {
    ViewState view;
    ReadInitialStateFromBytes(std::string_view(text).substr(0, n), "x.set", view);
    if (n == 0) continue;  // no line: nothing clamps the start value 0
    EXPECT_GE(view.MapLive_i, 2);
    EXPECT_LE(view.MapLive_i, 6);
  }
}

}  // namespace
}  // namespace kerrow
