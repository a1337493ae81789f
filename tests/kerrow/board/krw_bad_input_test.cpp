// The bad-input table of the .krw readers, run through the open path (the
// readers given a path, as the open command calls them): a missing file, a
// folder, an empty file, a binary file, files of the other formats, a
// truncated file, a line of 10 000 characters, zero bytes, huge numbers,
// names far over their lengths and boards over every capacity. None may
// crash; each leaves tables within their capacities; reading a bad file over
// a board leaves exactly what reading it into a fresh board leaves (nothing
// of the earlier board survives half-way); and where the user is told
// something, the text names the file and the trouble.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "board_fixtures.h"
#include "line_primitives.h"
#include "sample_board.h"
#include "section_readers.h"

namespace kerrow {
namespace {

using test::Krw;
using test::TempDir;

void ExpectWithinCapacities(const BoardData& b) {
  EXPECT_GE(b.OutlineCount, 0);
  EXPECT_LE(b.OutlineCount, kOutlineCapacity);
  EXPECT_GE(b.NailCount, 0);
  EXPECT_LE(b.NailCount, kNailCapacity);
  EXPECT_GE(b.PinCount, 0);
  EXPECT_LE(b.PinCount, kPinCapacity);
  EXPECT_GE(b.PartLast, -1);
  EXPECT_LT(b.PartLast, kPartCapacity);
  EXPECT_EQ(b.Parts.size(), static_cast<std::size_t>(kPartCapacity));
  EXPECT_EQ(b.Pins.size(), static_cast<std::size_t>(kPinCapacity));
  EXPECT_EQ(b.Nails.size(), static_cast<std::size_t>(kNailCapacity));
  EXPECT_EQ(b.Outline.size(), static_cast<std::size_t>(kOutlineCapacity));
}

// Everything the readers write, compared row by row over the used rows and
// the first unused row of each table (which must be empty in both).
void ExpectSameBoard(const BoardData& a, const BoardData& b) {
  ASSERT_EQ(a.OutlineCount, b.OutlineCount);
  ASSERT_EQ(a.NailCount, b.NailCount);
  ASSERT_EQ(a.PinCount, b.PinCount);
  ASSERT_EQ(a.PartLast, b.PartLast);
  EXPECT_EQ(a.Dropped.Total(), b.Dropped.Total());
  for (int i = 0; i < std::min(a.OutlineCount + 1, kOutlineCapacity); ++i) {
    EXPECT_EQ(a.Outline[i].X, b.Outline[i].X) << "outline row " << i;
    EXPECT_EQ(a.Outline[i].Y, b.Outline[i].Y) << "outline row " << i;
  }
  for (int i = 0; i < std::min(a.NailCount + 1, kNailCapacity); ++i) {
    EXPECT_EQ(a.Nails[i].NailNumber, b.Nails[i].NailNumber) << "nail row " << i;
    EXPECT_EQ(a.Nails[i].NetName, b.Nails[i].NetName) << "nail row " << i;
    EXPECT_EQ(a.Nails[i].Side, b.Nails[i].Side) << "nail row " << i;
  }
  for (int i = 0; i < std::min(a.PartLast + 2, kPartCapacity); ++i) {
    EXPECT_EQ(a.Parts[i].Name, b.Parts[i].Name) << "part row " << i;
    EXPECT_EQ(a.Parts[i].Side, b.Parts[i].Side) << "part row " << i;
  }
  for (int i = 0; i < std::min(a.PinCount + 2, kPinCapacity); ++i) {
    EXPECT_EQ(a.Pins[i].PartName, b.Pins[i].PartName) << "pin row " << i;
    EXPECT_EQ(a.Pins[i].NetName, b.Pins[i].NetName) << "pin row " << i;
    EXPECT_EQ(a.Pins[i].PinNumber, b.Pins[i].PinNumber) << "pin row " << i;
    EXPECT_EQ(a.Pins[i].NailNumber, b.Pins[i].NailNumber) << "pin row " << i;
  }
}

std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 engine(seed);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(engine() & 0xFF);
  return bytes;
}

// A .krw board over every capacity: one more outline point, nail, part and
// pin than the tables hold.
std::string OverCapacityPlain() {
  std::string p = "over capacity\n<<format.asc>>\nX Y Radius\n";
  for (int i = 0; i <= kOutlineCapacity; ++i) p += std::to_string(i) + " 0 0\n";
  p += "<<nails.asc>>\nNail X Y a b Side c Net\n";
  for (int i = 1; i <= kNailCapacity + 1; ++i) p += "$" + std::to_string(i) + " 1 1 0 0 (T) #1 N\n";
  p += "end of nails\n<<pins.asc>>\n";
  // 10 001 parts; the first 10 000 have five pins each (50 000 pins), the
  // last two pins of the last stored part's neighbour make 50 001.
  int pins = 0;
  for (int part = 0; part <= kPartCapacity; ++part) {
    p += "Part P" + std::to_string(part) + " (T)\n";
    const int count = part == kPartCapacity - 1 ? 6 : (part < kPartCapacity ? 5 : 1);
    for (int k = 1; k <= count; ++k, ++pins)
      p += std::to_string(k) + " " + std::to_string(k) + " " + std::to_string(part) + " " +
           std::to_string(k) + " 0 N 0\n";
  }
  return p;
}

struct BadInput {
  const char* name;
  // Makes the file in dir and returns its path.
  std::function<std::string(const TempDir&)> make;
  // What the reading leaves (into a fresh board).
  std::function<void(const BoardData&)> expect;
};

std::string SampleKrw() {
  return Krw(test::kSampleBoard);
}

std::vector<BadInput> Table() {
  return {
      {"missing file", [](const TempDir& d) { return d.File("missing.krw"); },
       [](const BoardData& b) {
         EXPECT_EQ(b.OutlineCount, 0);
         EXPECT_EQ(b.NailCount, 0);
         EXPECT_EQ(b.PinCount, 0);
         EXPECT_EQ(b.PartLast, -1);
       }},
      {"folder",
       [](const TempDir& d) {
         std::filesystem::create_directory(d.File("folder.krw"));
         return d.File("folder.krw");
       },
       [](const BoardData& b) {
         EXPECT_EQ(b.OutlineCount + b.NailCount + b.PinCount, 0);
         EXPECT_EQ(b.PartLast, -1);
       }},
      {"empty file", [](const TempDir& d) { return d.Write("empty.krw", ""); },
       [](const BoardData& b) {
         EXPECT_EQ(b.OutlineCount + b.NailCount + b.PinCount, 0);
         EXPECT_EQ(b.PartLast, -1);
         EXPECT_FALSE(b.PinsSectionFound);
       }},
      {"binary file", [](const TempDir& d) { return d.Write("binary.krw", RandomBytes(65536, 7)); },
       [](const BoardData& b) { ExpectWithinCapacities(b); }},
      {"plain text of a board (not scrambled)",
       [](const TempDir& d) { return d.Write("plain.krw", test::kSampleBoard); },
       [](const BoardData& b) {
         EXPECT_EQ(b.OutlineCount + b.NailCount + b.PinCount, 0);
         EXPECT_FALSE(b.PinsSectionFound);
         EXPECT_FALSE(b.NailsSectionFound);
       }},
      {"a .brd file of the older viewer",
       [](const TempDir& d) {
         return d.Write("other.krw",
                        "1043\nBRDOUT: 4 1000 800\n0 0\n1000 0\n1000 800\n0 800\nNETS: 1\n1 GND\n"
                        "PINS: 1\n100 100 1 1\nPARTS: 1\nU1 80 80 120 120 0 1\nNAILS: 0\n");
       },
       [](const BoardData& b) {
         EXPECT_EQ(b.OutlineCount + b.NailCount + b.PinCount, 0);
         EXPECT_EQ(b.PartLast, -1);
       }},
      {"an initial-state file",
       [](const TempDir& d) { return d.Write("state.krw", "Top_fg=1\nMapLive_i=2\nRate_f=1.5\n"); },
       [](const BoardData& b) { EXPECT_EQ(b.OutlineCount + b.NailCount + b.PinCount, 0); }},
      {"truncated inside the pins section",
       [](const TempDir& d) {
         const std::string whole = SampleKrw();
         // Up to and including the line feed after the first pin line.
         std::string plain = test::kSampleBoard;
         const std::size_t cut = plain.find("2 2 12 10");
         return d.Write("truncated.krw", whole.substr(0, cut));
       },
       [](const BoardData& b) {
         EXPECT_EQ(b.OutlineCount, 4);
         EXPECT_EQ(b.NailCount, 3);
         EXPECT_EQ(b.PinCount, 1);
         EXPECT_EQ(b.PartLast, 0);
       }},
      {"truncated in the middle of a line",
       [](const TempDir& d) {
         const std::string whole = SampleKrw();
         return d.Write("cut.krw", whole.substr(0, whole.size() / 2 + 3));
       },
       [](const BoardData& b) { ExpectWithinCapacities(b); }},
      {"a line of 10 000 characters",
       [](const TempDir& d) {
         // Stored bytes: the long line arrives in 254-character pieces, each
         // counted as a line, so the lines after it descramble to noise.
         std::string stored = SampleKrw();
         const std::size_t secondLine = stored.find('\n') + 1;
         stored.insert(secondLine, std::string(10000, 'A') + "\n");
         return d.Write("long.krw", stored);
       },
       [](const BoardData& b) { ExpectWithinCapacities(b); }},
      {"a line of 10 000 characters at the end",
       [](const TempDir& d) {
         return d.Write("longend.krw", SampleKrw() + std::string(10000, 'x'));
       },
       [](const BoardData& b) {
         ExpectWithinCapacities(b);
         EXPECT_EQ(b.OutlineCount, 4);
         EXPECT_EQ(b.NailCount, 3);
       }},
      {"zero bytes",
       [](const TempDir& d) {
         std::string stored = SampleKrw();
         for (std::size_t i = 5; i < stored.size(); i += 37) stored[i] = '\0';
         return d.Write("zeros.krw", stored);
       },
       [](const BoardData& b) { ExpectWithinCapacities(b); }},
      {"only zero bytes",
       [](const TempDir& d) { return d.Write("allzero.krw", std::string(4096, '\0')); },
       [](const BoardData& b) { EXPECT_EQ(b.OutlineCount + b.NailCount + b.PinCount, 0); }},
      {"numbers of 2 000 000 000 and beyond 32 bits",
       [](const TempDir& d) {
         return d.Write(
             "huge.krw",
             Krw("h\n<<format.asc>>\nX Y Radius\n2000000000 1e39 -1e39\n"
                 "<<nails.asc>>\n$2000000000 1 1 0 0 (T) $2000000000 GND\n"
                 "$99999999999 1 1 0 0 (T) #1 GND\nend\n"
                 "<<pins.asc>>\nPart U1 (T)\n2000000000 1 1 1 2000000000 GND 2000000000\n"
                 "99999999999 1 2 2 0 GND 0,2000000000,12\n"));
       },
       [](const BoardData& b) {
         ASSERT_EQ(b.OutlineCount, 1);
         EXPECT_EQ(b.Outline[0].X, 2000000000.0f);
         ASSERT_EQ(b.NailCount, 2);
         EXPECT_EQ(b.Nails[0].NailNumber, 2000000000);
         EXPECT_EQ(b.Nails[1].NailNumber, 0);  // beyond 32 bits: the default
         ASSERT_EQ(b.PinCount, 2);
         EXPECT_EQ(b.Pins[0].PinNumber, 2000000000);
         EXPECT_EQ(b.Pins[0].NailNumber, 0);  // outside 1..8999
         EXPECT_EQ(b.Pins[1].PinNumber, 0);
         EXPECT_EQ(b.Pins[1].NailNumber, 12);
       }},
      {"nets and names far over their lengths",
       [](const TempDir& d) {
         const std::string name(200, 'N');
         return d.Write("names.krw",
                        Krw("n\n<<nails.asc>>\n$1 1 1 0 0 (T) #1 " + name +
                            "\nend\n<<pins.asc>>\n"
                            "Part " +
                            std::string(240, 'P') + " (T)\n1 1 1 1 0 " + name + " 1\n"));
       },
       [](const BoardData& b) {
         ASSERT_EQ(b.NailCount, 1);
         EXPECT_EQ(b.Nails[0].NetName, std::string(200, 'N'));
         ASSERT_EQ(b.PartLast, 0);
         EXPECT_EQ(b.Parts[0].Name, std::string(240, 'P'));
         ASSERT_EQ(b.PinCount, 1);
         EXPECT_EQ(b.Pins[0].NetName, std::string(200, 'N'));
       }},
      {"over every capacity",
       [](const TempDir& d) { return d.Write("over.krw", Krw(OverCapacityPlain())); },
       [](const BoardData& b) {
         EXPECT_EQ(b.OutlineCount, kOutlineCapacity);
         EXPECT_EQ(b.NailCount, kNailCapacity);
         EXPECT_EQ(b.PartLast, kPartCapacity - 1);
         EXPECT_EQ(b.PinCount, kPinCapacity);
         EXPECT_EQ(b.Dropped.Outline, 1);
         EXPECT_EQ(b.Dropped.Nails, 1);
         EXPECT_EQ(b.Dropped.Parts, 1);
         EXPECT_EQ(b.Dropped.Pins, 2);  // one of the last stored part, one of the dropped part
         const std::string told = DescribeDroppedRows(b.Dropped);
         EXPECT_NE(told.find("1 outline point"), std::string::npos) << told;
         EXPECT_NE(told.find("1 nail"), std::string::npos) << told;
         EXPECT_NE(told.find("1 part"), std::string::npos) << told;
         EXPECT_NE(told.find("2 pins"), std::string::npos) << told;
       }},
  };
}

TEST(KrwBadInput, EveryCaseThroughTheOpenPath) {
  TempDir dir;
  for (const BadInput& c : Table()) {
    SCOPED_TRACE(c.name);
    const std::string path = c.make(dir);

    BoardData fresh;
    ViewState view;
    ReadBoardSections(path, fresh, view);
    ExpectWithinCapacities(fresh);
    c.expect(fresh);

    // Over a board that was shown: the same result, nothing of the earlier
    // board left in any table.
    BoardData used;
    ViewState usedView;
    ReadBoardSectionsFromBytes(SampleKrw(), used, usedView);
    ASSERT_EQ(used.PinCount, 5);
    ReadBoardSections(path, used, usedView);
    ExpectSameBoard(fresh, used);
    EXPECT_EQ(usedView.Rate_f, 1.0f);
  }
}

TEST(KrwBadInput, MissingFileAndFolderAreNamedInTheReadError) {
  TempDir dir;
  std::string bytes, error;
  EXPECT_EQ(ReadFileBytes(dir.File("missing.krw"), bytes, error), FileReadResult::CannotOpen);
  EXPECT_NE(error.find("missing.krw"), std::string::npos) << error;
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
  EXPECT_EQ(ReadFileBytes(dir.Path().string(), bytes, error), FileReadResult::CannotOpen);
  EXPECT_NE(error.find("folder"), std::string::npos) << error;
  EXPECT_TRUE(bytes.empty());
}

TEST(KrwBadInput, UnopenableFileKeepsTheSectionFlagsAndEmptiesTheTables) {
  // A file that cannot be opened leaves every table empty; the
  // section flags keep their values (the window refuses such a path before
  // reading, so the flags never outlive their board there).
  TempDir dir;
  BoardData board;
  ViewState view;
  ReadBoardSectionsFromBytes(SampleKrw(), board, view);
  ASSERT_TRUE(board.PinsSectionFound);
  ReadBoardSections(dir.File("gone.krw"), board, view);
  EXPECT_EQ(board.PinCount, 0);
  EXPECT_EQ(board.NailCount, 0);
  EXPECT_EQ(board.OutlineCount, 0);
  EXPECT_EQ(board.PartLast, -1);
  for (int i = 0; i < 8; ++i) {
    EXPECT_TRUE(board.Pins[i].PartName.empty());
    EXPECT_TRUE(board.Nails[i].NetName.empty());
  }
}

}  // namespace
}  // namespace kerrow
