// The text primitives both CAD readers stand on. The line reader: where
// lines end, which control bytes are text, and where a line is too long, at
// every distance from the eight-byte blocks it reads in. The number reader:
// its short cut for plain decimals gives exactly what from_chars gives.
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "cad_text.h"

namespace kerrow::cad::test {
namespace {

struct Reading {
  std::vector<std::string> Lines;
  CadError Error;
};

Reading ReadLines(const std::string& bytes) {
  Reading r;
  detail::LineCursor cursor(bytes);
  std::string_view line;
  while (cursor.Next(line, r.Error)) r.Lines.emplace_back(line);
  if (!cursor.Failed()) r.Error = {};
  return r;
}

TEST(LineCursor, EndsLinesAndTellsControlBytes) {
  const struct {
    const char* Name;
    std::string Bytes;
    std::vector<std::string> Lines;  // read before any error
    int ErrorLine;                   // 0: no error
    const char* Says;
  } cases[] = {
      {"line feeds", "ab\ncd\n", {"ab", "cd"}, 0, ""},
      {"carriage return before each line feed", "ab\r\ncdefghijkl\r\n", {"ab", "cdefghijkl"}, 0, ""},
      {"last line without a line feed", "ab\ncd", {"ab", "cd"}, 0, ""},
      {"carriage return at the very end", "ab\r", {"ab"}, 0, ""},
      {"tab, form feed and end-of-file mark are text", "a\tb\fc\x1A" "d\n", {"a\tb\fc\x1A" "d"}, 0, ""},
      {"empty lines", "\n\n", {"", ""}, 0, ""},
      {"carriage return inside a line", "abcdefghij\rk\n", {}, 1, "byte 0x0D at column 11"},
      {"control byte in a block", "ok\nabc\x01" "defghijk\n", {"ok"}, 2, "byte 0x01 at column 4"},
      {"control byte in the last bytes", "ok\nab\x02", {"ok"}, 2, "byte 0x02 at column 3"},
      {"NUL after a long clean run", std::string(20, 'x') + std::string(1, '\0'), {}, 1,
       "byte 0x00 at column 21"},
      {"longest line", std::string(detail::kMaxLineLength, 'x') + "\nz",
       {std::string(detail::kMaxLineLength, 'x'), "z"}, 0, ""},
      {"one byte longer", "a\n" + std::string(detail::kMaxLineLength + 1, 'x') + "\n", {"a"}, 2,
       "longer than"},
      {"long last line without a line feed", std::string(detail::kMaxLineLength + 3, 'x'), {}, 1,
       "longer than"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const Reading r = ReadLines(c.Bytes);
    EXPECT_EQ(r.Lines, c.Lines);
    EXPECT_EQ(r.Error.Line, c.ErrorLine);
    EXPECT_NE(r.Error.What.find(c.Says), std::string::npos) << r.Error.What;
  }
}

// What the number reader must agree with: from_chars after an optional '+'.
bool Reference(std::string_view text, double& value) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, value, std::chars_format::general);
  return r.ec == std::errc() && r.ptr == end && std::isfinite(value);
}

bool SameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(ParseNumber, PlainDecimalsReadExactlyAsFromChars) {
  const char* const cases[] = {
      "0", "-0", "+5", "12.27", "-12.27", "0.1", "0.3", "1.0000000000001", "999999999999999",
      "123456789012345", "1234567890123456", "9007199254740993", "0.000000000000001",
      "12345678.1234567", "1.", ".5", "-.5", "1e3", "1E-3", "00012.500", "-", "+", "--1", "1.2.3",
      "1,5", "0x10", "inf", "nan", "1e400", "",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    double got = 7, want = 7;
    const bool ok = detail::ParseNumber(text, got);
    ASSERT_EQ(ok, Reference(text, want));
    if (ok) {
      EXPECT_TRUE(SameBits(got, want)) << got << " " << want;
    }
  }
  // Random plain decimals of every length around the short cut's limit.
  std::mt19937_64 random(12);
  for (int i = 0; i < 200000; ++i) {
    std::string text = random() % 2 ? "-" : "";
    const int whole = static_cast<int>(random() % 10), fraction = static_cast<int>(random() % 10);
    for (int d = 0; d < whole + 1; ++d) text += static_cast<char>('0' + random() % 10);
    if (fraction > 0) {
      text += '.';
      for (int d = 0; d < fraction; ++d) text += static_cast<char>('0' + random() % 10);
    }
    double got = 7, want = 7;
    ASSERT_EQ(detail::ParseNumber(text, got), Reference(text, want)) << text;
    ASSERT_TRUE(SameBits(got, want)) << text << ": " << got << " " << want;
  }
}

}  // namespace
}  // namespace kerrow::cad::test
