#include "field_conversions.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace kerrow {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// isspace() of the "C" locale, without asking the locale.
bool IsCSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// The extent of "digits[.digits][e[sign]digits]" (or ".digits...") at the
// start of text; 0 when there are no mantissa digits.
std::size_t DecimalExtent(std::string_view text) {
  std::size_t i = 0;
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) ++j;
      i = j;
    }
  }
  return i;
}

// Converts an unsigned decimal number of the form DecimalExtent accepted.
// from_chars reports a value beyond the double range as out of range without
// a value: atof gives an infinity for an overflow and zero for an underflow.
double ConvertUnsignedDecimal(std::string_view number) {
  double value = 0;
  const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value,
                                         std::chars_format::general);
  (void)ptr;
  if (ec == std::errc()) return value;
  if (ec != std::errc::result_out_of_range) return 0;
  // Decide by the decimal magnitude: position of the first nonzero digit
  // relative to the point, plus the exponent.
  long long magnitude = 0;
  bool seenNonZero = false;
  bool afterPoint = false;
  std::size_t i = 0;
  for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
    const char c = number[i];
    if (c == '.') {
      afterPoint = true;
      continue;
    }
    if (!seenNonZero) {
      if (c != '0') {
        seenNonZero = true;
        if (!afterPoint) ++magnitude;
      } else if (afterPoint) {
        --magnitude;
      }
    } else if (!afterPoint) {
      ++magnitude;
    }
  }
  if (!seenNonZero) return 0;
  long long exponent = 0;
  if (i < number.size()) {
    ++i;
    bool negative = false;
    if (i < number.size() && (number[i] == '+' || number[i] == '-')) negative = number[i++] == '-';
    for (; i < number.size(); ++i) {
      if (exponent < 100000000) exponent = exponent * 10 + (number[i] - '0');
    }
    if (negative) exponent = -exponent;
  }
  return magnitude + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

}  // namespace

std::optional<std::int32_t> TryConvertInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= text.size()) return std::nullopt;
  const std::int64_t limit = negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
  std::int64_t value = 0;
  if (base == 10) {
    // At most ten digits can be in range; the limit test comes once at the end.
    const char* p = text.data() + i;
    const char* const end = text.data() + text.size();
    if (end - p > 10) {
      while (p < end && *p == '0') ++p;  // leading zeros
      if (end - p > 10) return std::nullopt;
    }
    for (; p < end; ++p) {
      const auto digit = static_cast<unsigned char>(*p - '0');
      if (digit >= 10) return std::nullopt;
      value = value * 10 + digit;
    }
    if (value > limit) return std::nullopt;
  } else {
    for (; i < text.size(); ++i) {
      const int digit = HexValue(text[i]);
      if (digit < 0) return std::nullopt;
      value = value * 16 + digit;
      if (value > limit) return std::nullopt;
    }
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

std::int32_t ConvertIntegerAfterPrefix(std::string_view text, std::int32_t fallback) {
  if (text.empty()) return fallback;
  return ConvertInteger(text.substr(1), fallback);
}

double ConvertDecimalDouble(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::string_view rest = text.substr(i);
  // What board files hold, without an exponent after it, needs no more.
  double plain;
  const std::size_t read = detail::ScanPlainDecimal(rest, plain);
  if (read != 0 && (read == rest.size() || (rest[read] != 'e' && rest[read] != 'E'))) {
    return negative ? -plain : plain;
  }
  const std::size_t extent = DecimalExtent(rest);
  if (extent == 0) return 0;
  const double value = ConvertUnsignedDecimal(rest.substr(0, extent));
  return negative ? -value : value;
}

std::int64_t ConvertListNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    const int digit = text[i] - '0';
    value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
  }
  return negative ? -value : value;
}

std::optional<double> ParseWholeDecimal(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::string_view rest = text.substr(i);
  const std::size_t extent = DecimalExtent(rest);
  if (extent == 0 || extent != rest.size()) return std::nullopt;
  const double value = ConvertUnsignedDecimal(rest);
  return negative ? -value : value;
}

}  // namespace kerrow
