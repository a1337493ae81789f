#pragma once
// The key rules of the find commands and the Find Net dialog, on typed
// text. Keys are the typed text's UTF-8 bytes, matched against board texts
// by their reading (platform/board_text.h); upper-casing is ASCII only, as
// the marks pass compares them. Length limits count bytes and never cut a
// character in two.
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

namespace kerrow::ui {

// The number at the start of a text: leading blanks and a sign allowed, then
// decimal digits, the rest ignored; 0 without digits (clamped to 32 bits).
std::int32_t LeadingNumber(std::string_view text);
// A whole decimal number (blanks around allowed), or 0 when it is not one.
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
  QString KeptUpper;  // the kept text upper-cased, for status panel 2
};
PinKey SplitPinKey(const QString& typed);

}  // namespace kerrow::ui
