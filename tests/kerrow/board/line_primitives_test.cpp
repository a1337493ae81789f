#include "line_primitives.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_fixtures.h"
#include "text_line_reader.h"

namespace kerrow {
namespace {

// The two worked examples, as raw bytes that no code of ours produced.
TEST(DescrambleLine, WorkedExamples) {
  char part[] = {0x50, 0x3F, 0x2E, 0x2C, 0};
  DescrambleLine(part, 1);
  EXPECT_STREQ(part, "Part");

  char header[] = {0x68, 0x68, 0x34, 0x3B, 0x36, 0x31, 0x76, 0x43, 0x31, 0x41, 0x66, 0x66, 0};
  DescrambleLine(header, 5);
  EXPECT_STREQ(header, "<<pins.asc>>");
}

TEST(DescrambleLine, IsItsOwnInverse) {
  std::string line = "1 A 10.5 -3 0 GND 12,7";
  const std::string plain = line;
  DescrambleLine(line.data(), 42);
  EXPECT_NE(line, plain);
  DescrambleLine(line.data(), 42);
  EXPECT_EQ(line, plain);
}

TEST(DescrambleLine, LineNumbersWrapAt127) {
  struct Case {
    std::int32_t line;
    unsigned char expected;  // the stored byte of 'A' (65)
  } cases[] = {
      {127, 159 - 65}, {254, 159 - 65}, {128, 160 - 65}, {1, 160 - 65}, {126, 159 + 126 - 65}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    char buffer[] = "A";
    DescrambleLine(buffer, c.line);
    EXPECT_EQ(static_cast<unsigned char>(buffer[0]), c.expected);
  }
}

TEST(DescrambleLine, StopsAtLineFeedAndZero) {
  char lineFeedFirst[] = "\nAB";
  DescrambleLine(lineFeedFirst, 3);
  EXPECT_STREQ(lineFeedFirst, "\nAB");
  char zeroFirst[] = {0, 'A', 0};
  DescrambleLine(zeroFirst, 3);
  EXPECT_EQ(zeroFirst[1], 'A');
  char withLineFeed[] = "AB\nCD";
  DescrambleLine(withLineFeed, 1);
  EXPECT_EQ(withLineFeed[2], '\n');
  EXPECT_EQ(withLineFeed[3], 'C');
  EXPECT_EQ(static_cast<unsigned char>(withLineFeed[0]), 160 - 'A');
}

TEST(DescrambleText, LengthOfTheVisibleText) {
  char withLineFeed[] = "AB\nCD";
  EXPECT_EQ(DescrambleText(withLineFeed, 5, 1), 3u);
  char stored[] = {static_cast<char>(160 - 'A'), static_cast<char>(160), 'x', 0};
  // The second byte descrambles to zero on line 1: the text ends there.
  EXPECT_EQ(DescrambleText(stored, 3, 1), 1u);
  EXPECT_EQ(stored[0], 'A');
}

TEST(OpenFile_CS, StatusBeforeAndAfterLoading) {
  OpenFile_CS store;
  EXPECT_EQ(store.GetStatus(), -1);
  store.LoadBytes("A\nB\n");
  EXPECT_EQ(store.GetStatus(), 0);
  EXPECT_EQ(store.GetCount(), 2);
  EXPECT_EQ(store.GetLine(1), "A");
  EXPECT_EQ(store.GetLine(2), "B");
  EXPECT_EQ(store.GetLine(0), "");
  EXPECT_EQ(store.GetStatus(), 3);
  EXPECT_EQ(store.GetLine(2), "B");  // the lines stay usable
  EXPECT_EQ(store.GetLine(3), "");
  EXPECT_EQ(store.GetStatus(), 3);
}

struct StoreCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

TEST(OpenFile_CS, CutsAtLineFeeds) {
  const StoreCase cases[] = {
      {"empty line skipped", "A\n\nB", {"A", "B"}},
      {"carriage return dropped", "A\r\nB", {"A", "B"}},
      {"only line feeds", "\n\n\n", {""}},
      {"no final line feed", "A\nB", {"A", "B"}},
      {"final line feed", "A\nB\n", {"A", "B"}},
      {"blank lines at the end", "A\n\n", {"A", ""}},
      {"leading empty lines", "\n\nA\nB", {"A", "B"}},
      {"text after a carriage return", "AB\rCD\nE", {"AB", "E"}},
      {"zero byte ends a line", std::string("AB\0CD\nE", 7), {"AB", "E"}},
      {"one line", "single", {"single"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenFile_CS store;
    store.LoadBytes(c.bytes);
    ASSERT_EQ(store.GetStatus(), 0);
    ASSERT_EQ(store.GetCount(), static_cast<int>(c.lines.size()));
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(store.GetLine(static_cast<int>(i + 1)), c.lines[i]);
    }
  }
}

TEST(OpenFile_CS, FailsWithNoData) {
  OpenFile_CS empty;
  empty.LoadBytes("");
  EXPECT_EQ(empty.GetStatus(), 2);
  EXPECT_EQ(empty.GetCount(), 0);

  test::TempDir dir;
  OpenFile_CS missing(dir.File("missing.krw"));
  EXPECT_EQ(missing.GetStatus(), 2);
  OpenFile_CS folder(dir.Path().string());
  EXPECT_EQ(folder.GetStatus(), 2);
  OpenFile_CS emptyFile(dir.Write("empty.krw", ""));
  EXPECT_EQ(emptyFile.GetStatus(), 2);
  OpenFile_CS file(dir.Write("two.krw", "A\r\nB"));
  EXPECT_EQ(file.GetStatus(), 0);
  EXPECT_EQ(file.GetCount(), 2);
  EXPECT_EQ(file.GetLine(2), "B");
}

TEST(OpenFile_CS, ReloadReplacesTheLines) {
  OpenFile_CS store;
  store.LoadBytes("A\nB\nC");
  store.LoadBytes("D");
  EXPECT_EQ(store.GetCount(), 1);
  EXPECT_EQ(store.GetLine(1), "D");
}

struct SplitCase {
  const char* text;
  int status;
  std::vector<std::string> fields;
};

TEST(ExtractString_CS, SplitsOnRunsOfTheDelimiter) {
  const SplitCase cases[] = {
      {"1 2  3", 0, {"1", "2", "3"}},
      {"no-space", 2, {}},
      {"   ", 0, {""}},
      {" lead trail ", 0, {"lead", "trail"}},
      {"a b\n", 0, {"a", "b\n"}},
      {"", 2, {}},
      {"Part U1 (T)\n", 0, {"Part", "U1", "(T)\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ExtractString_CS split(c.text, ' ');
    ASSERT_EQ(split.GetStatus(), c.status);
    ASSERT_EQ(split.GetCount(), static_cast<int>(c.fields.size()));
    for (std::size_t i = 0; i < c.fields.size(); ++i) {
      EXPECT_EQ(split.GetField(static_cast<int>(i + 1)), c.fields[i]);
    }
  }
}

TEST(ExtractString_CS, BadIndexGivesEmptyTextAndStatus3) {
  ExtractString_CS split;
  EXPECT_EQ(split.GetStatus(), -1);
  split.Split("a,b", ',');
  EXPECT_EQ(split.GetCount(), 2);
  EXPECT_EQ(split.GetField(3), "");
  EXPECT_EQ(split.GetStatus(), 3);
  EXPECT_EQ(split.GetField(0), "");
  EXPECT_EQ(split.GetField(-5), "");
  EXPECT_EQ(split.GetField(2), "b");
  // The splitter keeps its own copy of the text.
  std::string text = "x y";
  split.Split(text, ' ');
  text = "overwritten";
  EXPECT_EQ(split.GetField(2), "y");
}

std::vector<std::string> Pieces(std::string_view bytes, std::size_t maxPiece) {
  TextLineReader in(bytes, maxPiece);
  std::vector<std::string> pieces;
  char buffer[512];
  std::size_t n;
  while ((n = in.Next(buffer)) > 0) pieces.emplace_back(buffer, n);
  return pieces;
}

TEST(TextLineReader, ReadsLikeTextModeFgets) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Pieces("A\r\nB", 254), (V{"A\n", "B"}));
  EXPECT_EQ(Pieces("A\rB\n", 254), (V{"A\rB\n"}));  // a lone carriage return stays
  EXPECT_EQ(Pieces("A\r\r\nB\n", 254),
            (V{"A\r\n", "B\n"}));  // only the one before the line feed goes
  EXPECT_EQ(Pieces("A\n\nB\n", 254), (V{"A\n", "\n", "B\n"}));
  EXPECT_EQ(Pieces(std::string("A\nB\x1A"
                               "C\n",
                               6),
                   254),
            (V{"A\n", "B"}));  // 26 ends the file
  EXPECT_EQ(Pieces("", 254), V{});
  EXPECT_EQ(Pieces("abcdefg\n", 3), (V{"abc", "def", "g\n"}));
  EXPECT_EQ(Pieces("abc\n", 3), (V{"abc", "\n"}));
  EXPECT_EQ(Pieces("ab\n", 3), (V{"ab\n"}));
  EXPECT_EQ(Pieces("ab\r\n", 3), (V{"ab\n"}));  // the carriage return does not count
  EXPECT_EQ(Pieces("abc\r\n", 3), (V{"abc", "\n"}));
}

TEST(TextLineReader, FileAndMemoryGiveTheSamePieces) {
  // Long enough to cross the file reader's chunks, with carriage returns at
  // every position relative to the chunk edges.
  std::string bytes;
  for (int i = 0; i < 30000; ++i) {
    bytes += std::string(static_cast<std::size_t>(i % 300), 'a' + i % 26);
    bytes += (i % 3 == 0) ? "\r\n" : (i % 3 == 1 ? "\n" : "\r");
  }
  test::TempDir dir;
  const std::string path = dir.Write("long.txt", bytes);
  TextLineReader file(path, 254);
  ASSERT_TRUE(file.IsOpen());
  const auto memory = Pieces(bytes, 254);
  char buffer[256];
  std::size_t n;
  std::size_t count = 0;
  while ((n = file.Next(buffer)) > 0) {
    ASSERT_LT(count, memory.size());
    ASSERT_EQ(std::string(buffer, n), memory[count]) << "piece " << count;
    ++count;
  }
  EXPECT_EQ(count, memory.size());
}

TEST(TextLineReader, FolderAndMissingFileDoNotOpen) {
  test::TempDir dir;
  EXPECT_FALSE(TextLineReader(dir.File("missing"), 254).IsOpen());
  EXPECT_FALSE(TextLineReader(dir.Path().string(), 254).IsOpen());
}

}  // namespace
}  // namespace kerrow

namespace kerrow {
namespace {

// The reference: maximal runs of non-delimiter bytes, as a plain loop.
std::vector<std::string> ReferenceFields(const std::string& text, char d, int& status) {
  std::vector<std::string> fields;
  if (text.find(d) == std::string::npos) {
    status = 2;
    return fields;
  }
  std::string current;
  bool inField = false;
  for (const char c : text) {
    if (c == d) {
      if (inField) fields.push_back(current);
      current.clear();
      inField = false;
    } else {
      current += c;
      inField = true;
    }
  }
  if (inField) fields.push_back(current);
  if (fields.empty()) fields.emplace_back();
  status = 0;
  return fields;
}

// The line store's cutting by hand: skip line feeds, take up to the next one,
// end each line at a carriage return or zero byte.
std::vector<std::string> ReferenceLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    while (pos < bytes.size() && bytes[pos] == '\n') ++pos;
    std::size_t end = bytes.find('\n', pos);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(pos, end - pos);
    line = line.substr(0, line.find_first_of(std::string("\r\0", 2)));
    lines.push_back(line);
    pos = end + 1;
  }
  return lines;
}

// Texts of every length across several 16- and 64-byte blocks, with the
// bytes the scanners look for at every kind of position.
std::string RandomText(std::uint32_t& seed, std::size_t length, const std::string& alphabet) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) {
    seed = seed * 1103515245u + 12345u;
    text += alphabet[(seed >> 16) % alphabet.size()];
  }
  return text;
}

TEST(OpenFile_CS, AgreesWithAReferenceOnEveryLengthAndLayout) {
  std::uint32_t seed = 777;
  const std::string alphabets[] = {"ab\n", "abcdefgh\n", std::string("abc\n\r\0", 6), "\n"};
  OpenFile_CS store;
  for (std::size_t length = 1; length <= 300; ++length) {
    for (const std::string& alphabet : alphabets) {
      const std::string bytes = RandomText(seed, length, alphabet);
      const auto expected = ReferenceLines(bytes);
      store.LoadBytes(bytes);
      ASSERT_EQ(store.GetCount(), static_cast<int>(expected.size())) << length;
      // Lines are placed when first asked for: ask for the last one first
      // every other round.
      if (length % 2) {
        ASSERT_EQ(store.GetLine(store.GetCount()), expected.back()) << length;
      }
      for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(store.GetLine(static_cast<int>(i + 1)), expected[i]) << length;
      }
    }
  }
}

TEST(Contains, AgreesWithFindOnEveryLengthAndLayout) {
  std::uint32_t seed = 99;
  const char* const parts[] = {"Part", "P", "(T)", "<<pins.asc>>", "PP", ""};
  for (std::size_t length = 0; length <= 200; ++length) {
    for (int round = 0; round < 4; ++round) {
      const std::string text = RandomText(seed, length, round % 2 ? "Partx(T) " : "PPartP<>");
      for (const char* part : parts) {
        ASSERT_EQ(Contains(text, part), text.find(part) != std::string::npos)
            << '"' << text << "\" \"" << part << '"';
      }
    }
  }
}

TEST(DescrambleCopy, AgreesWithTheByteRuleOnEveryLengthAndStop) {
  // Byte 159 + 5 descrambles to zero on line 5; 0 and line feed stop as stored.
  const std::string stops[] = {std::string(1, '\0'), "\n", std::string(1, static_cast<char>(164))};
  for (std::size_t length = 0; length <= 40; ++length) {
    for (std::size_t at = 0; at <= length; ++at) {
      for (const std::string& stop : stops) {
        std::string stored(length, 'x');
        for (std::size_t i = 0; i < length; ++i) stored[i] = static_cast<char>('A' + i % 26);
        if (at < length) stored[at] = stop[0];
        std::string expected = stored;
        expected.push_back('\0');
        DescrambleLine(expected.data(), 5);
        std::size_t visible = 0;
        while (visible < length && expected[visible] != '\0' && expected[visible] != '\n')
          ++visible;
        if (visible < length && expected[visible] == '\n') ++visible;
        std::string target(length, '?');
        const std::size_t got = DescrambleCopy(stored.data(), length, target.data(), 5);
        ASSERT_EQ(got, visible) << length << " " << at;
        ASSERT_EQ(target.substr(0, got), expected.substr(0, visible)) << length << " " << at;
      }
    }
  }
}

TEST(ExtractString_CS, AgreesWithAReferenceOnEveryLengthAndLayout) {
  std::uint32_t seed = 12345;
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  ExtractString_CS split;
  for (std::size_t length = 0; length <= 600; ++length) {
    for (int round = 0; round < 6; ++round) {
      std::string text;
      for (std::size_t i = 0; i < length; ++i) {
        const std::uint32_t r = (next() >> 16) % 100;
        // Mostly field bytes; spaces in runs; now and then a byte 0x80+ or 0.
        text += r < (round % 3 == 0 ? 10u : 35u)
                    ? ' '
                    : (r < 97 ? 'a' + r % 26 : (r == 97 ? '\0' : '\xA0'));
      }
      int status = 0;
      const auto expected = ReferenceFields(text, ' ', status);
      split.SplitView(text, ' ');
      ASSERT_EQ(split.GetStatus(), status) << length;
      ASSERT_EQ(split.GetCount(), static_cast<int>(expected.size())) << length << " " << text;
      for (std::size_t f = 0; f < expected.size(); ++f) {
        ASSERT_EQ(split.GetField(static_cast<int>(f + 1)), expected[f]) << length;
      }
    }
  }
}

}  // namespace
}  // namespace kerrow
