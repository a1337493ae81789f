// KerrowR4's main window, maximised on a 1920 x 1080 screen, on a board of
// 1 000 000 pins, 50 000 parts and 100 000 nails (the generator's board,
// 19000 x 10500 units, opened at size 10 so the whole board fills the
// window): for every view command, the time from its key press to the
// repainted window (the key through the memo's key map, the drawing, the
// window's mirroring and the paint event that shows the picture). Goals:
// under 50 ms for each command, under 150 ms with every part name and nail
// number shown (U and L). Also the process's peak resident memory after the
// run against 200 MB.
//
// The medians above hide the first press, which builds what later presses
// reuse: so the board is also opened in 5 fresh processes at the size a
// user's first open gets (2, no .con file yet), and each measures its first
// U, its first L, and each zoom level first shown with every label on, and
// in 5 more each view command first pressed without labels; the figures are
// the medians over the processes, against the same goals.
//
// With --x-server (run under an X server with a window manager, as
// bench/r4_window_x_server.sh does) only the first presses are measured, in
// real windows, each key sent through the X server by xdotool: from the
// moment xdotool starts to the window's repaint.
//
//   bench_r4_window [--x-server] [FILE.brd]    (default: the generated board)
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "brd_writer.h"
#include "main_form.h"
#include "memo.h"
#include "paint_box.h"

namespace {

constexpr double kGoalMs = 50.0;
constexpr double kGoalLabelsMs = 150.0;
constexpr double kMemoryGoalMb = 200.0;
constexpr int kRuns = 7;
constexpr int kFreshProcesses = 5;
constexpr int kFirstZoomLevels = 4;
constexpr char kFirstPressFlag[] = "--first-press";
constexpr char kFirstPressXFlag[] = "--first-press-x";
constexpr char kXServerFlag[] = "--x-server";

const kerrowr4::SyntheticBoardSize kMillionPins{1000000, 50000, 100000, 20000, 19000, 10500, 1};

// Counts the paint box's finished paint events.
class PaintCounter : public QObject {
 public:
  int Paints = 0;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++Paints;
    return QObject::eventFilter(watched, event);
  }
};

struct Command {
  const char* Name;
  Qt::Key Key;
  Qt::Key Undo;  // the key that brings the view back (Qt::Key_unknown: none)
};

// Each command, then its undo (not measured), so every run starts alike.
const Command kCommands[] = {
    {"zoom in (+)", Qt::Key_Plus, Qt::Key_Home},
    {"zoom out (-)", Qt::Key_Minus, Qt::Key_unknown},
    {"pan left", Qt::Key_Left, Qt::Key_Right},
    {"pan right", Qt::Key_Right, Qt::Key_Left},
    {"pan up", Qt::Key_Up, Qt::Key_Down},
    {"pan down", Qt::Key_Down, Qt::Key_Up},
    {"change side (Space)", Qt::Key_Space, Qt::Key_Space},
    {"quarter turn (R)", Qt::Key_R, Qt::Key_unknown},
    {"view all (Home)", Qt::Key_Home, Qt::Key_unknown},
    {"fit (Z)", Qt::Key_Z, Qt::Key_Home},
    {"part names (U)", Qt::Key_U, Qt::Key_U},
    {"nail numbers (L)", Qt::Key_L, Qt::Key_L},
};

// xdotool's name of a key the first presses use.
const char* XKeyName(Qt::Key key) {
  static const std::pair<Qt::Key, const char*> kNames[] = {
      {Qt::Key_U, "u"},         {Qt::Key_L, "l"},       {Qt::Key_R, "r"},
      {Qt::Key_Minus, "minus"}, {Qt::Key_Left, "Left"}, {Qt::Key_Right, "Right"},
      {Qt::Key_Up, "Up"},       {Qt::Key_Down, "Down"}, {Qt::Key_Space, "space"},
      {Qt::Key_Home, "Home"},   {Qt::Key_Z, "z"},       {Qt::Key_Plus, "plus"}};
  for (const auto& [k, name] : kNames)
    if (k == key) return name;
  return "plus";
}

struct Window {
  kerrowr4::ui::TForm1 Form;
  PaintCounter Counter;
  bool ThroughXServer = false;

  void Press(Qt::Key key) {
    if (ThroughXServer) {
      // To whichever window has the focus, as a person's key goes.
      QProcess::execute(QStringLiteral("xdotool"),
                        {QStringLiteral("key"), QString::fromLatin1(XKeyName(key))});
      return;
    }
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(Form.Memo1, &press);
    QApplication::sendEvent(Form.Memo1, &release);
  }
  // Key press to repainted window: the events the key posted are handled
  // until the paint box has painted (or nothing is left to do).
  double PressAndRepaint(Qt::Key key, double* cpuMs = nullptr) {
    const int before = Counter.Paints;
    const double c0 = bench::ThreadCpuMillis();
    const auto t0 = std::chrono::steady_clock::now();
    Press(key);
    QElapsedTimer guard;
    guard.start();
    while (Counter.Paints == before && guard.elapsed() < 5000)
      QApplication::processEvents(QEventLoop::AllEvents, 5);
    const auto t1 = std::chrono::steady_clock::now();
    if (cpuMs) *cpuMs = bench::ThreadCpuMillis() - c0;
    return bench::Millis(t0, t1);
  }
  void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
};

double PeakResidentMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

bool RunCommands(Window& w, const char* heading, double goal) {
  std::printf(
      "\n%s (goal %.0f ms; wall best / median of %d, then the median in processor time\n"
      "  of the window's thread, which a busy machine disturbs less; the ratio is the\n"
      "  processor median's):\n",
      heading, goal, kRuns);
  bool all = true;
  for (const Command& c : kCommands) {
    std::vector<double> ms, cpu;
    // The zoom out needs a zoom in before it; the turn comes back after four.
    for (int r = 0; r < kRuns; ++r) {
      if (c.Key == Qt::Key_Minus) {
        w.Press(Qt::Key_Plus);
        w.Settle();
      }
      double c0 = 0;
      ms.push_back(w.PressAndRepaint(c.Key, &c0));
      cpu.push_back(c0);
      if (c.Undo != Qt::Key_unknown) w.Press(c.Undo);
      w.Settle();
    }
    if (c.Key == Qt::Key_R) {
      while (w.Form.Core().View().RotateStep != 0) w.Press(Qt::Key_R);
      w.Settle();
    }
    const double best = *std::min_element(ms.begin(), ms.end());
    const double median = bench::Median(ms), cpuMedian = bench::Median(cpu);
    // U and L on a picture without labels bring every part name or nail
    // number into it: their picture is one with every label of its kind
    // shown, so it is held to that goal.
    const bool labelsOn = goal < kGoalLabelsMs && (c.Key == Qt::Key_U || c.Key == Qt::Key_L);
    const double g = labelsOn ? kGoalLabelsMs : goal;
    const bool met = cpuMedian < g;
    all = all && met;
    std::printf("  %-22s %8.1f / %8.1f ms wall, %8.1f ms processor  ratio %.2f  %s%s\n", c.Name,
                best, median, cpuMedian, cpuMedian / g, met ? "ok" : "OVER",
                labelsOn ? "  (shows every label of its kind: goal 150 ms)" : "");
  }
  return all;
}

// A fresh process's first presses on the board at path, with every label
// on (U, L, then each zoom level first shown) or without labels (each view
// command once): a line "first<TAB>NAME<TAB>MS" for each, wall milliseconds.
int FirstPresses(const std::string& path, bool throughXServer, bool labels) {
  Window w;
  w.ThroughXServer = throughXServer;
  w.Form.Core().SetConFileWriting(false);
  w.Form.PaintBox1->installEventFilter(&w.Counter);
  w.Form.showMaximized();
  w.Form.activateWindow();
  QElapsedTimer wait;
  wait.start();
  while (wait.elapsed() < (throughXServer ? 1000 : 200)) QApplication::processEvents();
  w.Form.OpenPath(QString::fromStdString(path));
  w.Settle();
  if (!w.Form.Core().Loaded()) return 1;
  if (throughXServer) {
    w.Form.activateWindow();
    w.Form.Memo1->setFocus();
    wait.restart();
    while (wait.elapsed() < 500) QApplication::processEvents();
  }
  auto report = [&](const std::string& name, double ms) {
    std::printf("first\t%s\t%.1f\n", name.c_str(), ms);
  };
  // The presses between the measured ones repaint too: each waits for its
  // picture, so the next key meets a window at rest.
  if (labels) {
    report("first U", w.PressAndRepaint(Qt::Key_U));
    w.PressAndRepaint(Qt::Key_U);
    report("first L", w.PressAndRepaint(Qt::Key_L));
    w.PressAndRepaint(Qt::Key_U);
    // Every label on: each zoom step shows a level not drawn before.
    for (int level = 0; level < kFirstZoomLevels && w.Form.Core().View().Scale < 1.0f; ++level)
      report("first zoom level " + std::to_string(level + 1) + " (+)",
             w.PressAndRepaint(Qt::Key_Plus));
    return 0;
  }
  for (const Command& c : kCommands) {
    if (c.Key == Qt::Key_U || c.Key == Qt::Key_L) continue;
    // At the opening size there is nothing further out: a step in first.
    if (c.Key == Qt::Key_Minus) w.PressAndRepaint(Qt::Key_Plus);
    report(std::string("first ") + c.Name, w.PressAndRepaint(c.Key));
    if (c.Undo != Qt::Key_unknown) w.PressAndRepaint(c.Undo);
  }
  return 0;
}

// The first presses over fresh processes of this program, as medians.
bool RunFirstPresses(const char* program, const std::string& path, bool throughXServer,
                     bool labels) {
  const double goal = labels ? kGoalLabelsMs : kGoalMs;
  std::printf(
      "\nfirst presses after opening at size 2, %s, median of %d fresh processes (goal %.0f "
      "ms)%s:\n",
      labels ? "every label on" : "no labels", kFreshProcesses, goal,
      throughXServer ? ", keys through the X server, real windows" : "");
  std::vector<std::string> names;
  std::vector<std::vector<double>> figures;
  for (int p = 0; p < kFreshProcesses; ++p) {
    QProcess child;
    child.start(QString::fromLocal8Bit(program),
                {QString::fromLatin1(throughXServer ? kFirstPressXFlag : kFirstPressFlag),
                 QString::fromStdString(path), QString::fromLatin1(labels ? "labels" : "plain")});
    child.waitForFinished(600000);
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    for (const QString& line : out.split('\n')) {
      const QStringList fields = line.split('\t');
      if (fields.size() != 3 || fields[0] != QLatin1String("first")) continue;
      const std::string name = fields[1].toStdString();
      const auto at = std::find(names.begin(), names.end(), name);
      const std::size_t i = static_cast<std::size_t>(at - names.begin());
      if (at == names.end()) {
        names.push_back(name);
        figures.emplace_back();
      }
      figures[i].push_back(fields[2].toDouble());
    }
  }
  if (figures.empty()) {
    std::printf("  no figures: the fresh processes did not open the board\n");
    return false;
  }
  bool all = true;
  for (std::size_t i = 0; i < figures.size(); ++i) {
    const double median = bench::Median(figures[i]);
    const bool met = median < goal;
    all = all && met;
    std::printf("  %-30s %8.1f ms wall  ratio %.2f  %s\n", names[i].c_str(), median, median / goal,
                met ? "ok" : "OVER");
  }
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure as soon as it is measured
  QTemporaryDir dir;
  bench::UseWindowBenchSurroundings(dir);
  QApplication app(argc, argv);
  if (argc > 3 &&
      (std::string(argv[1]) == kFirstPressFlag || std::string(argv[1]) == kFirstPressXFlag))
    return FirstPresses(argv[2], std::string(argv[1]) == kFirstPressXFlag,
                        std::string(argv[3]) == "labels");
  const bool throughXServer = argc > 1 && std::string(argv[1]) == kXServerFlag;
  const int pathArg = throughXServer ? 2 : 1;
  std::string path = argc > pathArg ? argv[pathArg] : "";
  if (path.empty()) {
    path = dir.filePath("million.brd").toStdString();
    std::ofstream(path, std::ios::binary)
        << kerrowr4::WriteBrd(kerrowr4::MakeSyntheticBoard(kMillionPins));
    std::ofstream(dir.filePath("million.con").toStdString(), std::ios::binary) << "10";
  }
  // The same board without a .con file, for the first presses: it opens at
  // the size a user's first open gets.
  const QString fresh = dir.filePath("fresh.brd");
  QFile::copy(QString::fromStdString(path), fresh);
  if (throughXServer) {
    const bool met = RunFirstPresses(argv[0], fresh.toStdString(), true, true) &
                     RunFirstPresses(argv[0], fresh.toStdString(), true, false);
    std::printf("%s\n", met ? "all goals met" : "GOALS NOT MET");
    return 0;
  }

  Window w;
  w.Form.Core().SetConFileWriting(false);
  w.Form.PaintBox1->installEventFilter(&w.Counter);
  w.Form.showMaximized();
  w.Form.activateWindow();
  QElapsedTimer wait;
  wait.start();
  while (wait.elapsed() < 200) QApplication::processEvents();
  const auto t0 = std::chrono::steady_clock::now();
  w.Form.OpenPath(QString::fromStdString(path));
  w.Settle();
  const double openMs = bench::Millis(t0, std::chrono::steady_clock::now());
  if (!w.Form.Core().Loaded()) {
    std::fprintf(stderr, "bench_r4_window: %s was not accepted\n", path.c_str());
    return 1;
  }
  const kerrowr4::BrdBoard& b = w.Form.Core().Board();
  std::printf("paint box %d x %d, %d pins, %d parts, %d nails, %d nets; opened in %.0f ms\n",
              w.Form.PaintBox1->width(), w.Form.PaintBox1->height(), b.PinCount(), b.PartCount(),
              b.NailCount(), b.NetCount(), openMs);

  bool met = RunCommands(w, "view commands, key press -> repainted window", kGoalMs);
  w.Press(Qt::Key_U);
  w.Press(Qt::Key_L);
  w.Settle();
  met = RunCommands(w, "with every part name and nail number shown (U, L)", kGoalLabelsMs) && met;

  const double mb = PeakResidentMb();
  met = RunFirstPresses(argv[0], fresh.toStdString(), false, true) && met;
  met = RunFirstPresses(argv[0], fresh.toStdString(), false, false) && met;
  std::printf("\npeak resident memory %.0f MB (goal %.0f MB, ratio %.2f) %s\n", mb, kMemoryGoalMb,
              mb / kMemoryGoalMb, mb < kMemoryGoalMb ? "ok" : "OVER");
  std::printf("%s\n", met && mb < kMemoryGoalMb ? "all goals met" : "GOALS NOT MET");
  return 0;
}
