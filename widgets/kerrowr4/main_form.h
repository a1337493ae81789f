#pragma once
// TForm1: KerrowR4's main window. A thin shell over kerrowr4::ViewerCore:
// every handler turns its event into one call on the core and then mirrors
// the core's state back into the widgets (memo, status bar, caption, check
// marks, enabled items, cursor, drag mode, the paint box picture).
#include <QMainWindow>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "brd_viewer_core.h"

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QToolButton;
class QWidget;

namespace canvas {
struct ExportPicture;
struct PictureCaption;
}  // namespace canvas

namespace kerrow::ui {
class RepairRecorder;
class RepairSession;
}  // namespace kerrow::ui

namespace kerrowr4::ui {

class BrdRepairBoard;
class TMemo;
class TPaintBox;
class TFormHelp;
class TFormSignal;
class TFormDevice;
class TFormSetDefaultSize;
class TAboutBox;

// The open dialog, replaceable in tests: given the folder to start in, it
// returns the chosen path, or an empty string when the user cancelled.
using OpenDialogFunction = std::function<QString(QWidget* parent, const QString& startFolder)>;

// The real one: a Qt file dialog with the filter "BoardFile(*.brd)".
QString ShowOpenDialog(QWidget* parent, const QString& startFolder);
// The dialog's filter, from the old "BoardFile[*.brd]|*.brd".
extern const char kOpenDialogFilter[];
// The caption the window is designed with; the core's captions replace it
// once a board is opened or closed.
extern const char kDesignCaption[];

class TForm1 : public QMainWindow, private kerrowr4::ViewerHost {
  Q_OBJECT
 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  kerrowr4::ViewerCore& Core() { return core_; }

  // The seam for the open dialog; the default is ShowOpenDialog.
  void SetOpenDialog(OpenDialogFunction dialog) { openDialog_ = std::move(dialog); }
  // Folder the open dialog starts in: the folder of the last board chosen,
  // else the user's home folder (the old program's "c:\Kerrow\brd" has no
  // meaning here).
  QString OpenStartFolder() const;

  // Opens a board as if chosen in the open dialog (command line, drop).
  void OpenPath(const QString& path);
  // Opens the board once the window has been laid out and shown (so the
  // view is centred in the final paint box): the command-line file.
  void OpenWhenShown(const QString& path);

  // The repair list: its commands (File and View menus), panel and
  // locator, on the open board.
  kerrow::ui::RepairSession* Repair = nullptr;
  // The repair record: the serial, operator and note in the repair panel,
  // Done with an action (Ctrl+1 to Ctrl+6), the history, and View > Failure
  // Map with Failures by Part.
  kerrow::ui::RepairRecorder* Recorder = nullptr;
  BrdRepairBoard& RepairBoard() { return *repairBoard_; }
  // Loads the list, and shows item (from 1; 0 for none), once the board
  // given on the command line is open.
  void OpenRepairListWhenOpen(const QString& path, int item);
  // The last search's colours no longer show (a repair item's replaced them).
  void ForgetLastSearch() { lastSearchKind_ = kerrowr4::kSearchNone; }

  // Widgets, named as in the old form.
  QWidget* Panel1 = nullptr;
  TMemo* Memo1 = nullptr;
  TPaintBox* PaintBox1 = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QLabel* Panels[4] = {};

  QMenu* File1 = nullptr;
  QAction* Open1 = nullptr;
  QAction* Close1 = nullptr;
  QAction* ExportPicture1 = nullptr;
  QAction* Print1 = nullptr;
  QAction* PaperColors1 = nullptr;  // exports in paper colours (print always is)
  QAction* CaptionOnPng1 = nullptr;
  QAction* exit1 = nullptr;
  QMenu* View1 = nullptr;
  QAction* Pan2 = nullptr;
  QAction* Redraw1 = nullptr;
  QAction* ShowAllPartsName1 = nullptr;
  QAction* ShowAllNailNumber1 = nullptr;
  QAction* SetDefaultSize1 = nullptr;
  QAction* Fit1 = nullptr;       // "Fit": key Z, and the tool button FitTB
  QToolButton* FitTB = nullptr;  // at the menu bar's right end
  QAction* ColourBlindSafe1 = nullptr;  // mark_set_commands.cpp
  QAction* ShapesOnMarks1 = nullptr;
  QAction* Open2 = nullptr;
  QAction* Short1 = nullptr;
  QAction* Comp1 = nullptr;
  QAction* Net1 = nullptr;
  QAction* Part1 = nullptr;
  QMenu* Help1 = nullptr;
  QAction* Content1 = nullptr;
  QAction* About1 = nullptr;

  // The other forms, created after this one in the old order.
  TFormHelp* FormHelp = nullptr;
  TFormSignal* FormSignal = nullptr;
  TAboutBox* AboutBox = nullptr;
  TFormSetDefaultSize* FormSetDefaultSize = nullptr;
  TFormDevice* FormDevice = nullptr;

  // Handlers, named after their control and event.
  void Open1Click();
  void Close1Click();
  void ExportPicture1Click();
  void Print1Click();
  void exit1Click();
  void Pan2Click();
  void Redraw1Click();
  void ShowAllPartsName1Click();
  void ShowAllNailNumber1Click();
  void SetDefaultSize1Click();
  void Fit1Click();
  void Open2Click();
  void Short1Click();
  void Comp1Click();
  void Net1Click();
  void Part1Click();
  void ColourBlindSafe1Click();
  void ShapesOnMarks1Click();
  void Content1Click();
  void About1Click();
  // The key map by virtual-key code, for the window and the memo alike.
  void Memo1KeyDown(int virtualKey);
  void PaintBox1MouseMove(int x, int y);
  void PaintBox1MouseDown(Qt::MouseButton button, int x, int y);
  void PaintBox1Click();
  void PaintBox1DblClick();
  void PaintBox1Paint();
  void PaintBox1StartDrag();
  void PaintBox1DragOver(int x, int y);
  void PaintBox1EndDrag(int x, int y);

  // Copies the core's state into the widgets.
  void Mirror();

  // The save dialog of Export Picture, replaceable in tests: the chosen
  // path, empty on Cancel.
  std::function<QString(QWidget* parent)> SaveDialog;
  // The picture the paint box shows, drawn again (no rubber band over it),
  // with the caption when asked for; nothing in the view changes.
  canvas::ExportPicture CurrentPicture(bool paper, bool caption);
  // Board file, date and time, status texts, and which colour stands for
  // which entry of the last search while its marks are shown.
  canvas::PictureCaption CurrentCaption() const;
  // The shown repair item's net colours, while they show.
  void AddRepairCaptionKeys(canvas::PictureCaption& caption) const;
  // Writes the current picture (format by suffix); the error, empty on
  // success.
  QString ExportPictureTo(const QString& path);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void MovePointer(int x, int y) override;
  void FormCreate();
  void BuildMenu();
  void BuildRepair();
  // After a board was opened or closed: the list matched against the last
  // one closes.
  void RepairBoardChanged();
  void OpenPendingRepairList();
  void BuildStatusBar();
  // Shows the search's dialog and runs a confirmed one; a conversion error
  // goes to the application's error display.
  void RunSearchDialog(int kind);
  void MenuSearch(int kind);
  void ShowCommandError(const std::string& error);
  // Runs a handler; anything it throws is shown as the application showed
  // exceptions, and the program goes on.
  void Guarded(const std::function<void()>& handler);

  kerrowr4::ViewerCore core_;
  OpenDialogFunction openDialog_;
  QString lastFolder_;
  QString pendingOpen_;
  std::vector<std::string> mirroredMemo_;
  // The status labels are created showing these.
  std::array<std::string, 4> mirroredPanels_{" ", " ", " ", " "};
  std::string mirroredCaption_;
  // The last search run and its entries (after conversion), for the caption.
  int lastSearchKind_ = 0;
  std::array<std::string, 3> lastSearchEntries_;
  std::uint64_t mirroredRevision_ = 0;
  std::unique_ptr<BrdRepairBoard> repairBoard_;
  QString pendingRepairList_;
  int pendingRepairItem_ = 0;
};

// Memo and status texts are bytes read by the board text rule
// (platform/board_text.h); typed entries reach the core as UTF-8.
QString TextFromBytes(const std::string& bytes);
std::string BytesFromEntry(const QString& text);

}  // namespace kerrowr4::ui
