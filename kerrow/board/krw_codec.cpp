/*
 * Converts whole board texts between the plain and stored forms, cutting lines with ForEachLine
 * and passing each byte through ScrambleByte with its 1-based line number. Encoding builds into a
 * local string and replaces stored only when every line passes.
 */
#include "krw_codec.h"

#include "line_primitives.h"

namespace kerrow {

using detail::ForEachLine;
using detail::HexByte;

bool EncodeBoardText(std::string_view plain, std::string& stored, EncodeProblem* problem) {
  std::string out;
  out.reserve(plain.size());
  EncodeProblem found;
  ForEachLine(plain, [&](std::string_view line, std::int32_t number, bool hasLineFeed) {
    // The line feed is counted even on a last line that has none, so a line holds at most 253
    // characters; a line of 254 is refused.
    if (line.size() + 1 > kMaxStoredLineLength) {
      found = {number, 0,
               "the line has " + std::to_string(line.size()) +
                   " characters; a board file line holds at most " +
                   std::to_string(kMaxStoredLineLength - 1) + " and its line feed"};
      return false;
    }
    for (std::size_t i = 0; i < line.size(); ++i) {
      const auto c = static_cast<unsigned char>(line[i]);
      // The stored byte depends on the line number, so a byte refused on one line may be storable
      // on another.
      const unsigned char s = ScrambleByte(c, number);
      const char* why = nullptr;
      if (c == 0) {
        why = "a zero byte would end the line for the readers";
      } else if (s == 0) {
        why = "would be stored as a zero byte";
      } else if (s == '\n') {
        why = "would be stored as a line feed";
      } else if (s == '\r') {
        why = "would be stored as a carriage return";
      } else if (s == 26) {
        why = "would be stored as byte 26, which ends the file";
      }
      if (why) {
        // The column is 1-based. A nonzero found.Line is the failure flag checked after the walk,
        // which works because lines count from 1.
        found = {number, static_cast<std::int32_t>(i + 1),
                 "byte " + HexByte(c) + (c == 0 ? ": " : " ") + why};
        return false;
      }
      out.push_back(static_cast<char>(s));
    }
    // ForEachLine has already dropped a carriage return before the line feed, so CRLF text is
    // stored with bare line feeds.
    if (hasLineFeed) out.push_back('\n');
    return true;
  });
  if (found.Line != 0) {
    if (problem) *problem = found;
    return false;
  }
  stored = std::move(out);
  return true;
}

std::string DecodeBoardText(std::string_view stored) {
  std::string out;
  out.reserve(stored.size());
  // No byte is refused here; the same ScrambleByte call with the same line numbers undoes the
  // encoding.
  ForEachLine(stored, [&](std::string_view line, std::int32_t number, bool hasLineFeed) {
    for (const char c : line) {
      out.push_back(static_cast<char>(ScrambleByte(static_cast<unsigned char>(c), number)));
    }
    if (hasLineFeed) out.push_back('\n');
    return true;
  });
  return out;
}

}  // namespace kerrow
