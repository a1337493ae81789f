#pragma once
// The .krw container's primitives: the line scrambling, the whole-file line
// store OpenFile_CS and the field splitter ExtractString_CS. Both classes
// report failures through their status codes and give empty text for an
// index outside 1..Count; neither throws.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "byte_masks.h"
#include "file_bytes.h"

namespace kerrow {

// Status codes shared by OpenFile_CS and ExtractString_CS.
enum : std::int32_t {
  kStatusNotLoaded = -1,
  kStatusOk = 0,
  kStatusOutOfMemory = 1,
  kStatusNoData = 2,  // OpenFile_CS: cannot open or empty; ExtractString_CS: no delimiter
  kStatusIndexOutOfRange = 3,
};

// Line n of a board file is stored as DescrambleLine of its plain text with
// line number n; the transform is its own inverse. Each byte c before the
// first zero byte or line feed becomes (159 + n mod 127 - c) mod 256; the zero
// or line feed and everything after it are left as they are.
void DescrambleLine(char* buffer, std::int32_t lineNumber);

// The byte a line's bytes are subtracted from: (159 + n mod 127) mod 256.
inline unsigned char ScrambleBase(std::int32_t lineNumber) {
  return static_cast<unsigned char>(159 + ((lineNumber % 127) + 127) % 127);
}
// The scrambling of one byte, for code that works on whole lines of known
// length (krwtool, the generator, the encoder).
inline unsigned char ScrambleByte(unsigned char c, std::int32_t lineNumber) {
  return static_cast<unsigned char>(ScrambleBase(lineNumber) - c);
}

// DescrambleLine on the first size bytes of buffer, returning the length of
// the text a C string would hold afterwards: up to a stored zero byte or a
// byte that descrambles to zero, or up to and including a line feed.
std::size_t DescrambleText(char* buffer, std::size_t size, std::int32_t lineNumber);

// Descrambles size stored bytes from source into target (which may not
// overlap it) and returns the length of the visible text: up to a stored zero
// byte or line feed, or a byte that descrambles to zero.
std::size_t DescrambleCopy(const char* source, std::size_t size, char* target,
                           std::int32_t lineNumber);

namespace detail {
// Whether part starts at one of the n places from block on (part fits at
// each of them), comparing only where its first byte matches.
KERROW_HOT_INLINE bool ContainsInBlock(std::string_view text, std::string_view part,
                                       std::size_t block, std::size_t n) {
  std::uint64_t candidates = MatchMask(text.data() + block, n, part[0]);
  while (candidates) {
    const std::size_t at = block + static_cast<std::size_t>(LowestBit(candidates));
    candidates &= candidates - 1;
    if (text.compare(at + 1, part.size() - 1, part.substr(1)) == 0) return true;
  }
  return false;
}
// The same for every block of 64 places from `from` on.
bool ContainsFrom(std::string_view text, std::string_view part, std::size_t from);
}  // namespace detail

// Text tests the readers use. Inline for the first 64 places, which hold
// nearly every line: the readers test keywords on every line, and with a
// literal part this is a few vector compares.
KERROW_HOT_INLINE bool Contains(std::string_view text, std::string_view part) {
  if (part.empty()) return true;
  if (part.size() > text.size()) return false;
  const std::size_t starts = text.size() - part.size() + 1;
  if (detail::ContainsInBlock(text, part, 0, std::min<std::size_t>(starts, 64))) return true;
  return starts > 64 && detail::ContainsFrom(text, part, 64);
}
// The section headers, and the side marks of part headers and nail lines.
constexpr std::string_view kOutlineHeader = "<<format.asc>>";
constexpr std::string_view kNailsHeader = "<<nails.asc>>";
constexpr std::string_view kPinsHeader = "<<pins.asc>>";
inline bool HasSideMark(std::string_view text) {
  return Contains(text, "(T)") || Contains(text, "(B)");
}

// Removes bytes 0..32 (spaces and control characters) at both ends.
std::string_view TrimControl(std::string_view text);
// The text before its first line feed (the whole text when it has none).
std::string_view BeforeLineFeed(std::string_view text);

// The line store reads its file with the platform's whole-file read.
using platform::FileReadResult;
using platform::ReadFileBytes;

// The lines of one file in memory, 1-based. Lines are cut at line feeds;
// empty pieces are skipped, so the store's numbering drifts from the file's
// at every empty line. Each line ends before its first carriage return, and
// before its first zero byte (lines are texts).
class OpenFile_CS {
 public:
  OpenFile_CS() = default;  // status -1
  explicit OpenFile_CS(const std::string& fileName) { LoadFile(fileName); }

  void LoadFile(const std::string& fileName);
  void LoadBytes(std::string_view bytes);

  std::int32_t GetStatus() const { return Status; }
  std::int32_t GetCount() const { return Count; }
  // Line i, 1-based; outside 1..Count: status 3 and empty text (status 1
  // and empty text when there is no memory left to place the line). The
  // view stays valid until the next load or the object's end.
  std::string_view GetLine(std::int32_t i);

  std::int32_t Status = kStatusNotLoaded;
  std::int32_t Count = 0;

 private:
  struct Span {
    std::size_t Begin;
    std::size_t Length;
  };
  void Release();
  void Cut();
  bool CutThrough(std::size_t lineCount);  // false: out of memory

  std::string data_;
  std::vector<Span> lines_;  // the lines placed so far, in order
  std::size_t cutPos_ = 0;   // where placing the next line starts
  bool cutLines_ = false;    // the file holds carriage returns or zero bytes
};

// The fields of one text: the maximal runs of bytes other than the
// delimiter. A text without the delimiter has status 2 and no fields; a text
// of delimiters only has one empty field. The object keeps its own copy of
// the text, so one instance can be reused line after line without
// allocating.
class ExtractString_CS {
 public:
  ExtractString_CS() = default;  // status -1
  ExtractString_CS(std::string_view text, char delimiter) { Split(text, delimiter); }
  // The fields point into the object's own copy of the text.
  ExtractString_CS(const ExtractString_CS&) = delete;
  ExtractString_CS& operator=(const ExtractString_CS&) = delete;

  // Copies the text and splits the copy.
  void Split(std::string_view text, char delimiter);
  // Splits without copying: the fields point into text, which must outlive
  // their use (the readers' line buffers do).
  void SplitView(std::string_view text, char delimiter);

  std::int32_t GetStatus() const { return Status; }
  std::int32_t GetCount() const { return Count; }
  // Field i, 1-based; outside 1..Count: status 3 and empty text. Valid until
  // the next split.
  std::string_view GetField(std::int32_t i) {
    if (i < 1 || i > Count) {
      Status = kStatusIndexOutOfRange;
      return {};
    }
    const auto index = static_cast<std::size_t>(i - 1);
    return index < kInline ? first_[index] : more_[index - kInline];
  }

  std::int32_t Status = kStatusNotLoaded;
  std::int32_t Count = 0;

 private:
  // Board lines have a handful of fields: those live in place, any further
  // ones in a vector that keeps its memory between lines.
  static constexpr std::size_t kInline = 16;
  void Add(const char* begin, std::size_t length) {
    const auto index = static_cast<std::size_t>(Count++);
    if (index < kInline) {
      first_[index] = std::string_view(begin, length);
    } else {
      more_.emplace_back(begin, length);
    }
  }

  std::string text_;
  std::array<std::string_view, kInline> first_{};
  std::vector<std::string_view> more_;
};

}  // namespace kerrow
