#pragma once
// The command line of kerrow: [FILE.krw] [--repair-list REPORT] [--serial S], --help,
// --version.
#include <QString>
#include <QStringList>

namespace kerrow::ui {

struct CommandLine {
  enum class Action { Run, Help, Version, Error };
  Action What = Action::Run;
  QString BoardPath;       // empty: start without a board
  QString RepairListPath;  // empty: no repair list; needs a board
  QString Serial;          // the board's serial for the repair record; empty: none given
  QString Error;           // for Action::Error
};

// args without the program name.
CommandLine ParseCommandLine(const QStringList& args);

extern const char kKerrowUsage[];

}  // namespace kerrow::ui
