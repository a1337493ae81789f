// krwtool on .brd boards: dump what the older viewer's reader stores, and
// render the board as the older viewer draws it after opening.
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brd_caption.h"
#include "brd_loader.h"
#include "brd_mark_palette.h"
#include "brd_repair_rows.h"
#include "brd_repair_show.h"
#include "brd_viewer_core.h"
#include "commands.h"
#include "platform/board_text.h"
#include "platform/conversions.h"
#include "platform/json_writer.h"
#include "canvas/picture_recorder.h"
#include "canvas/qimage_canvas.h"
#include "render_output.h"
#include "repair_report.h"
#include "repair_resolver.h"

namespace krwtool {
namespace {

std::string DumpJson(const kerrowr4::BrdParseResult& parsed) {
  using namespace kerrowr4;
  using platform::AppendJsonArray;
  const BrdBoard& b = parsed.Board;
  std::string out;
  {
    platform::JsonObject root(out);
    root.Bool("Accepted", parsed.Accepted);
    root.Int("CheckNumber", b.CheckNumber);
    root.Int("ExpectedCheck", parsed.ExpectedCheck);
    root.Int("FileWidth", b.FileWidth);
    root.Int("FileHeight", b.FileHeight);
    root.Int("OutlineCount", b.OutlineCount());
    root.Int("NetCount", b.NetCount());
    root.Int("PinCount", b.PinCount());
    root.Int("PartCount", b.PartCount());
    root.Int("NailCount", b.NailCount());
    // Only a file that ends inside a section has it: every other dump stays
    // as it always was.
    if (!parsed.EndsEarly.empty())
      AppendJsonArray(root, "EndsEarly", parsed.EndsEarly,
                      static_cast<int>(parsed.EndsEarly.size()),
                      [](platform::JsonObject& o, const BrdShortSection& s) {
                        // The keyword without its colon: "PINS".
                        std::string_view section = s.Keyword;
                        if (!section.empty() && section.back() == ':') section.remove_suffix(1);
                        o.String("Section", section);
                        o.Int("Promised", s.Promised);
                        o.Int("Held", s.Held);
                        o.String("Message", EndsEarlyText(s));
                      });
    AppendJsonArray(root, "Outline", b.Outline, b.OutlineCount(),
                    [](platform::JsonObject& o, const BrdOutlinePoint& p) {
                      o.Int("X", p.X);
                      o.Int("Y", p.Y);
                    });
    std::string& names = root.Key("NetNames");
    names += '[';
    for (int n = 1; n <= b.NetCount(); ++n) {  // row 0 is the no-net entry
      if (n > 1) names += ',';
      platform::AppendJsonBoardText(names, b.NetNames[static_cast<std::size_t>(n)]);
    }
    names += ']';
    AppendJsonArray(root, "Pins", b.Pins, b.PinCount(),
                    [](platform::JsonObject& o, const BrdPin& p) {
                      o.Int("X", p.X);
                      o.Int("Y", p.Y);
                      o.Int("Net", p.Net);
                      o.Int("Side", p.Side);
                    });
    AppendJsonArray(root, "Parts", b.Parts, b.PartCount(),
                    [](platform::JsonObject& o, const BrdPart& p) {
                      platform::AppendJsonBoardText(o.Key("Name"), p.Name);
                      o.Int("X1", p.X1);
                      o.Int("Y1", p.Y1);
                      o.Int("X2", p.X2);
                      o.Int("Y2", p.Y2);
                      o.Int("FirstPin", p.FirstPin);
                      o.Int("Side", p.Side);
                    });
    AppendJsonArray(root, "Nails", b.Nails, b.NailCount(),
                    [](platform::JsonObject& o, const BrdNail& n) {
                      o.Int("Number", n.Number);
                      o.Int("X", n.X);
                      o.Int("Y", n.Y);
                      o.Int("Net", n.Net);
                      o.Int("Side", n.Side);
                    });
  }
  out += '\n';
  return out;
}

// Up to three comma-separated entries of a search dialog.
bool SplitEntries(const std::string& text, kerrowr4::SearchEntries& entries) {
  entries = {};
  std::size_t k = 0, start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    if (k == entries.size()) return false;
    entries[k++] =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

const char kRenderUsage[] =
    "usage: krwtool render FILE.brd -o OUT.png|OUT.jpg|OUT.svg|OUT.pdf [--size WxH]\n"
    "                      [--scale R] [--paper] [--caption] [commands...]\n"
    "OUT's ending chooses PNG, JPEG (.jpg, .jpeg), SVG or PDF; any other is refused.\n"
    "--scale R: the PNG or JPEG at device pixel ratio R (1 to 4).\n"
    "--paper: paper colours (white ground, dark inks); --caption: the board, date,\n"
    "status texts and search colours in a block below the picture.\n"
    "--colour-blind: the colour-blind safe mark colours with shapes on marks.\n"
    "commands, applied in order after opening the board:\n"
    "  --default-size N       Set Default Size (the .con file is not written)\n"
    "  --rotate               quarter turn (key R)\n"
    "  --space                show the other side (Space)\n"
    "  --zoom-in N, --zoom-out N   zoom N steps about the centre\n"
    "  --pan-left, --pan-right, --pan-up, --pan-down   arrow keys\n"
    "  --part-names, --nail-numbers   label all part names / nail numbers\n"
    "  --search-open A,B,C, --search-short A,B,C, --search-pin A,B,C,\n"
    "  --search-net A,B,C, --search-device A,B,C   a search with its entries\n"
    "  --repair-list REPORT --repair-item N   after the commands, load the failure\n"
    "                         report, and show item N (from 1) as KerrowR4's repair\n"
    "                         list shows it: marks, side and zoom; its text in\n"
    "                         status panel 3\n"
    "prints the memo lines, then the text of status panel 0\n";

}  // namespace

void TellEndsEarly(const char* command, const std::string& path,
                   const kerrowr4::BrdParseResult& parsed) {
  for (const kerrowr4::BrdShortSection& section : parsed.EndsEarly)
    std::fprintf(stderr, "krwtool: %s: %s: %s\n", command, path.c_str(),
                 kerrowr4::EndsEarlyText(section).c_str());
}

int BrdDump(const Args& args) {
  if (args.size() != 1) return Fail("usage: krwtool dump FILE.brd", 2);
  // Only the board is read; its .con file is neither read nor created.
  const std::optional<std::string> bytes = kerrowr4::ReadWholeFile(args[0]);
  if (!bytes) return Fail("cannot read '" + args[0] + "'");
  const kerrowr4::BrdParseResult parsed = kerrowr4::ParseBrd(*bytes);
  const std::string json = DumpJson(parsed);
  std::fwrite(json.data(), 1, json.size(), stdout);
  TellEndsEarly("dump", args[0], parsed);
  // The JSON shows what a refused board held; the status says it was refused.
  return parsed.Accepted ? 0 : 1;
}

int BrdRender(const Args& args) {
  using kerrowr4::ViewerCore;
  std::string output;
  int width = 800, height = 600;
  double scale = 1.0;  // device pixel ratio of the PNG
  bool paper = false, caption = false, colourBlind = false;
  int lastSearch = kerrowr4::kSearchNone;  // for the caption's colour keys
  kerrowr4::SearchEntries lastEntries;
  // Commands run after the board is open; each returns an error text.
  std::vector<std::function<std::string(ViewerCore&)>> commands;
  std::string repairList;
  int repairItem = 0;

  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) return false;
      v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      std::fputs(kRenderUsage, stdout);
      return 0;
    } else if (a == "-o") {
      if (!value(output)) return Fail("-o needs a file name", 2);
    } else if (a == "--size") {
      if (!value(v) || !ParseSize(v, width, height))
        return Fail("--size needs WxH with whole numbers from 1 to 16384", 2);
    } else if (a == "--scale") {
      if (!value(v) || !ParseScale(v, scale)) return Fail("--scale needs a ratio from 1 to 4", 2);
    } else if (a == "--colour-blind") {
      colourBlind = true;
    } else if (a == "--paper") {
      paper = true;
    } else if (a == "--caption") {
      caption = true;
    } else if (a == "--default-size") {
      if (!value(v)) return Fail("--default-size needs a value", 2);
      commands.push_back([v](ViewerCore& core) {
        std::string text = v;
        return core.SetDefaultSize(text).Error;
      });
    } else if (a == "--zoom-in" || a == "--zoom-out") {
      if (!value(v)) return Fail(a + " needs a number of steps", 2);
      std::string error;
      const auto steps = platform::StrToInt(v, &error);
      if (!steps || *steps < 0)
        return Fail(a + ": " + (error.empty() ? "steps must not be negative" : error), 2);
      const bool in = a == "--zoom-in";
      commands.push_back([in, n = *steps](ViewerCore& core) {
        for (int k = 0; k < n; ++k) {
          core.MouseMove(core.PaintBoxWidth() / 2, core.PaintBoxHeight() / 2);
          in ? core.ZoomIn() : core.ZoomOut();
        }
        return std::string();
      });
    } else if (a == "--rotate") {
      commands.push_back([](ViewerCore& core) { return core.QuarterTurn(), std::string(); });
    } else if (a == "--space") {
      commands.push_back([](ViewerCore& core) { return core.SwitchSide(), std::string(); });
    } else if (a == "--part-names") {
      commands.push_back([](ViewerCore& core) { return core.ToggleAllPartNames(), std::string(); });
    } else if (a == "--nail-numbers") {
      commands.push_back(
          [](ViewerCore& core) { return core.ToggleAllNailNumbers(), std::string(); });
    } else if (a == "--pan-left" || a == "--pan-right" || a == "--pan-up" || a == "--pan-down") {
      const kerrowr4::PanDirection d = a == "--pan-left"    ? kerrowr4::PanDirection::Left
                                       : a == "--pan-right" ? kerrowr4::PanDirection::Right
                                       : a == "--pan-up"    ? kerrowr4::PanDirection::Up
                                                            : kerrowr4::PanDirection::Down;
      commands.push_back([d](ViewerCore& core) { return core.KeyPan(d), std::string(); });
    } else if (a == "--repair-list") {
      if (!value(repairList)) return Fail("--repair-list needs a report file", 2);
    } else if (a == "--repair-item") {
      std::string error;
      const auto item = value(v) ? platform::StrToInt(v, &error) : std::nullopt;
      if (!item || *item < 1) return Fail("--repair-item needs an item number from 1", 2);
      repairItem = *item;
    } else if (a.rfind("--search-", 0) == 0) {
      const std::string what = a.substr(9);
      const int kind = what == "open"     ? kerrowr4::kSearchOpen
                       : what == "short"  ? kerrowr4::kSearchShort
                       : what == "pin"    ? kerrowr4::kSearchComponentPin
                       : what == "net"    ? kerrowr4::kSearchNetName
                       : what == "device" ? kerrowr4::kSearchDevice
                                          : kerrowr4::kSearchNone;
      if (kind == kerrowr4::kSearchNone) return Fail("unknown option '" + a + "'", 2);
      kerrowr4::SearchEntries entries;
      if (!value(v) || !SplitEntries(v, entries))
        return Fail(a + " needs up to three entries separated by commas", 2);
      commands.push_back([kind, entries, &lastSearch, &lastEntries](ViewerCore& core) {
        kerrowr4::SearchEntries e = entries;
        core.BeginSearch(kind);
        const std::string error = core.RunSearch(kind, e).Error;
        lastSearch = kind;
        lastEntries = e;
        return error;
      });
    } else {
      return Fail("unknown option '" + a + "' (try 'krwtool render --help')", 2);
    }
  }
  if (args.empty()) return Fail("render needs a board file (try 'krwtool render --help')", 2);
  if (const int refused = CheckRenderOutput(output)) return refused;
  if (repairList.empty() != (repairItem == 0))
    return Fail("--repair-list and --repair-item go together", 2);

  // Qt's notes about the environment (no runtime folder, fonts) would break
  // the one-line error contract of the command; only its errors pass.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
      std::fprintf(stderr, "krwtool: %s\n", qPrintable(text));
  });
  int argc = 1;
  char name[] = "krwtool";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);

  canvas::QImageCanvas canvas(width, height);
  ViewerCore core;
  core.SetConFileWriting(false);  // reads the board's .con file, never creates or writes it
  canvas::PictureRecorder picture(canvas);  // kept for an SVG or PDF output
  core.SetCanvas(&picture);
  kerrowr4::ApplyMarkOptions(colour::OptionsOfSet(colourBlind ? colour::MarkSet::ColourBlindSafe
                                                              : colour::MarkSet::Default),
                             core.View());
  core.Open(args[0]);
  if (!core.Loaded())
    return Fail(core.MemoLines().empty() ? "cannot open '" + args[0] + "'"
                                         : core.MemoLines().back());
  for (const auto& command : commands) {
    const std::string error = command(core);
    if (!error.empty()) return Fail(error);
  }
  if (!repairList.empty()) {
    kerrow::repair::RepairReport report;
    const kerrow::repair::ReportReadResult read =
        kerrow::repair::ReadRepairReport(repairList, report);
    if (!read.Ok()) return Fail("cannot load the repair list: " + read.Message);
    const kerrowr4::BrdRepairRows rows(core.Board());
    const kerrow::repair::BoardIndex index(rows.Rows());
    kerrow::repair::ResolveReport(index, report);
    if (repairItem > static_cast<int>(report.Items.size()))
      return Fail("the repair list has " + std::to_string(report.Items.size()) +
                  " items: no item " + std::to_string(repairItem));
    const kerrow::repair::RepairItem& item = report.Items[static_cast<std::size_t>(repairItem - 1)];
    if (!kerrowr4::ShowBrdRepairItem(core.Board(), core.View(), rows.Rows(), index, item,
                                     core.PaintBoxWidth(), core.PaintBoxHeight()))
      kerrowr4::FitValues(core.Board(), core.View(), core.PaintBoxWidth(), core.PaintBoxHeight());
    core.ShowResult(kerrow::repair::ReportTextUtf8(report, item.Text));
    core.PaintBoard();
    lastSearch = kerrowr4::kSearchNone;  // the item's marks replaced the search's
  }
  RenderExtras extras;
  extras.Paper = paper;
  if (caption) extras.Caption = kerrowr4::PictureCaptionOf(core, lastSearch, lastEntries);
  if (const int failed = WriteRenderOutput(output, picture, scale, extras))
    return failed;
  for (const std::string& line : core.MemoLines()) std::printf("%s\n", line.c_str());
  std::printf("%s\n", core.StatusPanel(0).c_str());
  if (!repairList.empty()) std::printf("%s\n", core.StatusPanel(3).c_str());
  return 0;
}

}  // namespace krwtool
