// Placeholders for commands whose subsystem is not built yet; the file that
// implements them replaces this one.
#include <cstdio>

#include "commands.h"

namespace krwtool {

static int NotYet(const char* what) {
  std::fprintf(stderr, "krwtool: %s is not available in this build\n", what);
  return 2;
}

int BrdDump(const Args&) { return NotYet("dump of .brd files"); }
int BrdRender(const Args&) { return NotYet("render of .brd files"); }

}  // namespace krwtool
