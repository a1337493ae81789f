#pragma once
// KerrowR4 boards for the fuzz targets: most fuzzed .brd texts fail the
// loader's check number, which would keep the fuzzer out of everything behind
// it.
#include <cstddef>
#include <string>
#include <string_view>

#include "brd_loader.h"

namespace fuzz {

// Whether a word is what the loader reads as a number: an optional sign and
// decimal digits with a value in the signed 32-bit range.
inline bool IsInt32Word(std::string_view word) {
  std::size_t i = word.size() > 0 && (word[0] == '+' || word[0] == '-') ? 1 : 0;
  if (i == word.size()) return false;
  long long value = 0;
  for (; i < word.size(); ++i) {
    if (word[i] < '0' || word[i] > '9') return false;
    value = value * 10 + (word[i] - '0');
    if (value > 2147483648LL) return false;
  }
  return word[0] == '-' || value <= 2147483647LL;
}

// brd as it is when the loader accepted it (parsed), else with its first
// word replaced by the check number the loader expects (or that number put
// in front when the first word is no number): the loader accepts the result.
inline std::string WithValidCheck(std::string_view brd, const kerrowr4::BrdParseResult& parsed) {
  if (parsed.Accepted) return std::string(brd);
  auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  std::size_t p = 0;
  while (p < brd.size() && space(brd[p])) ++p;
  std::size_t end = p;
  while (end < brd.size() && !space(brd[end])) ++end;
  const std::string_view rest = IsInt32Word(brd.substr(p, end - p)) ? brd.substr(end) : brd;
  return std::to_string(parsed.ExpectedCheck) + " " + std::string(rest);
}

}  // namespace fuzz
