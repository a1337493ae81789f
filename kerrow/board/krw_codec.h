#pragma once
// Whole-file scrambling of board texts: plain text to the stored .krw form
// and back. Line n (every line counting, from 1) is scrambled with n; a
// carriage return before a line feed ends the line and is not kept.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace kerrow {

// At most 254 characters of a line fit the readers' buffer, its line feed
// included.
constexpr std::size_t kMaxStoredLineLength = 254;

struct EncodeProblem {
  std::int32_t Line = 0;    // 1-based
  std::int32_t Column = 0;  // 1-based byte position; 0 for a line that is too long
  std::string What;         // e.g. "byte 0x9F would be stored as a line feed"
};

// Scrambles every line of plain. Refuses (false, problem filled, stored
// untouched) a byte that cannot be stored (a zero byte, or one whose stored
// value would be 0, a line feed, a carriage return or 26) and a line longer
// than 253 characters before its line feed.
bool EncodeBoardText(std::string_view plain, std::string& stored, EncodeProblem* problem = nullptr);

// The plain text of a stored file: every byte of line n descrambled with n.
std::string DecodeBoardText(std::string_view stored);

namespace detail {
// Calls visit(line, number, hasLineFeed) for each line, numbered from 1,
// until it returns false; a carriage return right before a line feed is not
// part of the line. The cutting every whole-file operation shares.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
  std::int32_t number = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t lf = text.find('\n', pos);
    const bool hasLineFeed = lf != std::string_view::npos;
    std::size_t end = hasLineFeed ? lf : text.size();
    const std::size_t next = hasLineFeed ? lf + 1 : text.size();
    if (hasLineFeed && end > pos && text[end - 1] == '\r') --end;
    if (!visit(text.substr(pos, end - pos), ++number, hasLineFeed)) return;
    pos = next;
  }
}

// A byte as the messages name it: "0x9F".
inline std::string HexByte(unsigned char c) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "0x%02X", c);
  return buffer;
}
}  // namespace detail

}  // namespace kerrow
