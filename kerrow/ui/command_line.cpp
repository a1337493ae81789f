#include "command_line.h"

namespace kerrow::ui {

const char kKerrowUsage[] =
    "Usage: kerrow [FILE.krw]\n"
    "\n"
    "Kerrow shows the test-fixture data of a .krw board file: the outline,\n"
    "parts, pins and test nails, on the top or bottom side.\n"
    "\n"
    "  FILE.krw      open this board at start, as if chosen with File > Open\n"
    "  --help        show this text and exit\n"
    "  --version     show the version and exit\n";

CommandLine ParseCommandLine(const QStringList& args) {
  CommandLine c;
  bool onlyFiles = false;
  for (const QString& a : args) {
    if (!onlyFiles && (a == "--help" || a == "-h")) {
      c.What = CommandLine::Action::Help;
      return c;
    }
    if (!onlyFiles && a == "--version") {
      c.What = CommandLine::Action::Version;
      return c;
    }
    if (!onlyFiles && a == "--") {
      onlyFiles = true;
      continue;
    }
    if (!onlyFiles && a.size() > 1 && a.startsWith('-')) {
      c.What = CommandLine::Action::Error;
      c.Error = "unknown option '" + a + "' (try --help)";
      return c;
    }
    if (!c.BoardPath.isEmpty()) {
      c.What = CommandLine::Action::Error;
      c.Error = "one board file at a time (try --help)";
      return c;
    }
    c.BoardPath = a;
  }
  return c;
}

}  // namespace kerrow::ui
