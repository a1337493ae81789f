#pragma once
// The number conversions the board readers apply to field texts. None of them
// looks at the C library's locale: board files and initial-state files always
// write "." as the decimal point, whatever the system's settings are.
#include <cstdint>
#include <optional>
#include <string_view>

namespace kerrow {

// Integer: spaces (only ' ') before it are skipped, then an optional '+' or
// '-', then decimal digits; '$', 'x', 'X', "0x" or "0X" right before the
// digits selects hexadecimal digits instead. Anything else, a trailing
// character (a line feed too) included, an empty text or a value outside the
// 32-bit signed range gives fallback.
std::int32_t ConvertInteger(std::string_view text, std::int32_t fallback = 0);
// The same rule, telling failure apart from a value equal to the fallback.
std::optional<std::int32_t> TryConvertInteger(std::string_view text);

// Integer after a prefix character: the text without its first byte, then as
// ConvertInteger ("$12" gives 12; an empty text gives fallback).
std::int32_t ConvertIntegerAfterPrefix(std::string_view text, std::int32_t fallback = 0);

// Decimal number by the C library's atof rules: leading white space skipped,
// an optional sign, digits with an optional '.' and an optional exponent;
// reading stops at the first character that does not fit; no digits gives 0.
// Too large a value gives an infinity, too small a zero, as atof does. The
// result is the double atof returns; the readers store it as a 32-bit float.
double ConvertDecimalDouble(std::string_view text);
inline float ConvertDecimal(std::string_view text) {
  return static_cast<float>(ConvertDecimalDouble(text));
}

// List number by the C library's atol rules: leading white space, an
// optional sign, decimal digits up to the first other character; none gives
// 0. Values beyond 64 bits saturate (they are out of every range the readers
// accept anyway).
std::int64_t ConvertListNumber(std::string_view text);

// A whole text that is one decimal number and nothing else (no spaces): an
// optional sign, digits with an optional '.', an optional exponent. Empty when
// the text is not such a number. "." is the decimal point on every system.
std::optional<double> ParseWholeDecimal(std::string_view text);

}  // namespace kerrow
