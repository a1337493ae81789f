// kerrowr4: the older board viewer. `kerrowr4 [FILE.brd]` opens the board
// given as if it had been chosen in the open dialog.
#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <exception>

#include "dialogs.h"
#include "main_form.h"
#include "repair_recorder.h"

namespace {

const char kUsage[] =
    "Usage: kerrowr4 [FILE.brd] [--repair-list REPORT [--repair-item N]]\n"
    "\n"
    "The older Kerrow viewer for plain .brd board files. With FILE.brd the\n"
    "board is opened at start, as with File > Open.\n"
    "\n"
    "Options:\n"
    "  --repair-list REPORT   load a tester's failure report for FILE.brd\n"
    "  --repair-item N        and show its item N (from 1)\n"
    "  --help                 show this text\n"
    "  --version              show the version\n";

}  // namespace

int main(int argc, char** argv) {
  // Answered before any window system is touched, so they work without a
  // display.
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--")) break;
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (!std::strcmp(argv[i], "--version")) {
      std::printf("kerrowr4 %s (KerrowR4 Version 3.0)\n", KERROW_VERSION);
      return 0;
    }
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName("kerrowr4");
  QApplication::setApplicationVersion(KERROW_VERSION);
  QGuiApplication::setDesktopFileName("kerrowr4");

  // Qt has taken its own options out of the list by now.
  QString file, repairList;
  int repairItem = 0;
  bool optionsDone = false;
  const QStringList args = QApplication::arguments();
  for (int i = 1; i < args.size(); ++i) {
    const QString& a = args[i];
    if (!optionsDone && a == "--") {
      optionsDone = true;
    } else if (!optionsDone && a == "--repair-list") {
      if (++i >= args.size()) {
        std::fprintf(stderr, "kerrowr4: --repair-list needs a report file (try --help)\n");
        return 2;
      }
      repairList = args[i];
    } else if (!optionsDone && a == "--repair-item") {
      bool ok = false;
      repairItem = ++i < args.size() ? args[i].toInt(&ok) : 0;
      if (!ok || repairItem < 1) {
        std::fprintf(stderr, "kerrowr4: --repair-item needs an item number from 1 (try --help)\n");
        return 2;
      }
    } else if (!optionsDone && a.startsWith('-') && a.size() > 1) {
      std::fprintf(stderr, "kerrowr4: unknown option '%s' (try --help)\n", qPrintable(a));
      return 2;
    } else if (file.isEmpty()) {
      file = a;
    } else {
      std::fprintf(stderr, "kerrowr4: one board file at most (try --help)\n");
      return 2;
    }
  }
  if (!repairList.isEmpty() && file.isEmpty()) {
    std::fprintf(stderr, "kerrowr4: --repair-list needs a board file (try --help)\n");
    return 2;
  }
  if (repairItem > 0 && repairList.isEmpty()) {
    std::fprintf(stderr, "kerrowr4: --repair-item needs --repair-list (try --help)\n");
    return 2;
  }

  try {
    kerrowr4::ui::TForm1 form;
    // Without a window manager "maximised" is not honoured; start at the
    // screen's size so the window fills it either way.
    if (QScreen* screen = QGuiApplication::primaryScreen())
      form.setGeometry(screen->availableGeometry());
    form.showMaximized();
    // Records a crash or a lost server left waiting are sent from the start.
    form.Recorder->Open();
    if (!file.isEmpty()) form.OpenWhenShown(QFileInfo(file).absoluteFilePath());
    if (!repairList.isEmpty())
      form.OpenRepairListWhenOpen(QFileInfo(repairList).absoluteFilePath(), repairItem);
    return app.exec();
  } catch (const std::exception& e) {
    // What escapes start-up or the loop itself ends the program.
    platform::ShowError(nullptr, QString::fromLocal8Bit(e.what()));
    return 1;
  }
}
