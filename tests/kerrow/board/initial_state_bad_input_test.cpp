// The bad-input table of the initial-state (.set) reader through its path: a
// missing file, a folder, an empty file, a binary file, files of the other
// formats, truncated values, a line of 10 000 characters, zero bytes, huge
// numbers and every key far over its length. None may crash; the view keeps
// a map kind the open command can show (2..6) and a finite zoom; a value that
// cannot be read keeps the earlier value and yields one message naming the
// file and the line.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "board_fixtures.h"
#include "initial_state.h"
#include "sample_board.h"

namespace kerrow {
namespace {

using test::TempDir;

// The view of a board that was shown before (not the defaults).
ViewState ShownView() {
  ViewState v;
  v.Top_fg = false;
  v.MapLive_i = 4;
  v.Mirror_fg = true;
  v.Flip_fg = false;
  v.Rotate_i = 1;
  v.MoveOffsetX_i = 30;
  v.MoveOffsetY_i = -12;
  v.Rate_f = 1.5f;
  v.BoardShown = true;
  return v;
}

std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 engine(seed);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(engine() & 0xFF);
  return bytes;
}

struct BadSet {
  const char* name;
  std::function<std::string(const TempDir&)> make;
  std::function<void(const ViewState&, const InitialStateResult&)> expect;
};

void ExpectDefaults(const ViewState& v) {
  EXPECT_EQ(FormatInitialState(v),
            "Top_fg=1\nMapLive_i=2\nMirror_fg=0\nFlip_fg=0\nRotate_i=0\nMoveOffsetX_i=0\n"
            "MoveOffsetY_i=0\nRate_f=1\n");
}

void ExpectUnchanged(const ViewState& v) {
  EXPECT_EQ(FormatInitialState(v), FormatInitialState(ShownView()));
}

std::vector<BadSet> Table() {
  return {
      {"missing file", [](const TempDir& d) { return d.File("missing.set"); },
       [](const ViewState& v, const InitialStateResult& r) {
         EXPECT_FALSE(r.Existed);
         ExpectDefaults(v);
       }},
      {"folder",
       [](const TempDir& d) {
         std::filesystem::create_directory(d.File("folder.set"));
         return d.File("folder.set");
       },
       [](const ViewState& v, const InitialStateResult& r) {
         // FileExists is false for a folder: the defaults, as for no file.
         EXPECT_FALSE(r.Existed);
         ExpectDefaults(v);
       }},
      {"empty file", [](const TempDir& d) { return d.Write("empty.set", ""); },
       [](const ViewState& v, const InitialStateResult& r) {
         EXPECT_TRUE(r.Existed);
         EXPECT_TRUE(r.Messages.empty());
         ExpectUnchanged(v);  // no key named: every value stays
       }},
      {"binary file", [](const TempDir& d) { return d.Write("binary.set", RandomBytes(8192, 3)); },
       [](const ViewState& v, const InitialStateResult& r) {
         EXPECT_TRUE(r.Existed);
         (void)v;
       }},
      {"a .krw board file",
       [](const TempDir& d) { return d.Write("board.set", test::Krw(test::kSampleBoard)); },
       [](const ViewState& v, const InitialStateResult& r) {
         EXPECT_TRUE(r.Messages.empty());
         EXPECT_EQ(v.Rotate_i, 1);
         EXPECT_EQ(v.Rate_f, 1.5f);
       }},
      {"a .brd board file",
       [](const TempDir& d) {
         return d.Write("brd.set", "1043\nBRDOUT: 4 1000 800\n0 0\n1000 0\nNETS: 1\n1 GND\n");
       },
       [](const ViewState& v, const InitialStateResult&) {
         EXPECT_EQ(v.Rotate_i, 1);
         EXPECT_EQ(v.MapLive_i, 4);
       }},
      {"truncated values",
       [](const TempDir& d) {
         return d.Write("cut.set", "Top_fg=0\nMapLive_i=\nRotate_i=\nRate_f=");
       },
       [](const ViewState& v, const InitialStateResult& r) {
         EXPECT_EQ(v.MapLive_i, 2);  // an empty integer is its default, then 2..6
         EXPECT_EQ(v.Rotate_i, 0);
         EXPECT_EQ(v.Rate_f, 1.5f);  // kept
         ASSERT_EQ(r.Messages.size(), 1u);
         EXPECT_NE(r.Messages[0].find("cut.set line 4"), std::string::npos) << r.Messages[0];
       }},
      {"truncated in the middle of a key",
       [](const TempDir& d) { return d.Write("key.set", "Top_fg=0\nMapLive_i=6\nMirr"); },
       [](const ViewState& v, const InitialStateResult& r) {
         EXPECT_FALSE(v.Top_fg);
         EXPECT_EQ(v.MapLive_i, 6);
         EXPECT_TRUE(v.Mirror_fg);  // kept
         EXPECT_TRUE(r.Messages.empty());
       }},
      {"a line of 10 000 characters",
       [](const TempDir& d) {
         return d.Write("long.set",
                        "Rotate_i=3\nRate_f=" + std::string(10000, '7') + "\nFlip_fg=1\n");
       },
       [](const ViewState& v, const InitialStateResult& r) {
         EXPECT_EQ(v.Rotate_i, 3);
         EXPECT_TRUE(v.Flip_fg);
         EXPECT_EQ(v.Rate_f, 1.5f);  // 10 000 sevens are no float
         EXPECT_FALSE(r.Messages.empty());
       }},
      {"a key after 10 000 blanks",
       [](const TempDir& d) {
         return d.Write("blank.set", std::string(10000, ' ') + "Rotate_i=2\n");
       },
       [](const ViewState& v, const InitialStateResult&) { EXPECT_EQ(v.Rotate_i, 2); }},
      {"zero bytes",
       [](const TempDir& d) {
         static const char bytes[] = "Rate_f=2\0junk\nRotate_i=\0 3\n\0\0\0\nFlip_fg=1\n";
         return d.Write("zero.set", std::string(bytes, sizeof bytes - 1));
       },
       [](const ViewState& v, const InitialStateResult& r) {
         EXPECT_EQ(v.Rate_f, 2.0f);  // the C string ends at the zero byte
         EXPECT_EQ(v.Rotate_i, 0);
         EXPECT_TRUE(v.Flip_fg);
         EXPECT_TRUE(r.Messages.empty());
       }},
      {"numbers of 2 000 000 000 and beyond 32 bits",
       [](const TempDir& d) {
         return d.Write("huge.set",
                        "MapLive_i=2000000000\nRotate_i=2000000000\nMoveOffsetX_i=2147483647\n"
                        "MoveOffsetY_i=99999999999\nRate_f=1e39\n");
       },
       [](const ViewState& v, const InitialStateResult& r) {
         EXPECT_EQ(v.MapLive_i, 2);
         EXPECT_EQ(v.Rotate_i, 2000000000);  // read as written; the view copes (krw_open fuzz)
         EXPECT_EQ(v.MoveOffsetX_i, 2147483647);
         EXPECT_EQ(v.MoveOffsetY_i, 0);  // beyond 32 bits: the default
         EXPECT_EQ(v.Rate_f, 1.5f);      // beyond the float range: kept, with a message
         EXPECT_EQ(r.Messages.size(), 1u);
       }},
      {"zoom of nan, inf and a comma",
       [](const TempDir& d) { return d.Write("nan.set", "Rate_f=nan\nRate_f=inf\nRate_f=1,5\n"); },
       [](const ViewState& v, const InitialStateResult& r) {
         EXPECT_EQ(v.Rate_f, 1.5f);
         EXPECT_EQ(r.Messages.size(), 3u);
       }},
  };
}

TEST(InitialStateBadInput, EveryCaseThroughItsPath) {
  TempDir dir;
  for (const BadSet& c : Table()) {
    SCOPED_TRACE(c.name);
    const std::string path = c.make(dir);
    ViewState view = ShownView();
    const InitialStateResult result = ReadInitialState(path, view);
    EXPECT_FALSE(result.OpenFailed);
    // Whatever the file holds, the open command gets a map kind it can show
    // and a zoom it can draw with.
    EXPECT_GE(view.MapLive_i, 2);
    EXPECT_LE(view.MapLive_i, 6);
    EXPECT_TRUE(std::isfinite(view.Rate_f));
    EXPECT_TRUE(view.BoardShown);  // not the reader's to change
    for (const std::string& m : result.Messages) EXPECT_NE(m.find(path), std::string::npos) << m;
    c.expect(view, result);
  }
}

}  // namespace
}  // namespace kerrow
