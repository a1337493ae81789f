#pragma once
// Line and number primitives both CAD readers share (not public API).
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cad_board.h"

namespace kerrow::cad::detail {

// Far longer than any line either format writes (IPC-D-356 has 80 columns):
// a longer one is not a CAD file, and refusing it keeps a fuzzer's megabyte
// line from costing seconds.
inline constexpr std::size_t kMaxLineLength = 65536;

// One metre past anything a board or a panel measures; beyond it a number
// is a corrupt field, not a coordinate.
inline constexpr double kMaxCoordinateMm = 10000;

// Hands out the lines of a file one by one with their 1-based numbers. A
// carriage return before the line feed is not part of the line. Stops with
// an error at a line too long or holding binary bytes.
class LineCursor {
 public:
  explicit LineCursor(std::string_view bytes) : bytes_(bytes) {}

  // False at the end of the file or on an error (then Failed() is true).
  bool Next(std::string_view& line, CadError& error) {
    if (pos_ >= bytes_.size()) return false;
    ++number_;
    // One pass finds the line feed and any control byte before it, eight
    // bytes at a time: text has no byte below 0x20 but the odd tab, so the
    // first such byte is nearly always the line feed.
    const char* const data = bytes_.data();
    const std::size_t size = bytes_.size();
    std::size_t i = pos_;
    std::size_t end = size;
    while (i - pos_ <= kMaxLineLength) {
      if (i + 8 <= size) {
        std::uint64_t w;
        std::memcpy(&w, data + i, 8);
        constexpr std::uint64_t kOnes = 0x0101010101010101ull;
        const std::uint64_t low = (w - kOnes * 0x20) & ~w & (kOnes * 0x80);
        if (low == 0) {
          i += 8;
          continue;
        }
        // The block holds a byte below 0x20 (the test above is exact about
        // that, whatever the byte order): step to the first.
        while (static_cast<unsigned char>(data[i]) >= 0x20) ++i;
      } else {
        while (i < size && static_cast<unsigned char>(data[i]) >= 0x20) ++i;
        if (i >= size) break;
      }
      const auto c = static_cast<unsigned char>(data[i]);
      if (c == '\n') {
        end = i;
        break;
      }
      // Tabs, form feeds and a DOS end-of-file mark are text, and so is a
      // carriage return that ends the line; other control bytes are binary
      // data.
      const bool lineEnd = c == '\r' && (i + 1 == size || data[i + 1] == '\n');
      if (c != '\t' && c != '\f' && c != 0x1A && !lineEnd) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", c);
        error = {number_, std::string("binary data (byte ") + hex + " at column " +
                              std::to_string(i - pos_ + 1) + "); the file is not a CAD text"};
        failed_ = true;
        return false;
      }
      ++i;
    }
    if (std::min(end, i) - pos_ > kMaxLineLength) {
      error = {number_, "the line is longer than " + std::to_string(kMaxLineLength) +
                            " characters; the file is not a CAD text"};
      failed_ = true;
      return false;
    }
    std::size_t stop = end;
    if (stop > pos_ && data[stop - 1] == '\r') --stop;
    line = bytes_.substr(pos_, stop - pos_);
    pos_ = end == size ? size : end + 1;
    return true;
  }
  int Number() const { return number_; }
  bool Failed() const { return failed_; }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
  int number_ = 0;
  bool failed_ = false;
};

inline bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\f' || c == 0x1A;
}

inline std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

inline bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// A word against an upper-case keyword, without regard to the word's case.
// Only the word is folded: the records' keywords are matched on every line.
inline bool IsKeyword(std::string_view word, std::string_view keyword) {
  if (word.size() != keyword.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char c = word[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c != keyword[i]) return false;
  }
  return true;
}

// A decimal number as CAD files write it: optional sign (plus too), digits,
// an optional fraction and exponent. Independent of the C locale. False for
// anything else, for a partly read field and for infinities.
inline bool ParseNumber(std::string_view text, double& value) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  // Most coordinates are a few digits with a point ("12.27"): read as a
  // whole number of at most 15 digits divided by a power of ten, both exact
  // doubles, one correctly rounded division gives the very value from_chars
  // would. Anything else goes to from_chars.
  {
    static constexpr double kTens[] = {1,    1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = text.data();
    const char* const e = p + text.size();
    const bool negative = *p == '-';
    if (negative) ++p;
    std::uint64_t whole = 0;
    int digits = 0, fraction = 0;
    const char* const first = p;
    while (p < e && *p >= '0' && *p <= '9') whole = whole * 10 + static_cast<unsigned>(*p++ - '0');
    digits = static_cast<int>(p - first);
    bool simple = digits > 0;
    if (simple && p < e && *p == '.') {
      const char* const point = ++p;
      while (p < e && *p >= '0' && *p <= '9') whole = whole * 10 + static_cast<unsigned>(*p++ - '0');
      fraction = static_cast<int>(p - point);
      digits += fraction;
      simple = fraction > 0;
    }
    if (simple && p == e && digits <= 15) {
      const double v = static_cast<double>(whole) / kTens[fraction];
      value = negative ? -v : v;
      return true;
    }
  }
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, value, std::chars_format::general);
  return r.ec == std::errc() && r.ptr == end && std::isfinite(value);
}

// A whole decimal number without sign or fraction that fits 32 bits.
inline bool ParseWhole(std::string_view text, std::int32_t& value) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// "line 12: what", the form the warnings take.
inline std::string AtLine(int line, const std::string& what) {
  return "line " + std::to_string(line) + ": " + what;
}

// Warnings of one kind are told once, with how many more there were, so a
// file with thousands of dangling records does not bury the message.
class WarningTally {
 public:
  void Add(const std::string& kind, int line, const std::string& text) {
    for (Entry& e : entries_) {
      if (e.Kind == kind) {
        ++e.More;
        return;
      }
    }
    entries_.push_back({kind, AtLine(line, text), 0});
  }
  void MoveInto(std::vector<std::string>& out) {
    for (Entry& e : entries_) {
      if (e.More > 0) e.Text += " (and " + std::to_string(e.More) + " more like it)";
      out.push_back(std::move(e.Text));
    }
    entries_.clear();
  }

 private:
  struct Entry {
    std::string Kind;
    std::string Text;
    int More = 0;
  };
  std::vector<Entry> entries_;
};

// Runs a reader on a fresh board and hands the board over only when the
// whole file was read: what the caller held stays on a refusal.
template <class Reader>
bool ReadIntoFresh(std::string_view bytes, const char* format, CadBoard& board, CadError& error) {
  // Out of memory is a refusal like any other: the board on show stays.
  try {
    CadBoard fresh;
    fresh.Format = format;
    Reader reader(fresh, error);
    if (!reader.Read(bytes)) return false;
    board = std::move(fresh);
    return true;
  } catch (const std::bad_alloc&) {
    error = {0, "there is not enough memory to read the board"};
    return false;
  }
}

}  // namespace kerrow::cad::detail
