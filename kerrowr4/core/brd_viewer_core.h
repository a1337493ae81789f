#pragma once
// Everything KerrowR4 does except owning a window: the board, the view
// state, the memo lines, the status panel texts, the caption, and one
// operation per command. The window turns events into these calls and
// mirrors the state back into its widgets (memo, status bar, caption, check
// marks, enabled items, cursor, drag mode) after each call.
//
// Drawing goes straight to the attached canvas, whose size is the paint
// box's size; a command that redraws does so before it returns.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "brd_board.h"
#include "brd_search.h"
#include "brd_view.h"
#include "brd_view_state.h"
#include "canvas/canvas.h"

namespace kerrowr4 {

// The window's side of the commands that act on the desktop.
class ViewerHost {
 public:
  virtual ~ViewerHost() = default;
  // Move the mouse pointer to (x, y) in paint-box pixels. The core has
  // already set MousePoint there, as the resulting mouse move would.
  virtual void MovePointer(int x, int y) = 0;
};

enum class MouseButton { Left, Right, Middle };

// A command's trouble for the application's error display (a message box in
// the window): the platform's conversion error text, or a failed save.
struct CommandStatus {
  std::string Error;
  bool Ok() const { return Error.empty(); }
};

// Virtual-key codes of the key map (letters by their capital's code).
namespace vk {
constexpr int Enter = 13, Escape = 27, Space = 32, Home = 36;
constexpr int Left = 37, Up = 38, Right = 39, Down = 40, Delete = 46;
constexpr int A = 65, C = 67, D = 68, L = 76, N = 78, O = 79, R = 82, S = 83, U = 85, W = 87;
constexpr int Z = 90;
constexpr int NumpadPlus = 107, NumpadMinus = 109, Plus = 187, Minus = 189;
}  // namespace vk

// Caption texts: idle, and the prefix before a board's path (26 characters).
constexpr const char kIdleCaption[] = "QUARMAX KW7300";
constexpr const char kBoardCaptionPrefix[] = "QUARMAX KW7300            ";

class ViewerCore {
 public:
  ViewerCore();

  // Attach the paint box's canvas (nullptr detaches). It must outlive its
  // attachment. Without a canvas nothing is drawn and the paint box counts as
  // 0 x 0 pixels.
  void SetCanvas(canvas::Canvas* canvas);
  void SetHost(ViewerHost* host);
  // Whether opening a board may create its missing .con file and "Set
  // Default Size" may write it (on by default; krwtool turns it off).
  void SetConFileWriting(bool enabled);

  // State for the window to mirror.
  const BrdBoard& Board() const { return board_; }
  BrdBoard& Board() { return board_; }
  const BrdViewState& View() const { return view_; }
  BrdViewState& View() { return view_; }
  bool Loaded() const { return view_.Loaded; }
  const std::vector<std::string>& MemoLines() const { return memo_; }
  const std::string& StatusPanel(int index) const;  // 0..3
  // Panel 3, where results are shown, given a text from outside the core
  // (the repair list's item). An empty text leaves the panel blank.
  void ShowResult(const std::string& text);
  const std::string& Caption() const { return caption_; }
  const std::string& BoardPath() const { return boardPath_; }
  // Text of the Set Default Size dialog's edit; the window shows it when it
  // opens that dialog.
  const std::string& DefaultSizeText() const { return defaultSizeText_; }
  int PaintBoxWidth() const;
  int PaintBoxHeight() const;
  // Grows whenever the core drew on the canvas (the window then repaints).
  std::uint64_t CanvasRevision() const { return canvasRevision_; }

  // File menu. Open: the open dialog returned this path. OpenCancelled: the
  // user cancelled it. Both first reset what the open command resets.
  void Open(const std::string& path);
  void OpenCancelled();
  void Close();

  // Paint events: FontSizeForScale, then PaintBoard, when Loaded.
  void Repaint();
  void PaintBoard();
  // Drawn over the board after each painting, on the same canvas (the
  // failure map), so the window, an export and a print show it alike.
  std::function<void(canvas::Canvas& canvas)> PaintOver;

  // View commands. Each does nothing while no board is loaded.
  void ResetView();                     // Home
  void Fit();                           // Z, "Fit": the whole board, centred
  void ZoomIn();                        // only when Scale < 1.0
  void ZoomOut();                       // only when ZoomLevel > DefaultSize
  void QuarterTurn();                   // R
  void SwitchSide();                    // Space
  void KeyPan(PanDirection direction);  // arrows: clears the memo first
  void ToggleAllPartNames();            // U, "All Parts Name"
  void ToggleAllNailNumbers();          // L, "All Nail Number"
  void EnterPanMode();                  // A, "Pan": panel 3 "Select view center"
  void CancelPanMode();                 // Esc, right press in pan mode
  void ArmDragZoom();                   // W
  void ClearAllSelected();              // Delete, "Clear all Selected"
  // "Set Default Size" after its dialog was confirmed; text is the edit's
  // text and becomes "2" when the value lies outside 2..100.
  CommandStatus SetDefaultSize(std::string& text);
  // The dialog's refusal of a size its board would not open with again (a
  // .con value above 10 opens as 10): the message, or empty for a value
  // inside the range and for a text that is no integer (SetDefaultSize
  // reports that one).
  static std::string DefaultSizeRangeError(const std::string& text);

  // Searches. BeginSearch stores the kind (as the menu-bar items and keys
  // do) and tells whether its dialog is to be shown (a board is loaded).
  // RunSearch runs a confirmed dialog's three entries; the entries a search
  // converts to upper case come back converted.
  bool BeginSearch(int kind);
  CommandStatus RunSearch(int kind, SearchEntries& entries);
  // The entries the search of this kind last ran with (as converted), which
  // its dialog shows again; empty before the first.
  const SearchEntries& LastEntries(int kind) const;

  // The key map, by virtual-key code. Returns the search kind whose dialog
  // the window must now show (then RunSearch when confirmed), or 0.
  int KeyDown(int virtualKey);

  // Pointer on the paint box.
  void MouseMove(int x, int y);
  void MouseDown(MouseButton button, int x, int y);
  void Click();        // pan-mode pan, otherwise IdentifyAt
  void DoubleClick();  // zoom in
  void IdentifyAt();   // at ClickPoint; result in status panel 3
  // Rubber-band drag (after ArmDragZoom the paint box drags automatically).
  void StartDrag();
  void DragOver(int x, int y);
  void EndDrag(int x, int y);

 private:
  void AddMemo(std::string line);
  void ClearMemo();
  void ClearSelection();
  void FillBlack();
  void MovePointerToCentre();
  void ResetOpenState();
  void DrawDragFrame();
  void EnsurePinOwners();
  void EndPanMode();
  canvas::Canvas* canvas_ = nullptr;
  ViewerHost* host_ = nullptr;
  bool writeConFiles_ = true;
  BrdBoard board_;
  BrdViewState view_;
  std::vector<std::string> memo_;
  std::array<std::string, 4> status_;
  std::string caption_ = kIdleCaption;
  std::string boardPath_;
  std::string defaultSizeText_;
  std::uint64_t canvasRevision_ = 0;
  // The paint box size the offsets were last laid out for.
  int laidOutWidth_ = 0, laidOutHeight_ = 0;
  std::array<SearchEntries, kSearchDevice + 1> lastEntries_{};
};

// The range the Set Default Size dialog states and accepts.
constexpr int kDefaultSizeLowest = 2;
constexpr int kDefaultSizeHighest = 10;

}  // namespace kerrowr4
