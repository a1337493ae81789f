// Kerrow, the main viewer: program start. Colours first, then the
// main window (maximised, English) with the Find Net dialog, then the message
// loop; a board path on the command line opens as if chosen in Open.
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "color_settings.h"
#include "command_line.h"
#include "graphic_form.h"
#include "repair_recorder.h"
#include "repair_session.h"
#include "window_memory.h"

int main(int argc, char** argv) {
  // Options first: --help and --version need no display.
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QFile::decodeName(argv[i]);
  kerrow::ui::CommandLine line = kerrow::ui::ParseCommandLine(args);
  using Action = kerrow::ui::CommandLine::Action;
  if (line.What == Action::Help) {
    std::fputs(kerrow::ui::kKerrowUsage, stdout);
    return 0;
  }
  if (line.What == Action::Version) {
    std::printf("kerrow %s\n", KERROW_VERSION);
    return 0;
  }
  if (line.What == Action::Error) {
    std::fprintf(stderr, "kerrow: %s\n", line.Error.toLocal8Bit().constData());
    return 2;
  }

  QApplication app(argc, argv);
  // The board path once more as Qt has it: on Windows argv holds the local
  // code page, which cannot name every file, and Qt reads the command line
  // in Unicode (an Explorer double-click on any file name opens it).
  const kerrow::ui::CommandLine unicode =
      kerrow::ui::ParseCommandLine(QApplication::arguments().mid(1));
  if (unicode.What == Action::Run) {
    line.BoardPath = unicode.BoardPath;
    line.RepairListPath = unicode.RepairListPath;
  }
  // Qt applies the user's locale to the C library; every text Kerrow writes
  // or reads uses "." as the decimal point.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName("Kerrow");
  QApplication::setOrganizationName("Kerrow");
  QApplication::setApplicationVersion(KERROW_VERSION);

  kerrow::ColorSettings colors;
  std::vector<std::string> colorMessages = kerrow::LoadColorSettings(colors);

  kerrow::ui::TGraphicForm form(colors, std::move(colorMessages));
  // Where the window, its repair panel and its failures list were when it
  // last closed.
  new kerrow::ui::WindowMemory(&form, form.Repair(), platform::OpenUserSettings(),
                               &form.Recorder());
  form.show();
  // Records a crash or a lost server left waiting are sent from the start.
  form.Recorder().Open();
  // A serial that cannot be one is told by the window, which goes on without it.
  if (!line.Serial.isEmpty()) form.Recorder().SetSerial(line.Serial);
  if (!line.BoardPath.isEmpty()) {
    const QString path = line.BoardPath;
    const QString report = line.RepairListPath;
    QTimer::singleShot(0, &form, [&form, path, report] {
      if (form.OpenBoardFile(path) && !report.isEmpty()) form.Repair().LoadList(report);
    });
  }
  return app.exec();
}
