// krwtool render FILE.krw: Kerrow's viewer core, the one under its main
// window, on a canvas of its own. The board opens as if chosen in the Open
// dialog, the commands run in the given order through the same core
// commands as the window's menus and keys, then the image is written as PNG
// and the three status panels are printed, one per line.
#include <QGuiApplication>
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

#include "canvas/qimage_canvas.h"
#include "canvas/vector_output.h"
#include "commands.h"
#include "locator_overlay.h"
#include "platform/board_text.h"
#include "render_output.h"
#include "repair_board.h"
#include "repair_texts.h"
#include "viewer_core.h"

namespace krwtool {

namespace {

using kerrow::ViewerCore;

const char kKrwRenderUsage[] =
    "usage: krwtool render FILE.krw -o OUT.png|OUT.jpg|OUT.svg|OUT.pdf [--size WxH]\n"
    "                      [--scale R] [--paper] [--caption] [commands...]\n"
    "Opens the board in Kerrow's viewer core (no window; no display needed),\n"
    "runs the commands in order through the window's own commands, writes the\n"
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
  using Command = std::function<void(ViewerCore&, Renderer&)>;
  std::vector<Command> commands;
  auto simple = [&commands](void (ViewerCore::*handler)()) {
    commands.push_back([handler](ViewerCore& f, Renderer&) { (f.*handler)(); });
  };
  auto find = [&commands](void (ViewerCore::*handler)(), const std::string& key) {
    commands.push_back([handler, key](ViewerCore& f, Renderer& r) {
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
      simple(&ViewerCore::Top);
    } else if (a == "--bottom") {
      simple(&ViewerCore::Bottom);
    } else if (a == "--rotate-left") {
      simple(&ViewerCore::RotateLeft);
    } else if (a == "--rotate-right") {
      simple(&ViewerCore::RotateRight);
    } else if (a == "--mirror") {
      simple(&ViewerCore::Mirror);
    } else if (a == "--flip") {
      simple(&ViewerCore::Flip);
    } else if (a == "--fit") {
      simple(&ViewerCore::Fit);
    } else if (a == "--part-names") {
      simple(&ViewerCore::TogglePartNames);
    } else if (a == "--nail-numbers") {
      simple(&ViewerCore::ToggleNailNumbers);
    } else if (a == "--clear-select") {
      simple(&ViewerCore::ClearSelect);
    } else if (a == "--clear-info") {
      simple(&ViewerCore::ClearInformation);
    } else if (a == "--chinese" || a == "--english") {
      const int language = a == "--chinese" ? kerrow::kLanguageChinese : kerrow::kLanguageEnglish;
      commands.push_back([language](ViewerCore& f, Renderer&) { f.SetLanguage(language); });
    } else if (a == "--zoom-in" || a == "--zoom-out" || a == "--move-left" || a == "--move-right" ||
               a == "--move-up" || a == "--move-down") {
      void (ViewerCore::*handler)() = a == "--zoom-in"      ? &ViewerCore::ZoomIn
                                      : a == "--zoom-out"   ? &ViewerCore::ZoomOut
                                      : a == "--move-left"  ? &ViewerCore::MoveLeft
                                      : a == "--move-right" ? &ViewerCore::MoveRight
                                      : a == "--move-up"    ? &ViewerCore::MoveUp
                                                            : &ViewerCore::MoveDown;
      const int n = count();
      for (int k = 0; k < n; ++k) simple(handler);
    } else if (a == "--map") {
      if (!value(v)) return Fail("--map needs pin, nail or pinnail", 2);
      if (v == "pin")
        simple(&ViewerCore::ShowPinMap);
      else if (v == "nail")
        simple(&ViewerCore::ShowNailMap);
      else if (v == "pinnail")
        simple(&ViewerCore::ShowPinNailMap);
      else
        return Fail("--map needs pin, nail or pinnail", 2);
    } else if (a == "--find-nail" || a == "--find-nail-net" || a == "--find-part" ||
               a == "--find-pin") {
      if (!value(v)) return Fail(a + " needs a key", 2);
      find(a == "--find-nail"       ? &ViewerCore::FindNailByNailNumber
           : a == "--find-nail-net" ? &ViewerCore::FindNailByNetName
           : a == "--find-part"     ? &ViewerCore::FindPart
                                    : &ViewerCore::FindPin,
           v);
    } else if (a == "--find-net-names" || a == "--find-net-nails") {
      if (!value(v)) return Fail(a + " needs up to three entries separated by commas", 2);
      if (std::count(v.begin(), v.end(), ',') > 2)
        return Fail(a + " takes at most three entries", 2);
      const int slot = a == "--find-net-names" ? kerrow::kTextFindNetByNetName
                                               : kerrow::kTextFindNetByNailNumber;
      const std::vector<QString> e = Entries(v);
      // The dialog opens only over a board on show.
      commands.push_back([slot, e](ViewerCore& f, Renderer&) {
        if (f.State().View.BoardShown) f.FindNet(slot, {e[0], e[1], e[2]});
      });
    } else {
      return Fail("unknown option '" + a + "' (try 'krwtool render --help')", 2);
    }
  }
  if (const int refused = CheckRenderOutput(output)) return refused;
  if (locator &&
      (paper || caption || canvas::PictureFormatOf(output) != canvas::PictureFormat::Png))
    return Fail("--locator draws over a plain PNG or JPEG only (no --paper, --caption, SVG or PDF)",
                2);
  if (repairList.empty() != (repairItem == 0))
    return Fail("--repair-list and --repair-item go together", 2);

  static int argc = 1;
  static char name[] = "krwtool";
  static char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");

  Renderer renderer;
  ViewerCore core;  // the default colours: a render does not depend on the user's
  kerrow::KerrowState& state = core.State();
  // Nor on the user's choice of mark colours.
  state.Marks = kerrow::OptionsOfSet(colourBlind ? kerrow::MarkSet::ColourBlindSafe
                                                 : kerrow::MarkSet::Default);
  state.Colors = kerrow::DefaultColors(state.Marks.Set);
  kerrow::CoreSeams& seams = core.Seams();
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
  seams.ChooseStep = nullptr;  // an ODB++ job's own step (pcb, else the first)

  // The drawing calls of the picture are kept for an SVG or PDF output.
  canvas::QImageCanvas canvas(width, height);
  canvas::PictureRecorder picture(canvas);
  state.Canvas = &picture;

  core.ProposeProbes = probeEveryNet;
  if (!core.OpenBoardFile(QString::fromStdString(args[0])))
    return Fail("cannot open '" + args[0] + "'");
  for (const Command& c : commands) c(core, renderer);
  kerrow::repair::RepairList list;
  int shownItem = -1;
  if (!repairList.empty()) {
    // As the window's repair list loads a report and shows an item.
    const int language = state.Texts.CurrentLanguage;
    const QString path = QString::fromStdString(repairList);
    ViewerCore::RepairAdapter& board = core.RepairBoard();
    if (!board.HasBoard()) {
      seams.Message(kerrow::RepairTextOf(language, kerrow::RepairText::NoBoard));
      return Fail("cannot load the repair list '" + repairList + "'");
    }
    const kerrow::repair::ReportReadResult read =
        list.Load(repairList, board.BoardFile(), board.Index());
    if (!read.Ok()) {
      seams.Message(kerrow::ReportProblemText(language, read, path));
      return Fail("cannot load the repair list '" + repairList + "'");
    }
    board.ForgetItem();
    if (const QString told = kerrow::ListLoadedNote(language, list); !told.isEmpty())
      seams.Message(told);
    if (repairItem > list.Size())
      return Fail("the repair list has " + std::to_string(list.Size()) + " items: no item " +
                  std::to_string(repairItem));
    shownItem = repairItem - 1;
    board.ShowItem(
        list.Item(shownItem),
        kerrow::repair::ItemStatusText(
            list, shownItem, kerrow::RepairTextOf(language, kerrow::RepairText::NotOnBoardItem),
            kerrow::RepairTextOf(language, kerrow::RepairText::MissingNames)));
  }
  if (!failureMap.empty())
    if (const std::string error = DrawFailureMapFrom(state, args[0], failureMap); !error.empty())
      return Fail(error);

  RenderExtras extras;
  extras.Paper = paper;
  if (caption)
    extras.Caption =
        core.Caption(core.StatusTexts(), shownItem >= 0 ? &list.Item(shownItem) : nullptr);
  if (locator) {
    // Painted over the PNG as the window paints it over its picture.
    extras.Overlay = [&state, &canvas](QImage& image) {
      const int w = canvas.Width(), h = canvas.Height();
      QPainter painter(&image);
      kerrow::PaintLocator(painter, kerrow::LocatorFor(state, w, h), w, h, 1.0,
                           kerrow::MarkColorsOf(state.Marks.Set).Locator);
    };
  }
  if (const int failed = WriteRenderOutput(output, picture, scale, extras)) return failed;
  for (int i = 0; i < 3; ++i) std::printf("%s\n", core.StatusText(i).toUtf8().constData());
  return 0;
}

}  // namespace krwtool
