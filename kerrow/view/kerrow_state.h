#pragma once
// The program-wide state of Kerrow in one aggregate: the board, the view, the
// search inputs, the window's check marks and down states, the layout values
// of the view transform, the colours, the texts, the three status panel texts and the
// canvas of the drawing image. The window (widgets/kerrow) owns one instance,
// mirrors its widgets from it after every command, and tests fill it
// directly.
#include <QString>
#include <array>
#include <cstdint>

#include "board_data.h"
#include "color_settings.h"
#include "language_texts.h"
#include "canvas/canvas.h"
#include "mark_palette.h"
#include "search_inputs.h"

namespace kerrow {

struct FailureMapCounts;

// What the view logic needs of a window: a reference it can store in
// MapKindWindows and a way to show and raise it. TGraphicForm implements it;
// tests use a fake.
class KerrowWindow {
 public:
  virtual ~KerrowWindow() = default;
  // Show the window and bring it to the front.
  virtual void ShowKerrowWindow() = 0;
};

// LastViewCommand values.
enum ViewCommandCode : std::int32_t {
  kViewCommandNone = 0,
  kViewCommandRotate = 1,  // "R"
  kViewCommandMirror = 2,  // "M"
  kViewCommandFlip = 3,    // "F"
  kViewCommandTop = 4,     // "T"
  kViewCommandBottom = 5,  // "B"
};

constexpr int kMapKindSlots = 5;

// The element the marks pass found last, as a table row, for the window's
// locator. The window empties it before a command and reads it after the
// command's last drawing, taking the position from the row then (a Fit after
// a find moves the element; the row follows it).
enum class FocusKind { None, Pin, Nail, Part };
struct MarkFocus {
  FocusKind Kind = FocusKind::None;
  std::int32_t Row = 0;
};

struct KerrowState {
  BoardData Board;
  ViewState View;
  SearchInputs Search;
  WindowChecks Checks;  // menu check marks and the Top/Bottom down states
  ColorSettings Colors;
  MarkOptions Marks;    // which set of mark colours, and shapes on marks
  LanguageTexts Texts;  // Texts.CurrentLanguage is CurrentLanguage

  // Layout values.
  std::int32_t ImageWidth = 0;
  std::int32_t ImageHeight = 0;
  std::int32_t AreaWidth = 0;
  std::int32_t AreaHeight = 0;
  std::int32_t ViewMargin = 15;
  std::int32_t PanelColumns = 1;
  std::int32_t PanelRows = 1;
  // 'o' open, 's' short, 'c' component and other, 'n' nail; '\0' before the
  // first map is shown (an empty text in the older program).
  char MapKindLetter = '\0';
  bool AutoSideFlag = false;
  bool RotatedFlag = false;
  std::int32_t LastViewCommand = kViewCommandNone;
  bool RotateLeftReversed = false;
  bool RotateRightReversed = false;

  // Renderer.
  std::array<KerrowWindow*, kMapKindSlots> MapKindWindows{};
  bool AutoSideSuppressed = false;
  // Pixels; recomputed by every drawing (BoardToPixels of MinPinSpacing, at
  // least 2). Half of it is the glyph radius before damping.
  std::int32_t PadSize = 2;
  MarkFocus Focus;

  // Drawn over every picture while set (View > Failure Map); not owned.
  const FailureMapCounts* FailureMap = nullptr;

  // The main window, stored into MapKindWindows by ShowMapKind; null without
  // a window (tools, most tests).
  KerrowWindow* MainWindow = nullptr;

  // Texts of status panels 0 (side and map), 1 (view modifiers) and 2 (result
  // of the last click or search).
  std::array<QString, 3> StatusPanels;

  // The drawing image. Its Width()/Height() are the client size "read from
  // the control". Not owned. Without one, drawing updates the state and
  // paints nothing.
  canvas::Canvas* Canvas = nullptr;
};

// The Top and Bottom buttons show the side on view as down.
inline void SetSideButtons(KerrowState& state) {
  state.Checks.TopTBDown = state.View.Top_fg;
  state.Checks.BottomTBDown = !state.View.Top_fg;
}

// ClearSelection on the program-wide state.
inline void ClearSelection(KerrowState& state) {
  ClearSelection(state.Board, state.Search, state.Checks);
}

}  // namespace kerrow
