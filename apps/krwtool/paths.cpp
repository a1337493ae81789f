#include <cstdio>

#include "commands.h"

namespace krwtool {

int Fail(const std::string& text, int code) {
  std::fprintf(stderr, "krwtool: %s\n", text.c_str());
  return code;
}

}  // namespace krwtool
