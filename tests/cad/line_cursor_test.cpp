// The line reader both CAD readers stand on: where lines end, which control
// bytes are text, and where a line is too long, at every distance from the
// eight-byte blocks it reads in.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kerrow::cad::test
