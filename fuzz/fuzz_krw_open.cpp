// A whole Kerrow open without the window, on a board file and an
// initial-state file made by the fuzzer: the three section readers, the
// initial state, the open command's map choice with the drawing
// ShowMapKind makes, then a few view commands as the tool buttons run them.
// The drawings go to the real image canvas (QImageCanvas, with its fast
// paths), whose pixel writes ASan watches, or to a canvas of odd size.
//
// Input: SETTINGS "\n#SET#\n" BOARD "\n#SET#\n" INITIAL-STATE "\n#SET#\n"
// COMMANDS. SETTINGS' first byte picks the canvas (bit 0: QImageCanvas),
// the next two its width and height (pixels for the image canvas, 4 pixels
// for the other); BOARD is plain board text, scrambled here as a board file
// stores it; without an INITIAL-STATE piece the file does not exist (the
// defaults apply). COMMANDS are letters: R M F T B view commands, + - zoom,
// f fit, u d l r moves, O S C X N map kinds.
#include <QGuiApplication>
#include <cstdlib>
#include <memory>

#include "board_renderer.h"
#include "fuzz_support.h"
#include "initial_state.h"
#include "kerrow_state.h"
#include "line_primitives.h"
#include "platform/qimage_canvas.h"
#include "section_readers.h"
#include "view_transform.h"

namespace {

using namespace kerrow;

// A canvas of any size that draws nothing; its coordinates are still
// computed, so overflowing arithmetic shows.
class SizeOnlyCanvas : public platform::Canvas {
 public:
  SizeOnlyCanvas(int w, int h) : w_(w), h_(h) {}
  int Width() const override { return w_; }
  int Height() const override { return h_; }
  void Rectangle(int, int, int, int) override { ++calls; }
  void Ellipse(int, int, int, int) override { ++calls; }
  void MoveTo(int x, int y) override { penPos_ = {x, y}; }
  void LineTo(int x, int y) override {
    penPos_ = {x, y};
    ++calls;
  }
  void Polyline(const platform::Point* points, int count) override {
    FUZZ_CHECK(count >= 0);
    for (int i = 0; i < count; ++i) (void)points[i];  // ASan checks the array
    ++calls;
  }
  void TextOut(int, int, std::string_view) override { ++calls; }
  void FillRect(int, int, int, int) override { ++calls; }
  long calls = 0;

 private:
  int w_, h_;
};

std::string Scramble(std::string_view plain) {
  std::string out(plain);
  std::int32_t line = 1;
  for (char& c : out) {
    if (c == '\n') {
      ++line;
      continue;
    }
    c = static_cast<char>(ScrambleByte(static_cast<unsigned char>(c), line));
  }
  return out;
}

KerrowState& State() {
  static KerrowState* state = new KerrowState;
  return *state;
}

// Back to a program that has just started (the board tables are reused).
void FreshStart(KerrowState& s) {
  s.View = ViewState{};
  s.Checks = WindowChecks{};
  ClearSelection(s);
  s.Search.PinSearchNumber = 0;
  s.Search.PinSearchMode = false;
  s.Board.MinPinSpacing = 99999;
  s.Board.PinsSectionFound = s.Board.NailsSectionFound = false;
  s.MapKindLetter = '\0';
  s.AutoSideFlag = s.RotatedFlag = false;
  s.LastViewCommand = kViewCommandNone;
  s.RotateLeftReversed = s.RotateRightReversed = false;
  s.MapKindWindows = {};
  s.AutoSideSuppressed = false;
  s.PadSize = 2;
  for (QString& p : s.StatusPanels) p.clear();
}

void Draw(KerrowState& s, const char* command) {
  DrawBoard(s, command, s.PanelColumns, s.PanelRows);
}

void RunCommand(KerrowState& s, char c) {
  switch (c) {
    case 'R':
    case 'M':
    case 'F':
    case 'T':
    case 'B': {
      const char command[2] = {c, '\0'};
      s.AutoSideFlag = false;
      Draw(s, command);
      break;
    }
    case '+':
      s.View.Rate_f = static_cast<float>(static_cast<double>(s.View.Rate_f) + 0.1);
      s.AutoSideFlag = false;
      Draw(s, "");
      break;
    case '-':
      if (static_cast<double>(s.View.Rate_f) < 0.2) break;
      s.View.Rate_f = static_cast<float>(static_cast<double>(s.View.Rate_f) - 0.1);
      s.AutoSideFlag = false;
      Draw(s, "");
      break;
    case 'f':
      s.View.Rate_f = 1.0f;
      CenterOffsets(s, s.PanelColumns, s.PanelRows);
      s.AutoSideFlag = false;
      Draw(s, "");
      break;
    case 'u':
    case 'd':
    case 'l':
    case 'r': {
      std::int32_t& offset = (c == 'u' || c == 'd') ? s.View.MoveOffsetY_i : s.View.MoveOffsetX_i;
      offset += (c == 'u' || c == 'l') ? -20 : 20;
      s.AutoSideFlag = false;
      Draw(s, "");
      break;
    }
    case 'O':
      ShowMapKind(s, "Open", s.PanelColumns, s.PanelRows);
      break;
    case 'S':
      ShowMapKind(s, "Short", s.PanelColumns, s.PanelRows);
      break;
    case 'C':
      ShowMapKind(s, "Component", s.PanelColumns, s.PanelRows);
      break;
    case 'X':
      ShowMapKind(s, "Other", s.PanelColumns, s.PanelRows);
      break;
    case 'N':
      ShowMapKind(s, "Nail", s.PanelColumns, s.PanelRows);
      break;
    default:
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication* app = new QGuiApplication(*argc, *argv);
  (void)app;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> pieces =
      fuzz::SplitInput(fuzz::AsText(data, size), "\n#SET#\n", 4);
  if (pieces.size() < 2) return 0;
  const std::string_view settings = pieces[0];
  const unsigned char mode = settings.size() > 0 ? settings[0] : 0;
  const int width = settings.size() > 1 ? static_cast<unsigned char>(settings[1]) * 4 : 640;
  const int height = settings.size() > 2 ? static_cast<unsigned char>(settings[2]) * 4 : 480;

  std::unique_ptr<platform::Canvas> canvas;
  if (mode & 1) {
    // The window's image is never smaller than a pixel each way; up to 255
    // pixels keep the many whole-image fills of a run cheap.
    canvas = std::make_unique<platform::QImageCanvas>(std::max(width / 4, 1),
                                                      std::max(height / 4, 1));
  } else {
    canvas = std::make_unique<SizeOnlyCanvas>(width, height);
  }

  KerrowState& s = State();
  FreshStart(s);
  s.Canvas = canvas.get();

  // OpenChosenPath, steps 5 to 10.
  ClearSelection(s);
  ReadBoardSectionsFromBytes(Scramble(pieces[1]), s.Board, s.View);
  if (pieces.size() >= 3) {
    ReadInitialStateFromBytes(pieces[2], "board.set", s.View);
  } else {
    SetInitialStateDefaults(s.View);
  }
  s.Checks.TopTBDown = s.View.Top_fg;
  s.Checks.BottomTBDown = !s.View.Top_fg;
  if (s.View.MapLive_i == 6)
    s.Checks.ShowPinNailMapItem = true;
  else if (s.View.MapLive_i == 4)
    s.Checks.ShowNailMapItem = true;
  if (s.Checks.ShowPinNailMapItem) {
    ShowMapKind(s, "Component", 1, 1);
  } else if ((s.Checks.ShowNailMapItem && s.Board.NailCount > 0) ||
             (s.Board.PinCount == 0 && s.Board.NailCount > 0)) {
    ShowMapKind(s, "Nail", 1, 1);
  } else {
    ShowMapKind(s, "Component", 1, 1);
  }
  FUZZ_CHECK(s.View.BoardShown);
  FUZZ_CHECK(s.PadSize >= 2);

  if (pieces.size() >= 4) {
    const std::string_view commands = pieces[3].substr(0, 24);
    for (char c : commands) RunCommand(s, c);
  }
  s.Canvas = nullptr;
  return 0;
}
