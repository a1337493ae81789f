#pragma once
// The number conversions the board readers apply to field texts. None of them
// looks at the C library's locale: board files and initial-state files always
// write "." as the decimal point, whatever the system's settings are.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kerrow {

// Integer: spaces (only ' ') before it are skipped, then an optional '+' or
// '-', then decimal digits; '$', 'x', 'X', "0x" or "0X" right before the
// digits selects hexadecimal digits instead. Anything else, a trailing
// character (a line feed too) included, an empty text or a value outside the
// 32-bit signed range gives fallback.
// The same rule, telling failure apart from a value equal to the fallback.
std::optional<std::int32_t> TryConvertInteger(std::string_view text);
inline std::int32_t ConvertInteger(std::string_view text, std::int32_t fallback = 0) {
  // Nearly every field is a few plain digits, which need none of the rules
  // and cannot leave the range; this runs once per number of a board file.
  if (!text.empty() && text.size() <= 9) {
    std::int32_t value = 0;
    for (const char c : text) {
      const auto digit = static_cast<unsigned char>(c - '0');
      if (digit >= 10) return TryConvertInteger(text).value_or(fallback);
      value = value * 10 + digit;
    }
    return value;
  }
  return TryConvertInteger(text).value_or(fallback);
}

// Integer after a prefix character: the text without its first byte, then as
// ConvertInteger ("$12" gives 12; an empty text gives fallback).
std::int32_t ConvertIntegerAfterPrefix(std::string_view text, std::int32_t fallback = 0);

// Decimal number by the C library's atof rules: leading white space skipped,
// an optional sign, digits with an optional '.' and an optional exponent;
// reading stops at the first character that does not fit; no digits gives 0.
// Too large a value gives an infinity, too small a zero, as atof does. The
// result is the double atof returns; the readers store it as a 32-bit float.
double ConvertDecimalDouble(std::string_view text);

namespace detail {
// The form board files write: digits with at most one '.' among them, at most
// 15 digits. Those digits make an exact double and so does the power of ten,
// and one division rounds correctly, as atof does. Reads that form from the
// start of text and returns how many bytes it took, with the value; 0 (value
// unset) when it starts with no digit or holds more than 15.
inline std::size_t ScanPlainDecimal(std::string_view text, double& value) {
  static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const char* const start = text.data();
  const char* const end = start + text.size();
  const char* p = start;
  const char* point = nullptr;
  std::uint64_t mantissa = 0;
  for (; p < end; ++p) {
    const auto digit = static_cast<unsigned char>(*p - '0');
    if (digit < 10) {
      mantissa = mantissa * 10 + digit;
    } else if (*p == '.' && !point) {
      point = p;
    } else {
      break;
    }
  }
  const std::ptrdiff_t digits = (p - start) - (point ? 1 : 0);
  if (digits == 0 || digits > 15) return 0;
  value = static_cast<double>(mantissa) / kPow10[point ? p - point - 1 : 0];
  return static_cast<std::size_t>(p - start);
}
}  // namespace detail

inline float ConvertDecimal(std::string_view text) {
  // A field that is an optional '-' and the plain form, and nothing else,
  // needs none of the other rules; this runs twice per board file line.
  const bool negative = !text.empty() && text[0] == '-';
  const std::string_view digits = text.substr(negative ? 1 : 0);
  double value;
  const std::size_t read = detail::ScanPlainDecimal(digits, value);
  if (read == 0 || read != digits.size()) return static_cast<float>(ConvertDecimalDouble(text));
  return static_cast<float>(negative ? -value : value);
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
