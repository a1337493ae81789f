// The bad-input table of KerrowR4's open command (the .brd loader and its
// .con file, through the viewer core as File > Open runs it): a missing
// file, a folder, an empty file, a binary file, files of the other formats,
// truncated files, a line of 10 000 characters, zero bytes, counts of
// 2 000 000 000 with few records, names far over their lengths and boards
// over every capacity of the older program. None may crash or allocate for
// the count instead of the records; each ends either with the board loaded
// (its tables only what the file holds, "OK." in the memo) or not loaded with
// a memo line naming the file; the viewer stays usable for the next file.
#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <random>
#include <string>

#include "brd_core_fixture.h"
#include "brd_loader.h"

namespace r4test {
namespace {

std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 engine(seed);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(engine() & 0xFF);
  return bytes;
}

// An accepted file: outline 1000 x 800 (4 points), then body.
std::string Accepted(const std::string& body) {
  return WithCheck(1000, 800, 4, 0, 0, "BRDOUT: 4 1000 800\n0 0\n1000 0\n1000 800\n0 800\n" + body);
}

std::string OverEveryCapacity() {
  // Beyond the older program's tables: 1001 outline points, 10 000 nets,
  // 20 001 pins, 5001 parts, 5001 nails.
  std::string body = "BRDOUT: 1001 30000 30000\n";
  for (int i = 0; i < 1001; ++i)
    body += std::to_string(i * 29) + " " + std::to_string(i % 7) + "\n";
  body += "NETS: 10000\n";
  for (int i = 1; i <= 10000; ++i) body += std::to_string(i) + " N" + std::to_string(i) + "\n";
  body += "PINS: 20001\n";
  for (int i = 0; i < 20001; ++i)
    body += std::to_string(i % 30000) + " " + std::to_string(i / 4) + " " +
            std::to_string(i % 10000 + 1) + " 1\n";
  body += "PARTS: 5001\n";
  for (int i = 0; i < 5001; ++i)
    body += "P" + std::to_string(i) + " 0 0 10 10 " + std::to_string(i * 4) + " 1\n";
  body += "NAILS: 5001\n";
  for (int i = 0; i < 5001; ++i)
    body += std::to_string(i + 1) + " 5 5 " + std::to_string(i % 10000 + 1) + " 1\n";
  return WithCheck(30000, 30000, 1001, 0, 0, body);
}

struct Outcome {
  bool loaded;
  int pins = -1, parts = -1, nails = -1, nets = -1;  // -1: not looked at
};

struct BadBrd {
  const char* name;
  std::function<std::string(TempDir&)> make;  // returns the path
  Outcome outcome;
};

std::vector<BadBrd> Table() {
  return {
      {"missing file", [](TempDir& d) { return d.Path("missing.brd"); }, {false}},
      {"folder",
       [](TempDir& d) {
         QDir().mkpath(QString::fromStdString(d.Path("folder.brd")));
         return d.Path("folder.brd");
       },
       {false}},
      // A file without a single section keyword passed the check with zeros
      // and opened as an empty board (writing a .con beside it): refused.
      {"empty file", [](TempDir& d) { return d.Write("empty.brd", ""); }, {false}},
      {"binary file starting with a digit",
       [](TempDir& d) { return d.Write("binary.brd", "7\n" + RandomBytes(65536, 1)); },
       {false}},
      {"binary file",
       [](TempDir& d) { return d.Write("binary2.brd", RandomBytes(65536, 2)); },
       {false}},
      {"a .krw board file",
       [](TempDir& d) {
         std::string stored = RandomBytes(4096, 3);
         for (char& c : stored)
           if (c == ' ' || (c >= '\t' && c <= '\r')) c = 'q';
         return d.Write("board.brd", stored + "\n" + stored);
       },
       {false}},
      {"an initial-state file",
       [](TempDir& d) { return d.Write("state.brd", "Top_fg=1\nMapLive_i=2\nRate_f=1.5\n"); },
       {false}},
      {"wrong check number",
       [](TempDir& d) {
         return d.Write("wrong.brd", "5\n" + SmallBoard().substr(SmallBoard().find('\n') + 1));
       },
       {false}},
      {"truncated inside the pins",
       [](TempDir& d) {
         const std::string whole = SmallBoard();
         return d.Write("cut.brd", whole.substr(0, whole.find("300 100 3 1")));
       },
       {true, 2, 0, 0, 3}},
      {"truncated inside the outline",
       [](TempDir& d) {
         // The header loses its height: the check no longer adds up.
         const std::string whole = SmallBoard();
         return d.Write("cutout.brd", whole.substr(0, whole.find("BRDOUT: 4 1000") + 14));
       },
       {false}},
      {"a line of 10 000 characters",
       [](TempDir& d) {
         return d.Write("long.brd",
                        Accepted("NETS: 2\n1 " + std::string(10000, 'G') +
                                 "\n2 VCC\n"
                                 "PINS: 1\n1 1 1 1\nPARTS: 1\n" +
                                 std::string(10000, 'U') + " 0 0 5 5 0 1\nNAILS: 1\n1 1 1 1 1\n" +
                                 std::string(10000, '#')));
       },
       {true, 1, 1, 1, 2}},
      {"zero bytes in numbers and names",
       [](TempDir& d) {
         static const char body[] =
             "NETS: 2\n1 G\0D\n2 V\nPINS: 2\n1 1 1 1\n2 \0 2 1\nPARTS: 1\nU\0 0 0 5 5 0 1\nNAILS: "
             "0\n";
         return d.Write("zero.brd", Accepted(std::string(body, sizeof body - 1)));
       },
       {true, 1, 1, 0, 2}},
      {"counts of 2 000 000 000 with few records",
       [](TempDir& d) {
         return d.Write("counts.brd", Accepted("NETS: 2000000000\n1 GND\n2 VCC\n"
                                               "PINS: 2000000000\n1 1 1 1\n2 2 2 1\n"
                                               "PARTS: 2000000000\nU1 0 0 5 5 0 1\n"
                                               "NAILS: 2000000000\n1 1 1 1 1\n"));
       },
       // Each section reads its records and then whatever words follow, up
       // to the first that does not fit (NETS: takes any word as a name).
       {true, 2, -1, -1, -1}},
      {"largest counts, outline too",
       [](TempDir& d) {
         // The outline count takes part in the check, so a huge one can pass.
         return d.Write("outline.brd", WithCheck(10, 10, 2147483647, 1, 1,
                                                 "BRDOUT: 2147483647 10 10\n1 1\n2 2\n"
                                                 "PINS: 2147483647\nPARTS: -2147483648\n"));
       },
       {true, 0, 0, 0, 0}},
      {"negative counts and indexes",
       [](TempDir& d) {
         return d.Write("negative.brd",
                        Accepted("NETS: -5\nPINS: 2\n-1 -1 -7 -9\n5 5 99999 3\n"
                                 "PARTS: 2\nU1 5 5 -5 -5 -2147483648 -1\nR2 0 0 1 1 2147483647 9\n"
                                 "NAILS: 1\n-2147483648 0 0 -1 0\n"));
       },
       {true, 2, 2, 1, 0}},
      {"names far over their lengths",
       [](TempDir& d) {
         return d.Write("names.brd",
                        Accepted("NETS: 1\n1 " + std::string(100000, 'N') +
                                 "\n"
                                 "PINS: 1\n1 1 1 1\nPARTS: 1\n" +
                                 std::string(100000, 'P') + " 0 0 5 5 0 1\nNAILS: 1\n1 1 1 1 1\n"));
       },
       {true, 1, 1, 1, 1}},
      {"over every capacity",
       [](TempDir& d) { return d.Write("over.brd", OverEveryCapacity()); },
       {true, 20001, 5001, 5001, 10000}},
  };
}

using BrdBadInput = CoreTest;

TEST_F(BrdBadInput, EveryCaseThroughTheOpenCommand) {
  for (const BadBrd& c : Table()) {
    SCOPED_TRACE(c.name);
    const std::string path = c.make(dir);
    core.Close();
    core.Open(path);
    EXPECT_EQ(core.Loaded(), c.outcome.loaded);
    const std::vector<std::string> memo = Memo();
    ASSERT_FALSE(memo.empty());
    if (c.outcome.loaded) {
      // A file cut short says so after the "OK.".
      EXPECT_NE(std::find(memo.begin(), memo.end(), "OK."), memo.end());
      const kerrowr4::BrdBoard& b = core.Board();
      if (c.outcome.pins >= 0) {
        EXPECT_EQ(b.PinCount(), c.outcome.pins);
      }
      if (c.outcome.parts >= 0) {
        EXPECT_EQ(b.PartCount(), c.outcome.parts);
      }
      if (c.outcome.nails >= 0) {
        EXPECT_EQ(b.NailCount(), c.outcome.nails);
      }
      if (c.outcome.nets >= 0) {
        EXPECT_EQ(b.NetCount(), c.outcome.nets);
      }
      EXPECT_GE(core.View().DefaultSize, 2);
      EXPECT_LE(core.View().DefaultSize, 10);
      // Usable: every view command and a search of each kind run.
      for (int key : {kerrowr4::vk::R, kerrowr4::vk::Plus, kerrowr4::vk::Minus, kerrowr4::vk::Space,
                      kerrowr4::vk::Left, kerrowr4::vk::Home, kerrowr4::vk::U, kerrowr4::vk::L})
        core.KeyDown(key);
      core.MouseDown(kerrowr4::MouseButton::Left, 400, 300);
      core.Click();
      for (int kind = kerrowr4::kSearchOpen; kind <= kerrowr4::kSearchDevice; ++kind) {
        kerrowr4::SearchEntries entries = {"1", "U1.1", std::string(500, 'N')};
        core.RunSearch(kind, entries);
      }
    } else {
      // Refused: the memo says why and names the file (or that it could not
      // be opened), and nothing is drawn as a board.
      const bool named = memo.back().find(path) != std::string::npos;
      EXPECT_TRUE(named || memo.back() == "Can not open board file !!") << memo.back();
      // Nothing is written beside a refused file.
      EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(kerrowr4::ConFilePath(path))));
    }
  }
  // After all that, a good board opens as usual.
  core.Close();
  OpenBoard(SmallBoard());
  EXPECT_TRUE(core.Loaded());
  EXPECT_EQ(core.Board().PinCount(), 6);
}

TEST_F(BrdBadInput, AFolderInPlaceOfTheBoardOrItsConFile) {
  // Regression: ReadWholeFile sized its buffer by seeking to the end, and a
  // folder (which opens for reading) ends at offset 2^63 - 1, so the resize
  // threw std::length_error out of the open command: choosing a folder named
  // like a board, or a board with a folder named like its .con file, ended
  // the program.
  QDir().mkpath(QString::fromStdString(dir.Path("folder.brd")));
  EXPECT_FALSE(kerrowr4::ReadWholeFile(dir.Path("folder.brd")).has_value());
  core.Open(dir.Path("folder.brd"));
  EXPECT_FALSE(core.Loaded());
  EXPECT_EQ(Memo().back(), "Can not open board file !!");

  dir.Write("b.brd", SmallBoard());
  QDir().mkpath(QString::fromStdString(dir.Path("b.con")));
  core.Open(dir.Path("b.brd"));
  EXPECT_TRUE(core.Loaded());
  EXPECT_EQ(core.View().DefaultSize, 2);
}

TEST_F(BrdBadInput, PinsOfAPartWhoseFirstPinIsTheLowestInteger) {
  // Regression: a part may give any first pin; with -2147483648 the number of
  // its pin 0 within the part (pin row - FirstPin + 1) overflowed a signed
  // 32-bit sum in PartOfPin (an UndefinedBehaviorSanitizer abort) whenever a
  // net search or a click listed the pin. The number now wraps in 32 bits as
  // the older program's did.
  OpenBoard(
      Accepted("NETS: 1\n1 GND\nPINS: 2\n0 0 1 1\n500 400 1 1\n"
               "PARTS: 1\nU1 0 0 1 1 -2147483648 1\n"));
  ASSERT_TRUE(core.Loaded());
  const kerrowr4::PinOwnerResult owner = kerrowr4::PartOfPin(core.Board(), 0);
  EXPECT_EQ(owner.Part, 0);
  EXPECT_EQ(owner.PinNumber, -2147483647);  // 2147483649 wrapped
  kerrowr4::SearchEntries entries = {"GND", "", ""};
  EXPECT_TRUE(core.RunSearch(kerrowr4::kSearchNetName, entries).Ok());
  ASSERT_EQ(Memo().size(), 1u);
  EXPECT_NE(Memo()[0].find("U1.-2147483647,U1.-2147483646,"), std::string::npos) << Memo()[0];
  EXPECT_TRUE(core.Board().Pins[0].Selected);
  EXPECT_TRUE(core.Board().Pins[1].Selected);
}

TEST_F(BrdBadInput, ConFilesOfEveryKind) {
  // The .con value read at opening: missing (created holding 2), empty,
  // binary, huge, negative, a folder in its place: always a size in 2..10.
  struct ConCase {
    const char* name;
    std::function<void(const std::string& con)> make;
    int size;
  };
  const std::vector<ConCase> cases = {
      {"empty", [this](const std::string& con) { dir.Write(con, ""); }, 2},
      {"binary", [this](const std::string& con) { dir.Write(con, "\xff" + RandomBytes(4096, 9)); },
       2},
      {"2 000 000 000", [this](const std::string& con) { dir.Write(con, "2000000000"); }, 10},
      {"beyond 32 bits", [this](const std::string& con) { dir.Write(con, "99999999999999999999"); },
       10},
      {"negative", [this](const std::string& con) { dir.Write(con, "-2147483648"); }, 2},
      {"a line of 10 000 digits",
       [this](const std::string& con) { dir.Write(con, std::string(10000, '7')); }, 10},
      {"zero bytes", [this](const std::string& con) { dir.Write(con, std::string("5\0\0", 3)); },
       5},
      {"a folder",
       [this](const std::string& con) { QDir().mkpath(QString::fromStdString(dir.Path(con))); }, 2},
  };
  int n = 0;
  for (const ConCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "con" + std::to_string(n++) + ".brd";
    dir.Write(name, SmallBoard());
    c.make(kerrowr4::ConFilePath(name));
    core.Close();
    core.Open(dir.Path(name));
    ASSERT_TRUE(core.Loaded());
    EXPECT_EQ(core.View().DefaultSize, c.size);
    EXPECT_EQ(Memo().back(), "OK.");
  }
}

}  // namespace
}  // namespace r4test
