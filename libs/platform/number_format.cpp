#include "number_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace platform {
namespace {

// The old platform's FormatFloat for a pattern without exponent or grouping:
// the value is first taken to 18 significant digits (what its extended
// floating-point conversion kept), then rounded half away from zero at the
// last shown decimal; trailing zeros go, a result of zero uses the zero
// section ("0"), a negative one gets "-". Works on decimal digits only, so no
// locale is involved.
std::string FormatFixed(double value, int decimals) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";

  char buf[64];
  auto res =
      std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 17);
  std::string_view text(buf, res.ptr - buf);  // d.ddddddddddddddddde[+-]xx
  std::size_t ePos = text.find('e');
  std::string digits;
  for (std::size_t i = 0; i < ePos; ++i)
    if (text[i] != '.') digits += text[i];
  int exponent = std::atoi(std::string(text.substr(ePos + 1)).c_str());

  // digits[k] has the weight 10^(exponent - k). Keep digits down to 10^-decimals.
  int keep = exponent + decimals + 1;
  if (keep < 0) return "0";
  if (keep < static_cast<int>(digits.size())) {
    bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (up) {
      int k = keep - 1;
      while (k >= 0 && digits[k] == '9') digits[k--] = '0';
      if (k >= 0) {
        ++digits[k];
      } else {
        digits.insert(digits.begin(), '1');
        ++exponent;
      }
    }
  }
  // Place the decimal point: integer part has exponent + 1 digits.
  std::string intPart, fracPart;
  for (int k = 0; k < static_cast<int>(digits.size()); ++k) {
    int weight = exponent - k;
    if (weight >= 0)
      intPart += digits[k];
    else if (-weight <= decimals)
      fracPart += digits[k];
  }
  for (int w = exponent - static_cast<int>(digits.size()); w >= 0; --w) intPart += '0';
  if (exponent < -1) fracPart.insert(0, static_cast<std::size_t>(-exponent - 1), '0');
  if (static_cast<int>(fracPart.size()) > decimals) fracPart.resize(decimals);
  while (!fracPart.empty() && fracPart.back() == '0') fracPart.pop_back();
  std::size_t nz = intPart.find_first_not_of('0');
  intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
  if (intPart == "0" && fracPart.empty()) return "0";
  std::string out = value < 0 ? "-" : "";
  out += intPart;
  if (!fracPart.empty()) out += "." + fracPart;
  return out;
}

}  // namespace

std::string FormatRate(double value) {
  return FormatFixed(value, 1);
}
std::string FormatExtent(double value) {
  return FormatFixed(value, 2);
}

}  // namespace platform
