#pragma once
// Board text as a .krw file stores it, so that the targets can start from
// plain text (and the dictionary's section keywords reach the readers).
#include <cstdint>
#include <string>
#include <string_view>

#include "line_primitives.h"

namespace fuzz {

// Every line scrambled with its own line number, line feeds kept.
inline std::string Scramble(std::string_view plain) {
  std::string out(plain);
  std::int32_t line = 1;
  for (char& c : out) {
    if (c == '\n') {
      ++line;
      continue;
    }
    c = static_cast<char>(kerrow::ScrambleByte(static_cast<unsigned char>(c), line));
  }
  return out;
}

}  // namespace fuzz
