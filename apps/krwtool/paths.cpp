#include <cctype>
#include <cstdio>

#include "commands.h"

namespace krwtool {

int Fail(const std::string& text, int code) {
  std::fprintf(stderr, "krwtool: %s\n", text.c_str());
  return code;
}

bool IsBrdPath(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".brd";
}

}  // namespace krwtool
