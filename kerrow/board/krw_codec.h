#pragma once
// Whole-file scrambling of board texts: plain text to the stored .krw form
// and back. Line n (every line counting, from 1) is scrambled with n; a
// carriage return before a line feed ends the line and is not kept.
#include <cstdint>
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

}  // namespace kerrow
