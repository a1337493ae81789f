#include "command_line.h"

namespace kerrow::ui {

const char kKerrowUsage[] =
    "Usage: kerrow [FILE.krw]\n"
    "       kerrow FILE.krw --repair-list REPORT [--serial SERIAL]\n"
    "\n"
    "Kerrow shows the test-fixture data of a .krw board file: the outline,\n"
    "parts, pins and test nails, on the top or bottom side.\n"
    "\n"
    "  FILE.krw      open this board at start, as if chosen with File > Open\n"
    "                (a GenCAD or IPC-D-356 file too, found by its content)\n"
    "  --repair-list REPORT\n"
    "                then load this tester's failure report as the repair list\n"
    "  --serial SERIAL\n"
    "                the serial of the board in hand, for the repair record\n"
    "  --            every later argument is a file name\n"
    "  --help, -h    show this text and exit\n"
    "  --version     show the version and exit\n";

CommandLine ParseCommandLine(const QStringList& args) {
  CommandLine c;
  bool onlyFiles = false;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (!onlyFiles && a == "--repair-list") {
      if (i + 1 >= args.size() || !c.RepairListPath.isEmpty()) {
        c.What = CommandLine::Action::Error;
        c.Error = c.RepairListPath.isEmpty() ? "--repair-list needs a report file (try --help)"
                                             : "one repair list at a time (try --help)";
        return c;
      }
      c.RepairListPath = args[++i];
      continue;
    }
    if (!onlyFiles && a == "--serial") {
      if (i + 1 >= args.size()) {
        c.What = CommandLine::Action::Error;
        c.Error = "--serial needs the board's serial (try --help)";
        return c;
      }
      // As a typed serial is: the spaces around it are no part of it.
      c.Serial = args[++i].trimmed();
      if (c.Serial.isEmpty()) {
        c.What = CommandLine::Action::Error;
        c.Error = "--serial needs the board's serial, not blanks (try --help)";
        return c;
      }
      continue;
    }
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
  if (!c.RepairListPath.isEmpty() && c.BoardPath.isEmpty()) {
    c.What = CommandLine::Action::Error;
    c.Error = "--repair-list needs a board file to match it against (try --help)";
  }
  return c;
}

}  // namespace kerrow::ui
