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

namespace {

const char kUsage[] =
    "Usage: kerrowr4 [FILE.brd]\n"
    "\n"
    "The older Kerrow viewer for plain .brd board files. With FILE.brd the\n"
    "board is opened at start, as with File > Open.\n"
    "\n"
    "Options:\n"
    "  --help      show this text\n"
    "  --version   show the version\n";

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
  QString file;
  bool optionsDone = false;
  const QStringList args = QApplication::arguments();
  for (int i = 1; i < args.size(); ++i) {
    const QString& a = args[i];
    if (!optionsDone && a == "--") {
      optionsDone = true;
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

  try {
    r4ui::TForm1 form;
    // Without a window manager "maximised" is not honoured; start at the
    // screen's size so the window fills it either way.
    if (QScreen* screen = QGuiApplication::primaryScreen())
      form.setGeometry(screen->availableGeometry());
    form.showMaximized();
    if (!file.isEmpty()) form.OpenWhenShown(QFileInfo(file).absoluteFilePath());
    return app.exec();
  } catch (const std::exception& e) {
    // What escapes start-up or the loop itself ends the program.
    platform::ShowError(nullptr, QString::fromLocal8Bit(e.what()));
    return 1;
  }
}
