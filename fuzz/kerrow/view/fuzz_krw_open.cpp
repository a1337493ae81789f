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
#include <cstdint>
#include <memory>

#include "board_renderer.h"
#include "fuzz_gui.h"
#include "fuzz_krw.h"
#include "fuzz_support.h"
#include "initial_state.h"
#include "kerrow_state.h"
#include "section_readers.h"
#include "view_transform.h"

namespace {

using namespace kerrow;

// The window's view commands (widgets/kerrow/view_commands.cpp), which need the
// widgets to be reached, copied with the constants they use.
constexpr double kZoomStep = 0.1;
constexpr double kZoomOutFloor = 0.11;
constexpr std::int32_t kMoveStep = 20;

// Offsets from an initial-state file may hold any 32-bit value: the window's
// moves wrap rather than overflow.
std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

struct MapKindCommand {
  char Letter;
  const char* Kind;
};
constexpr MapKindCommand kMapKindCommands[] = {
    {'O', "Open"}, {'S', "Short"}, {'C', "Component"}, {'X', "Other"}, {'N', "Nail"}};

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
      s.AutoSideFlag = false;
      if (!s.View.Top_fg) s.RotateLeftReversed = true;
      Draw(s, "R");
      s.RotateLeftReversed = false;
      break;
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
      s.View.Rate_f = static_cast<float>(static_cast<double>(s.View.Rate_f) + kZoomStep);
      s.AutoSideFlag = false;
      Draw(s, "");
      break;
    case '-':
      if (static_cast<double>(s.View.Rate_f) < kZoomOutFloor) break;
      s.View.Rate_f = static_cast<float>(static_cast<double>(s.View.Rate_f) - kZoomStep);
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
      offset = WrapAdd(offset, (c == 'u' || c == 'l') ? -kMoveStep : kMoveStep);
      s.AutoSideFlag = false;
      Draw(s, "");
      break;
    }
    default:
      for (const MapKindCommand& m : kMapKindCommands)
        if (m.Letter == c) ShowMapKind(s, m.Kind, s.PanelColumns, s.PanelRows);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> pieces =
      fuzz::SplitInput(fuzz::AsText(data, size), "\n#SET#\n", 4);
  if (pieces.size() < 2) return 0;
  const std::unique_ptr<canvas::Canvas> canvas = fuzz::ChosenCanvas(pieces[0]);

  KerrowState& s = State();
  FreshStart(s);
  s.Canvas = canvas.get();

  // What OpenBoardFile does once the file is chosen.
  ClearSelection(s);
  ReadBoardSectionsFromBytes(fuzz::Scramble(pieces[1]), s.Board, s.View);
  if (pieces.size() >= 3) {
    ReadInitialStateFromBytes(pieces[2], "board.set", s.View);
  } else {
    SetInitialStateDefaults(s.View);
  }
  SetSideButtons(s);
  ShowMapKind(s, OpeningMapKind(s), 1, 1);
  FUZZ_CHECK(s.View.BoardShown);
  FUZZ_CHECK(s.PadSize >= 2);

  if (pieces.size() >= 4) {
    const std::string_view commands = pieces[3].substr(0, 24);
    for (char c : commands) RunCommand(s, c);
  }
  s.Canvas = nullptr;
  return 0;
}
