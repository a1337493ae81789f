// Placeholders for commands whose subsystem is not built yet; the file that
// implements them replaces this one.
#include <cstdio>

#include "commands.h"

namespace krwtool {

static int NotYet(const char* what) {
  std::fprintf(stderr, "krwtool: %s is not available in this build\n", what);
  return 2;
}

int KrwEncode(const Args&) { return NotYet("encode"); }
int KrwDecode(const Args&) { return NotYet("decode"); }
int KrwCheck(const Args&) { return NotYet("check"); }
int KrwDump(const Args&) { return NotYet("dump of .krw files"); }

}  // namespace krwtool
