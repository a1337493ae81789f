#include "conversions.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace platform {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Power of ten of the leading nonzero digit of a validated number text
// (unsigned); -1 when every digit is zero.
long DecimalMagnitude(std::string_view s) {
  std::size_t end = std::min(s.find_first_of("eE"), s.size());
  std::string_view mantissa = s.substr(0, end);
  std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  std::string_view intPart = mantissa.substr(0, point);
  std::string_view fracPart = point < mantissa.size() ? mantissa.substr(point + 1) : "";
  long lead = 0;
  bool found = false;
  for (std::size_t k = 0; k < intPart.size() && !found; ++k)
    if (intPart[k] != '0') lead = static_cast<long>(intPart.size() - 1 - k), found = true;
  for (std::size_t k = 0; k < fracPart.size() && !found; ++k)
    if (fracPart[k] != '0') lead = -static_cast<long>(k + 1), found = true;
  if (!found) return -1;
  long exponent = 0;
  std::size_t i = end;
  if (i < s.size()) {
    ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    for (; i < s.size(); ++i) exponent = std::min(exponent * 10 + (s[i] - '0'), 100000L);
    if (neg) exponent = -exponent;
  }
  return lead + exponent;
}

std::string InvalidIntegerMessage(std::string_view text) {
  return "'" + std::string(text) + "' is not a valid integer value";
}

std::string InvalidFloatMessage(std::string_view text) {
  return "'" + std::string(text) + "' is not a valid floating point value";
}

}  // namespace

std::optional<std::int32_t> StrToInt(std::string_view text, std::string* error) {
  std::string_view s = Trim(text);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (!s.empty() && s.front() == '$') {
    base = 16;
    s.remove_prefix(1);
  } else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  // The digits alone (no second sign, no blanks); a value past 64 bits is
  // out of range, which the checks below refuse as they refuse 33 bits.
  std::uint64_t magnitude = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
  const bool ok = !s.empty() && ec == std::errc() && end == s.data() + s.size();
  if (ok) {
    // Hexadecimal spells the 32-bit pattern ($FFFFFFFF is -1); decimal must
    // lie in the signed range.
    if (base == 16 && magnitude <= 0xFFFFFFFFull) {
      auto bits = static_cast<std::uint32_t>(magnitude);
      if (negative) bits = 0u - bits;
      return static_cast<std::int32_t>(bits);
    }
    if (base == 10) {
      if (!negative && magnitude <= 0x7FFFFFFFull) return static_cast<std::int32_t>(magnitude);
      if (negative && magnitude <= 0x80000000ull)
        return static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
    }
  }
  if (error) *error = InvalidIntegerMessage(text);
  return std::nullopt;
}

std::optional<double> StrToFloat(std::string_view text, std::string* error) {
  std::string_view s = Trim(text);
  // Validate the shape first; std::from_chars then converts exactly and
  // without the C locale.
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  std::size_t start = i;
  int digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  bool ok = digits > 0;
  if (ok && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    int expDigits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++expDigits;
    ok = expDigits > 0;
  }
  ok = ok && i == s.size();
  if (ok) {
    double value = 0;
    std::string_view body = s.substr(start);
    auto [ptr, ec] =
        std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    if (ec == std::errc() && ptr == body.data() + body.size() && std::isfinite(value))
      return negative ? -value : value;
    // Underflow is a valid zero, as on the old platform; overflow is not.
    if (ec == std::errc::result_out_of_range && DecimalMagnitude(body) < 0)
      return negative ? -0.0 : 0.0;
  }
  if (error) *error = InvalidFloatMessage(text);
  return std::nullopt;
}

}  // namespace platform
