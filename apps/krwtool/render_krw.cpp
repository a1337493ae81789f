// krwtool render FILE.krw: the main window of Kerrow and its command
// handlers, never shown, on Qt's offscreen platform. The board opens as if
// chosen in the Open dialog, the commands run in the given order through the
// same handlers as the menus and keys, then the image is written as PNG and
// the three status panels are printed, one per line.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "find_net_form.h"
#include "graphic_form.h"
#include "image_widget.h"
#include "locator_overlay.h"
#include "platform/board_text.h"
#include "canvas/vector_output.h"
#include "render_output.h"
#include "repair_session.h"

namespace krwtool {

namespace {

using kerrow::ui::TGraphicForm;

const char kKrwRenderUsage[] =
    "usage: krwtool render FILE.krw -o OUT.png|OUT.jpg|OUT.svg|OUT.pdf [--size WxH]\n"
    "                      [--scale R] [--paper] [--caption] [commands...]\n"
    "Opens the board in Kerrow's main window (not shown; no display needed),\n"
    "runs the commands in order through the window's own handlers, writes the\n"
    "image (default 1280x800) as PNG, JPEG (.jpg, .jpeg), SVG or PDF by OUT's\n"
    "ending (any other is refused) and prints status panels 0, 1 and 2.\n"
    "--scale R: the PNG or JPEG at device pixel ratio R (1 to 4).\n"
    "commands:\n"
    "  --top, --bottom, --rotate-left, --rotate-right, --mirror, --flip, --fit\n"
    "  --zoom-in [N], --zoom-out [N]                   N steps of 0.1 (default 1)\n"
    "  --move-left [N], --move-right [N], --move-up [N], --move-down [N]\n"
    "                                                   N steps of 20 pixels\n"
    "  --map pin|nail|pinnail                           the Show ... Map items\n"
    "  --part-names, --nail-numbers                     Show/Hide Part Name, Nail Number\n"
    "  --clear-select, --clear-info\n"
    "  --find-nail NUMBER, --find-nail-net NET, --find-part PART,\n"
    "  --find-pin PART.PIN                              PIN a number or a pin name\n"
    "  --find-net-names A,B,C                           Find Net (By Net Name), 3 entries\n"
    "  --find-net-nails A,B,C                           Find Net (By Nail Number)\n"
    "  --chinese, --english                             the Language items\n"
    "  --repair-list REPORT --repair-item N             after the commands, load the\n"
    "                                                   report and show its item N (1-based)\n"
    "  --failure-map DB                                 after the commands, the failure map\n"
    "                                                   of the board's design from the repair\n"
    "                                                   record DB (a file or postgresql://)\n"
    "  --locator                                        draw the locator at full strength\n"
    "                                                   (PNG or JPEG without --paper\n"
    "                                                   or --caption)\n"
    "--probe-every-net: a GenCAD or IPC-D-356 board with a proposed probe on every net\n"
    "--paper: paper colours (white ground, dark inks); --caption: the board, date,\n"
    "status texts and Find Net colours in a block below the picture.\n"
    "--colour-blind: the colour-blind safe mark colours with shapes on marks.\n"
    "messages the window would show go to stderr; the rendering goes on.\n";

bool ParseSize(const std::string& text, int& w, int& h) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  try {
    std::size_t used = 0;
    const std::string ws = text.substr(0, x), hs = text.substr(x + 1);
    w = std::stoi(ws, &used);
    if (used != ws.size()) return false;
    h = std::stoi(hs, &used);
    if (used != hs.size()) return false;
  } catch (...) {
    return false;
  }
  return w >= 1 && h >= 1 && w <= 16384 && h <= 16384;
}

bool IsCount(const std::string& text) {
  if (text.empty() || text.size() > 6) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// "A,B,C" into three entries; missing ones are empty.
std::vector<QString> Entries(const std::string& text) {
  std::vector<QString> e = {QString(), QString(), QString()};
  const QStringList parts = platform::BoardText(text).split(',');
  for (int i = 0; i < 3 && i < parts.size(); ++i) e[static_cast<size_t>(i)] = parts[i];
  return e;
}

struct Renderer {
  std::deque<QString> answers;  // the next input boxes' texts
};

}  // namespace

int KrwRender(const Args& args) {
  for (const std::string& a : args)
    if (a == "--help" || a == "-h") {
      std::fputs(kKrwRenderUsage, stdout);
      return 0;
    }
  if (args.empty()) return Fail("render needs a board file (try 'krwtool render --help')", 2);

  std::string output;
  int width = 1280, height = 800;
  double scale = 1.0;  // device pixel ratio of the PNG
  std::string repairList;
  int repairItem = 0;
  bool locator = false;
  std::string failureMap;
  bool probeEveryNet = false;  // a GenCAD or IPC-D-356 board with its proposed probes
  bool paper = false, caption = false, colourBlind = false;
  using Command = std::function<void(TGraphicForm&, Renderer&)>;
  std::vector<Command> commands;
  auto simple = [&commands](void (TGraphicForm::*handler)()) {
    commands.push_back([handler](TGraphicForm& f, Renderer&) { (f.*handler)(); });
  };
  auto find = [&commands](void (TGraphicForm::*handler)(), const std::string& key) {
    commands.push_back([handler, key](TGraphicForm& f, Renderer& r) {
      // A key read as a board text reads: one that is no UTF-8 is Latin-1.
      r.answers.push_back(platform::BoardText(key));
      (f.*handler)();
      r.answers.clear();
    });
  };

  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) return false;
      v = args[++i];
      return true;
    };
    auto count = [&]() {
      if (i + 1 < args.size() && IsCount(args[i + 1])) return std::stoi(args[++i]);
      return 1;
    };
    std::string v;
    if (a == "-o") {
      if (!value(output)) return Fail("-o needs a file name", 2);
    } else if (a == "--size") {
      if (!value(v) || !ParseSize(v, width, height))
        return Fail("--size needs WxH with whole numbers from 1 to 16384", 2);
    } else if (a == "--scale") {
      if (!value(v) || !ParseScale(v, scale)) return Fail("--scale needs a ratio from 1 to 4", 2);
    } else if (a == "--repair-list") {
      if (!value(repairList)) return Fail("--repair-list needs a report file", 2);
    } else if (a == "--repair-item") {
      if (!value(v) || !IsCount(v) || std::stoi(v) < 1)
        return Fail("--repair-item needs an item number from 1", 2);
      repairItem = std::stoi(v);
    } else if (a == "--failure-map") {
      if (!value(failureMap)) return Fail("--failure-map needs a record database", 2);
    } else if (a == "--locator") {
      locator = true;
    } else if (a == "--probe-every-net") {
      probeEveryNet = true;
    } else if (a == "--colour-blind") {
      colourBlind = true;
    } else if (a == "--paper") {
      paper = true;
    } else if (a == "--caption") {
      caption = true;
    } else if (a == "--top") {
      simple(&TGraphicForm::TopTBClick);
    } else if (a == "--bottom") {
      simple(&TGraphicForm::BottomTBClick);
    } else if (a == "--rotate-left") {
      simple(&TGraphicForm::RotateTBClick);
    } else if (a == "--rotate-right") {
      simple(&TGraphicForm::RotateRightTBClick);
    } else if (a == "--mirror") {
      simple(&TGraphicForm::MirrorTBClick);
    } else if (a == "--flip") {
      simple(&TGraphicForm::FlipTBClick);
    } else if (a == "--fit") {
      simple(&TGraphicForm::FitTBClick);
    } else if (a == "--part-names") {
      simple(&TGraphicForm::ShowHidePartNameItemClick);
    } else if (a == "--nail-numbers") {
      simple(&TGraphicForm::ShowHideNailNumberItemClick);
    } else if (a == "--clear-select") {
      simple(&TGraphicForm::ClearSelectItemClick);
    } else if (a == "--clear-info") {
      simple(&TGraphicForm::ClearInformationItemClick);
    } else if (a == "--chinese") {
      simple(&TGraphicForm::ChineseItemClick);
    } else if (a == "--english") {
      simple(&TGraphicForm::EnglishItemClick);
    } else if (a == "--zoom-in" || a == "--zoom-out" || a == "--move-left" || a == "--move-right" ||
               a == "--move-up" || a == "--move-down") {
      void (TGraphicForm::*handler)() = a == "--zoom-in"      ? &TGraphicForm::IncreaseTBClick
                                        : a == "--zoom-out"   ? &TGraphicForm::DecreaseTBClick
                                        : a == "--move-left"  ? &TGraphicForm::MoveLeftTBClick
                                        : a == "--move-right" ? &TGraphicForm::MoveRightTBClick
                                        : a == "--move-up"    ? &TGraphicForm::MoveUpTBClick
                                                              : &TGraphicForm::MoveDownTBClick;
      const int n = count();
      for (int k = 0; k < n; ++k) simple(handler);
    } else if (a == "--map") {
      if (!value(v)) return Fail("--map needs pin, nail or pinnail", 2);
      if (v == "pin")
        simple(&TGraphicForm::ShowPinMapItemClick);
      else if (v == "nail")
        simple(&TGraphicForm::ShowNailMapItemClick);
      else if (v == "pinnail")
        simple(&TGraphicForm::ShowPinNailMapItemClick);
      else
        return Fail("--map needs pin, nail or pinnail", 2);
    } else if (a == "--find-nail" || a == "--find-nail-net" || a == "--find-part" ||
               a == "--find-pin") {
      if (!value(v)) return Fail(a + " needs a key", 2);
      find(a == "--find-nail"       ? &TGraphicForm::FindNailByNailNumberItemClick
           : a == "--find-nail-net" ? &TGraphicForm::FindNailByNetNameItemClick
           : a == "--find-part"     ? &TGraphicForm::FindComponentPartItemClick
                                    : &TGraphicForm::FindComponentPinItemClick,
           v);
    } else if (a == "--find-net-names" || a == "--find-net-nails") {
      if (!value(v)) return Fail(a + " needs up to three entries separated by commas", 2);
      if (std::count(v.begin(), v.end(), ',') > 2)
        return Fail(a + " takes at most three entries", 2);
      const int slot = a == "--find-net-names" ? kerrow::kTextFindNetByNetName
                                               : kerrow::kTextFindNetByNailNumber;
      const std::vector<QString> e = Entries(v);
      commands.push_back(
          [slot, e](TGraphicForm& f, Renderer&) { f.RunFindNet(slot, e[0], e[1], e[2]); });
    } else {
      return Fail("unknown option '" + a + "' (try 'krwtool render --help')", 2);
    }
  }
  if (const int refused = CheckRenderOutput(output)) return refused;
  if (locator &&
      (paper || caption || platform::PictureFormatOf(output) != platform::PictureFormat::Png))
    return Fail("--locator draws over a plain PNG or JPEG only (no --paper, --caption, SVG or PDF)",
                2);
  if (repairList.empty() != (repairItem == 0))
    return Fail("--repair-list and --repair-item go together", 2);

  static int argc = 1;
  static char name[] = "krwtool";
  static char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");

  Renderer renderer;
  TGraphicForm form;  // the default colours: a render does not depend on the user's
  form.MakeHeadless(width, height);
  // Nor on the user's choice of mark colours.
  form.State().Marks = kerrow::OptionsOfSet(colourBlind ? kerrow::MarkSet::ColourBlindSafe
                                                        : kerrow::MarkSet::Default);
  form.State().Colors = kerrow::DefaultColors(form.State().Marks.Set);
  kerrow::ui::DialogSeams& seams = form.Seams();
  seams.OpenDialog = [](const QString&, const QString&) { return QString(); };
  seams.Message = [](const QString& text) {
    std::fprintf(stderr, "krwtool: message: %s\n", text.toUtf8().replace('\n', " / ").constData());
  };
  seams.InputBox = [&renderer](const QString&, const QString&, const QString&,
                               const QStringList&) -> std::optional<QString> {
    if (renderer.answers.empty()) return std::nullopt;
    QString answer = renderer.answers.front();
    renderer.answers.pop_front();
    return answer;
  };
  seams.ColorDialog = [](platform::WinColor) { return std::optional<platform::WinColor>(); };
  seams.ChooseStep = nullptr;  // an ODB++ job's own step (pcb, else the first)

  // The drawing calls of the picture are kept for an SVG or PDF output.
  platform::PictureRecorder picture(*form.Image->Canvas());
  form.State().Canvas = &picture;

  form.ProposeProbesItem->setChecked(probeEveryNet);
  if (!form.OpenBoardFile(QString::fromStdString(args[0])))
    return Fail("cannot open '" + args[0] + "'");
  for (const Command& c : commands) c(form, renderer);
  if (!repairList.empty()) {
    if (!form.Repair().LoadList(QString::fromStdString(repairList)))
      return Fail("cannot load the repair list '" + repairList + "'");
    if (repairItem > form.Repair().List().Size())
      return Fail("the repair list has " + std::to_string(form.Repair().List().Size()) +
                  " items: no item " + std::to_string(repairItem));
    form.Repair().ShowItem(repairItem - 1);
  }
  if (!failureMap.empty())
    if (const std::string error = DrawFailureMapFrom(form.State(), args[0], failureMap); !error.empty())
      return Fail(error);

  RenderExtras extras;
  extras.Paper = paper;
  if (caption) extras.Caption = form.CurrentCaption();
  if (locator) {
    // Painted over the PNG as the window paints it over its picture.
    extras.Overlay = [&form](QImage& image) {
      const int w = form.Image->Canvas()->Width(), h = form.Image->Canvas()->Height();
      QPainter painter(&image);
      kerrow::PaintLocator(painter, kerrow::LocatorFor(form.State(), w, h), w, h, 1.0,
                           kerrow::MarkColorsOf(form.State().Marks.Set).Locator);
    };
  }
  if (const int failed = WriteRenderOutput(output, picture, scale, extras))
    return failed;
  for (int i = 0; i < 3; ++i) std::printf("%s\n", form.StatusText(i).toUtf8().constData());
  return 0;
}

}  // namespace krwtool
