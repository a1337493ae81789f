#pragma once
// TGraphicForm, the one main window of Kerrow. Every command is a
// handler of this window, named after its control. Handlers are thin:
// they call the viewer core (kerrow/core), which owns the program-wide
// KerrowState, and the core's hooks have the window mirror the state's
// check marks, down states and status texts back into the widgets.
//
// The handlers are spread over files by topic: graphic_form.cpp (window),
// open_command.cpp, view_commands.cpp, pointer.cpp, find_commands.cpp,
// find_net_form.cpp, keyboard.cpp, color_panel.cpp and language.cpp.
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kerrow_state.h"
#include "viewer_core.h"

class QAction;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;

namespace canvas {
class Canvas;
struct ExportPicture;
struct PictureCaption;
}  // namespace canvas

namespace kerrow::ui {

class ImageWidget;
class KrwRepairBoard;
class RepairRecorder;
class RepairSession;
class StatusPanels;
class TColorPanel;
class TFindNetForm;

using kerrow::WrapAdd;
using kerrow::WrapSub;

// Replaceable dialogs. The defaults are the real modal dialogs; tests put
// answers in instead.
struct DialogSeams {
  // The open dialog: title and Qt filter; the chosen path, empty on Cancel.
  std::function<QString(const QString& title, const QString& filter)> OpenDialog;
  // A modal message box with OK.
  std::function<void(const QString& text)> Message;
  // A modal input box; nullopt on Cancel. completions: names offered while
  // typing (may be empty).
  std::function<std::optional<QString>(const QString& title, const QString& prompt,
                                       const QString& start, const QStringList& completions)>
      InputBox;
  // The colour dialog starting at a colour (Windows RGB); nullopt on Cancel.
  std::function<std::optional<platform::WinColor>(platform::WinColor start)> ColorDialog;
  // The save dialog of Export Picture: title and Qt filter; the chosen path,
  // empty on Cancel.
  std::function<QString(const QString& title, const QString& filter)> SaveDialog;
  // A question with OK (default) and Cancel; true for OK.
  std::function<bool(const QString& text)> Confirm;
  // The steps of an ODB++ job that has several, the one offered first; the
  // chosen step, nullopt on Cancel. Unset: the reader's own choice.
  std::function<std::optional<QString>(const QStringList& steps, int offered)> ChooseStep;
};

class TGraphicForm : public QMainWindow, public KerrowWindow {
  Q_OBJECT

  // First, so that the members that forward to it can be bound.
  std::unique_ptr<ViewerCore> core_;

 public:
  // colors: loaded before the window exists (at program start);
  // loadMessages: what the colour load reported, shown once after the
  // window is up.
  explicit TGraphicForm(const ColorSettings& colors = ColorSettings(),
                        std::vector<std::string> loadMessages = {}, QWidget* parent = nullptr);
  ~TGraphicForm() override;

  KerrowState& State() { return core_->State(); }
  const KerrowState& State() const { return core_->State(); }
  ViewerCore& Core() { return *core_; }
  DialogSeams& Seams() { return seams_; }
  // The Find Net dialog, made once right after this window (program start).
  TFindNetForm* FindNetForm() const { return findNetForm_; }

  // The path last chosen in the open dialog (letter case as chosen).
  const QString& OpenDialogFileName() const { return core_->OpenFileName(); }
  // Opens a board as if its path had been chosen in the open dialog (command
  // line, dropped files, the renderer). False when nothing was opened.
  bool OpenBoardFile(const QString& path);

  // KerrowWindow.
  void ShowKerrowWindow() override;

  // Mirrors the state into the widgets: menu checks, side buttons, status
  // panels; schedules a repaint of the image from its bitmap.
  void MirrorState();
  // Called after every DrawBoard the window makes (tests observe the tool
  // buttons pressed during a keyed command through it).
  std::function<void()> AfterDrawHook;

  // Controls, named after their role and kind.
  QWidget* PaintPanel = nullptr;
  QWidget* Panel1 = nullptr;
  QToolBar* ToolBar = nullptr;
  ImageWidget* Image = nullptr;
  StatusPanels* StatusBar = nullptr;
  TColorPanel* SetColorPanel = nullptr;
  QTimer* MouseTimer = nullptr;

  QMenu* FileMenuItem = nullptr;
  QMenu* ViewMenuItem = nullptr;
  QMenu* FindMenuItem = nullptr;
  QMenu* MotionMenuItem = nullptr;
  QMenu* SetupMenuItem = nullptr;
  QMenu* LanguageMenuItem = nullptr;

  QAction* OpenItem = nullptr;
  QAction* SavetobeInitialStateItem = nullptr;
  QAction* ExportPictureItem = nullptr;
  QAction* PrintItem = nullptr;
  QAction* PaperColorsItem = nullptr;  // exports in paper colours (print always is)
  QAction* CaptionOnPngItem = nullptr;
  QAction* ExitItem = nullptr;
  QAction* ShowPinMapItem = nullptr;
  QAction* ShowNailMapItem = nullptr;
  QAction* ShowPinNailMapItem = nullptr;
  QAction* ShowHidePartNameItem = nullptr;
  QAction* ShowHideNailNumberItem = nullptr;
  QAction* ClearSelectItem = nullptr;
  QAction* FindNailByNetNameItem = nullptr;
  QAction* FindNailByNailNumberItem = nullptr;
  QAction* FindComponentPartItem = nullptr;
  QAction* FindComponentPinItem = nullptr;
  QAction* FindNetByNetNameItem = nullptr;
  QAction* FindNetByNailNumberItem = nullptr;
  QAction* MirrorItem = nullptr;
  QAction* RotateRightItem = nullptr;
  QAction* RotateLeftItem = nullptr;
  QAction* FlipItem = nullptr;
  QAction* TopItem = nullptr;
  QAction* BottomItem = nullptr;
  QAction* FitItem = nullptr;
  QAction* ZoomInItem = nullptr;
  QAction* ZoomOutItem = nullptr;
  QAction* MoveUpItem = nullptr;
  QAction* MoveDownItem = nullptr;
  QAction* MoveLeftItem = nullptr;
  QAction* MoveRightItem = nullptr;
  QAction* ClearInformationItem = nullptr;
  QAction* SetColorItem = nullptr;
  QAction* EnglishItem = nullptr;
  QAction* ChineseItem = nullptr;

  // Boards from CAD data (cad_open.cpp): View > Propose a Probe on Every
  // Net, and how many nails of the open board it proposed (0: none, or a
  // .krw board).
  QAction* ProposeProbesItem = nullptr;
  int& ProposedProbeCount;
  // Setup: the colour-blind safe set of mark colours and shapes on marks
  // (mark_set_commands.cpp).
  QAction* ColourBlindSafeItem = nullptr;
  QAction* ShapesOnMarksItem = nullptr;

  QToolButton* OpenTB = nullptr;
  QToolButton* ExitTB = nullptr;
  QToolButton* RotateTB = nullptr;
  QToolButton* RotateRightTB = nullptr;
  QToolButton* MirrorTB = nullptr;
  QToolButton* FlipTB = nullptr;
  QToolButton* TopTB = nullptr;
  QToolButton* BottomTB = nullptr;
  QToolButton* FitTB = nullptr;
  QToolButton* IncreaseTB = nullptr;
  QToolButton* DecreaseTB = nullptr;
  QToolButton* MoveUpTB = nullptr;
  QToolButton* MoveDownTB = nullptr;
  QToolButton* MoveLeftTB = nullptr;
  QToolButton* MoveRightTB = nullptr;

  // Pointer state and drag bases.
  std::int32_t PressX = 0;
  std::int32_t PressY = 0;
  bool DragActive = false;
  bool RightPressPending = false;
  std::int32_t& DragBaseX;
  std::int32_t& DragBaseY;

  // Times FormActivate ran (tests of the activation rule).
  int FormActivateCount = 0;
  // The loading window: shown around each reader unless turned off;
  // counted; a hook sees each one while it is up.
  bool ShowLoadingWindows = true;
  int LoadingWindowCount = 0;
  std::function<void(class TLogoForm*)> OnLoadingWindowShown;

 public slots:
  // Open command.
  void OpenTBClick();
  void SavetobeInitialStateItemClick();
  // Export and print.
  void ExportPictureItemClick();
  void PrintItemClick();
  // Main window.
  void ExitTBClick();
  // View commands.
  void RotateTBClick();
  void RotateRightTBClick();
  void MirrorTBClick();
  void FlipTBClick();
  void TopTBClick();
  void BottomTBClick();
  void FitTBClick();
  void IncreaseTBClick();
  void DecreaseTBClick();
  void MoveUpTBClick();
  void MoveDownTBClick();
  void MoveLeftTBClick();
  void MoveRightTBClick();
  void ShowPinMapItemClick();
  void ShowNailMapItemClick();
  void ShowPinNailMapItemClick();
  void ShowHidePartNameItemClick();
  void ShowHideNailNumberItemClick();
  void ClearSelectItemClick();
  void ClearInformationItemClick();
  void FormActivate();
  void FormResize();
  void FormClose();
  // Find commands.
  void FindNailByNailNumberItemClick();
  void FindNailByNetNameItemClick();
  void FindComponentPartItemClick();
  void FindComponentPinItemClick();
  // Find Net dialog (opening it).
  void FindNetByNetNameItemClick();
  void FindNetByNailNumberItemClick();
  // The dialog without its modal loop: opened in the mode of captionSlot
  // (21 or 22), the three entries typed, Find pressed (tests).
  void RunFindNet(int captionSlot, const QString& e1, const QString& e2, const QString& e3);
  // Pointer handling.
  void ImageMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void ImageMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void ImageMouseMove(Qt::KeyboardModifiers shift, int x, int y);
  void ImageClick();
  void ImageDblClick();
  void MouseTimerTimer();
  // Keyboard handling.
  void FormKeyPress(QChar key);
  void FormKeyDown(int key, Qt::KeyboardModifiers shift);
  void FormMouseWheelUp();
  void FormMouseWheelDown();
  // Colour panel.
  void SetColorItemClick();
  // Language switching.
  void EnglishItemClick();
  void ChineseItemClick();
  void ApplyLanguage(int language);
  void ProposeProbesItemClick();
  void ColourBlindSafeItemClick();
  void ShapesOnMarksItemClick();

 public:
  // DrawBoard(command, PanelColumns, PanelRows), then the widgets mirrored.
  void Draw(const char* command);
  // Runs a command with a tool button shown pressed for its duration.
  void WithButtonPressed(QToolButton* button, const std::function<void()>& command);
  // The status panel texts as the widgets show them.
  QString StatusText(int panel) const;

  // The repair list with its panel, commands and locator.
  RepairSession& Repair() { return *repair_; }
  const RepairSession& Repair() const { return *repair_; }
  // The repair record: serial, history, Done as, Failure Map.
  RepairRecorder& Recorder() { return *recorder_; }
  // Starts the locator at what the last command's marks found (if anything
  // and if the locator is on).
  void LocateFound();
  // The picture the window shows, drawn again from its calls (nothing drawn
  // over it), with a caption when asked for; the state is left as it was.
  canvas::ExportPicture CurrentPicture(bool paper, bool caption);
  // The caption: board file, date and time, status texts, and which colour
  // stands for which Find Net entry, then ExtraCaptionKeys.
  canvas::PictureCaption CurrentCaption() const;
  // Writes the current picture to path (format by suffix); the message the
  // user is shown on failure, empty on success.
  QString ExportPictureTo(const QString& path);
  // More keys for the caption (the repair items, once the window has them).
  std::function<void(canvas::PictureCaption&)> ExtraCaptionKeys;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateMenus();
  // The next right drag starts from where the board is now.
  void SyncDragBase() { core_->SyncDragBase(); }
  // The core's seams answered through this window's dialogs, its hooks
  // mirrored into the widgets.
  void ConnectCore();
  // WithButtonPressed, then the image repainted at once.
  void PressedThenRepaint(QToolButton* button, void (TGraphicForm::*command)());
  void CreateToolBar();
  void CreateImage();
  void InstallDefaultSeams();
  void ShowMessage(const QString& text);
  // The loading window's life around one reader.
  void OpenLoadingWindow(int captionSlot);
  // The Find Net dialog set up in a mode; false (nothing done) without a
  // shown board.
  bool PrepareFindNet(int captionSlot);
  void CloseLoadingWindow();
  // The window's part of opening a board: maximised, its size awaited, the
  // path in the title.
  void BeginOpening(const QString& path);
  void CreateCadItems();
  void ApplyCadLanguage();
  void CreateMarkSetItems();
  // The language's texts on the menus, hints and title (the core has them).
  void ApplyLanguageToWindow(int language);
  void ApplyMarkSetLanguage();
  // A dropped file that opens as a board: a .krw name, or a scrambled board
  // under any name (as a drop always opened it).
  static bool IsBoardFile(const QString& path);

  KerrowState* state_;  // the core's
  DialogSeams seams_;
  TFindNetForm* findNetForm_ = nullptr;
  bool everActivated_ = false;
  std::vector<std::string> pendingMessages_;
  class TLogoForm* logoForm_ = nullptr;
  int wheelPending_ = 0;  // eighths of a degree short of a whole notch
  std::unique_ptr<KrwRepairBoard> repairBoard_;
  std::unique_ptr<RepairSession> repair_;
  std::unique_ptr<RepairRecorder> recorder_;

  friend class TColorPanel;
  friend class KrwRepairBoard;
};

}  // namespace kerrow::ui
