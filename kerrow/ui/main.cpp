// Kerrow, the main viewer: program start (Part 3.1). Colours first, then the
// main window (maximised, English) and the Find Net dialog, then the message
// loop; a board path on the command line opens as if chosen in Open.
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "color_settings.h"
#include "graphic_form.h"

namespace {

const char kUsage[] =
    "Usage: kerrow [FILE.krw]\n"
    "\n"
    "Kerrow shows the test-fixture data of a .krw board file: the outline,\n"
    "parts, pins and test nails, on the top or bottom side.\n"
    "\n"
    "  FILE.krw      open this board at start, as if chosen with File > Open\n"
    "  --help        show this text and exit\n"
    "  --version     show the version and exit\n";

}  // namespace

int main(int argc, char** argv) {
  QString boardPath;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (!std::strcmp(argv[i], "--version")) {
      std::printf("kerrow %s\n", KERROW_VERSION);
      return 0;
    }
    if (argv[i][0] == '-' && argv[i][1] != '\0' && std::strcmp(argv[i], "--") != 0) {
      std::fprintf(stderr, "kerrow: unknown option '%s' (try --help)\n", argv[i]);
      return 2;
    }
    if (!boardPath.isEmpty()) {
      std::fprintf(stderr, "kerrow: one board file at a time (try --help)\n");
      return 2;
    }
    if (std::strcmp(argv[i], "--") != 0) boardPath = QFile::decodeName(argv[i]);
  }

  QApplication app(argc, argv);
  // Qt applies the user's locale to the C library; every text Kerrow writes
  // or reads uses "." as the decimal point.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName("Kerrow");
  QApplication::setOrganizationName("Kerrow");
  QApplication::setApplicationVersion(KERROW_VERSION);

  kerrow::ColorSettings colors;
  std::vector<std::string> colorMessages = kerrow::LoadColorSettings(colors);

  kerrow::ui::TGraphicForm form(colors, std::move(colorMessages));
  form.show();
  if (!boardPath.isEmpty()) {
    QTimer::singleShot(0, &form, [&form, boardPath] { form.OpenBoardFile(boardPath); });
  }
  return app.exec();
}
