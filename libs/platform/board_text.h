#pragma once
// Texts from a board file (names of nets, parts and pins) are the file's
// bytes, kept as they are. Both viewers, the canvas and krwtool show them by
// one rule: bytes that are valid UTF-8 read as UTF-8, any others read as
// Latin-1, one character per byte. A typed key is matched against a board
// text as that text reads, so whatever is shown can be typed and found.
#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsUtf8(std::string_view bytes);

// The text a board text shows.
QString BoardText(std::string_view bytes);
// That text as UTF-8 bytes: the bytes themselves when they are UTF-8.
std::string BoardTextUtf8(std::string_view bytes);

// The longest start of a board text that fits in max bytes without cutting
// a character in two (a text that reads as Latin-1 is cut at any byte).
std::string_view BoardTextPrefix(std::string_view bytes, std::size_t max);

// A key to look board texts up by: its bytes read by the board text rule
// (typed text arrives as UTF-8), held in the two byte forms a board text can
// match. Comparing bytes keeps a lookup over every pin as fast as before.
class BoardTextKey {
 public:
  BoardTextKey() = default;
  explicit BoardTextKey(std::string_view bytes);

  // The key's UTF-8 form.
  const std::string& Utf8() const { return utf8_; }
  bool Empty() const { return utf8_.empty(); }

  // The board text reads exactly as the key.
  bool Matches(std::string_view stored) const;
  // The board text, with a-z upper-cased, reads exactly as the key.
  bool MatchesUpper(std::string_view stored) const;

 private:
  std::string utf8_;
  std::string latin1_;          // the key's Latin-1 form, when every character has one
  bool latin1Differs_ = false;  // a Latin-1 form that is not the UTF-8 one
};

}  // namespace platform
