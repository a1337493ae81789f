#pragma once
// Allocation-free text helpers of the drawing and search paths: side tests,
// ASCII upper-casing compares and decimal formatting into stack buffers.
// Upper-casing is ASCII only: names are the file's bytes, and a byte-wise
// Latin-1 rule would change the trailing bytes of Big5 characters.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace kerrow {

inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// side == "(T)" (letter 'T') or "(B)" exactly.
inline bool SideIs(std::string_view side, char letter) {
  return side.size() == 3 && side[0] == '(' && side[1] == letter && side[2] == ')';
}
// side, upper-cased, == "(T)" or "(B)".
inline bool SideIsUpper(std::string_view side, char letter) {
  return side.size() == 3 && side[0] == '(' && AsciiUpper(side[1]) == letter && side[2] == ')';
}

// raw, upper-cased, equals key (compared as is).
inline bool UpperEquals(std::string_view raw, std::string_view key) {
  if (raw.size() != key.size()) return false;
  for (std::size_t i = 0; i < raw.size(); ++i)
    if (AsciiUpper(raw[i]) != key[i]) return false;
  return true;
}

inline std::string UpperCopy(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

// Decimal text of a number in a caller's buffer.
struct DecimalText {
  char Buffer[16];
  std::size_t Length = 0;
  explicit DecimalText(std::int64_t value) {
    auto result = std::to_chars(Buffer, Buffer + sizeof Buffer, value);
    Length = static_cast<std::size_t>(result.ptr - Buffer);
  }
  std::string_view View() const { return {Buffer, Length}; }
};

}  // namespace kerrow
