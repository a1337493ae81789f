#pragma once
// The key rules of the find commands and the Find Net dialog, on typed
// text. Keys are the typed text's UTF-8 bytes, matched against board texts
// by their reading (platform/board_text.h); upper-casing is ASCII only, as
// the marks pass compares them. Length limits count bytes and never cut a
// character in two.
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kerrow {

struct BoardData;

// The number at the start of a text: leading blanks and a sign allowed, then
// decimal digits, the rest ignored; 0 without digits (clamped to 32 bits).
std::int32_t LeadingNumber(std::string_view text);
// A whole decimal number (blanks around allowed, 32 bits), or nothing.
std::optional<std::int32_t> WholeNumber(std::string_view text);
// The same, 0 when the text is not one.
std::int32_t WholeNumberOrZero(std::string_view text);
// The typed text as UTF-8 bytes with a-z upper-cased.
std::string AsciiUpperBytes(const QString& text);
// Without leading and trailing blanks and control characters.
std::string TrimBlanks(std::string_view text);

// Find Component Part: the first 14 bytes, upper-cased.
std::string PartKey(const QString& typed);
// The key cut before its first ':', '.', '_', '-', '/' or '\\' and kept to
// the stored 19 bytes.
std::string CutPartKey(const std::string& key);

// Find Component Pin: the first 20 bytes (the kept text); valid when
// that is not empty and holds a '.'.
struct PinKey {
  bool Valid = false;
  std::string PartName;  // before the first '.', upper-cased, at most 19
  std::int32_t PinNumber = 0;
  // The text after the '.', upper-cased and trimmed, when it is not a whole
  // number: ball-grid parts name their pins (A15) rather than number them.
  std::string PinName;
  QString KeptUpper;  // the kept text upper-cased, for status panel 2
};
PinKey SplitPinKey(const QString& typed);

// The pin number Find Component Pin looks for: that of the first pin of
// the part (by name, any side) whose pin name reads as the key's, letter
// case ignored; without such a pin, the key's own number (0 for a name).
std::int32_t PinSearchNumberOf(const BoardData& board, const PinKey& key);

}  // namespace kerrow

// The window library's names for them, from before they moved here.
namespace kerrow::ui {
using kerrow::AsciiUpperBytes;
using kerrow::CutPartKey;
using kerrow::LeadingNumber;
using kerrow::PartKey;
using kerrow::PinKey;
using kerrow::PinSearchNumberOf;
using kerrow::SplitPinKey;
using kerrow::TrimBlanks;
using kerrow::WholeNumber;
using kerrow::WholeNumberOrZero;
}  // namespace kerrow::ui
