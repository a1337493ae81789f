#pragma once
// The old platform's strict text-to-number conversions (StrToInt,
// StrToFloat): the whole text must be the number, blanks around it allowed.
// On failure the result is empty and *error (when given) receives the text
// the platform's error display showed, e.g. "'abc' is not a valid integer
// value". Never locale-dependent: '.' is always the decimal separator.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Optional sign, then decimal digits, or hexadecimal after "$" or "0x" as the
// old platform accepted; must fit a signed 32-bit integer.
std::optional<std::int32_t> StrToInt(std::string_view text, std::string* error = nullptr);
// Optional sign, digits with an optional '.' fraction (at least one digit),
// optional exponent "E[+-]digits"; must be finite.
std::optional<double> StrToFloat(std::string_view text, std::string* error = nullptr);

// Whole-number results that must fit 32 bits saturate at its range instead
// of wrapping: extreme zooms, offsets and file values clip.
inline std::int32_t SaturateInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace platform
