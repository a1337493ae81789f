#pragma once
// Shared pieces of the three section readers (not part of the public API).
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "board_data.h"
#include "krw_codec.h"
#include "line_primitives.h"
#include "section_readers.h"
#include "text_line_reader.h"

namespace kerrow::detail {

// The 255-character LineBuffer of the outline and pins readers holds at most
// 254 characters: the limit the stored form keeps lines within.
constexpr std::size_t kLineBufferPiece = kMaxStoredLineLength;

// Reads lines up to and including the first that holds header; false when
// the file ends first.
inline bool SkipToHeader(ScrambledLineReader& lines, std::string_view header) {
  std::string_view text;
  while (lines.Next(text)) {
    if (Contains(text, header)) return true;
  }
  return false;
}

// Fields of a split line: a line the splitter refused (no space in it) is
// one field when it holds anything.
inline int FieldCount(const ExtractString_CS& fields, std::string_view text) {
  if (fields.GetStatus() == kStatusOk) return fields.GetCount();
  return text.empty() || text == "\n" ? 0 : 1;
}

// What a reader remembers of the line it read last, to tell at the end of
// the file whether that line broke off inside a record.
struct LastRecordLine {
  CutOffRecord Short;  // Line 0 while the last line was no short record
  void Next() { Short.Line = 0; }
  void Record(std::int32_t line, int fields, int needed, const char* kind) {
    if (fields < needed) Short = {line, fields, needed, kind};
  }
};

inline void OpenLoading(const LoadingHooks& hooks, LoadingSection section) {
  if (hooks.Open) hooks.Open(section);
}
inline void CloseLoading(const LoadingHooks& hooks) {
  if (hooks.Close) hooks.Close();
}

// Stores text in a table's string. A row mostly gets a text as long as the
// one it held (a board read again, sides, pin and net names of one width),
// and then the bytes are copied in place: the library's general assignment
// costs several times that, four times per pin line.
inline void AssignText(std::string& target, std::string_view text) {
  const std::size_t n = text.size();
  if (target.size() != n) {
    target.assign(text.data(), n);
    return;
  }
  char* const to = &target[0];
  const char* const from = text.data();
  // Short texts as two overlapping words, without a library call.
  if (n >= 8 && n <= 16) {
    std::uint64_t head, tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + n - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + n - 8, &tail, 8);
  } else if (n >= 4 && n < 8) {
    std::uint32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + n - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + n - 4, &tail, 4);
  } else if (n < 4) {
    for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
  } else {
    std::memcpy(to, from, n);
  }
}

// Every row back to empty text, zero numbers and false flags; strings keep
// their memory so a re-read does not allocate.
inline void ClearRow(OutlinePoint& row) {
  row = OutlinePoint{};
}
inline void ClearRow(NailRecord& row) {
  row.NetName.clear();
  row.Side.clear();
  row.X = row.Y = 0;
  row.NailNumber = row.Field7Value = 0;
  row.PixelX = row.PixelY = 0;
  row.Selected = false;
}
inline void ClearRow(PartRecord& row) {
  row.Name.clear();
  row.Side.clear();
  row.MinX = row.MaxX = row.MinY = row.MaxY = 0;
  row.PixelX1 = row.PixelY1 = row.PixelX2 = row.PixelY2 = 0;
}
inline void ClearRow(PinRecord& row) {
  row.PartName.clear();
  row.Side.clear();
  row.PinName.clear();
  row.NetName.clear();
  row.X = row.Y = 0;
  row.PinNumber = row.Field5Value = row.NailNumber = 0;
  row.PixelX = row.PixelY = 0;
  row.Selected = false;
}
template <typename Table>
void ClearTable(Table& table) {
  for (auto& row : table) ClearRow(row);
}
// The rows from first on; a filler that clears each row it writes just
// before writing it touches a big table once instead of twice.
template <typename Table>
void ClearTableFrom(Table& table, std::size_t first) {
  for (std::size_t i = first; i < table.size(); ++i) ClearRow(table[i]);
}

}  // namespace kerrow::detail
