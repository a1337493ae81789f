#pragma once
// A window's repair list: the list itself, its panel (a dock beside the
// picture), the commands that load and step through it, and the locator
// that points at what an item or a find found. It knows the window only
// through RepairHost and the board only through RepairBoard, so a viewer
// with another board format gives it an adapter of its own.
#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "canvas/locator.h"
#include "repair_board.h"
#include "repair_list.h"
#include "repair_report.h"
#include "repair_resolver.h"

class QAction;
class QMainWindow;
class QMenu;
class QPainter;

namespace kerrow::ui {

class LocatorFade;
class RepairDock;

using repair::ProgressBoardFile;

// The open board, as the repair list in a window needs it: the viewer's
// board (repair_board.h) and what only a window does with it.
class RepairBoard : public repair::RepairBoard {
 public:
  // Where the locator points after the last drawing.
  virtual canvas::LocatorGeometry LocatorTarget() const = 0;
  // The panel now takes part of the picture's width: a board shown at the
  // fit is fitted again to what is left, once the window is laid out.
  virtual void RefitBesidePanel() = 0;
  // The open board's rows, read where the viewer keeps them.
  virtual repair::BoardRows Rows() const = 0;
  // The failure map over the picture from the next drawing on: a count per
  // row of the open board (copied), or none for the picture as it was.
  virtual void ShowFailureMap(const repair::RowCounts* counts) = 0;
};

// The window around the list.
class RepairHost {
 public:
  virtual ~RepairHost() = default;
  virtual int Language() const = 0;
  virtual void ShowMessage(const QString& text) = 0;
  // The open dialog: the chosen path, empty on Cancel.
  virtual QString AskOpenPath(const QString& title, const QString& filter) = 0;
  // The picture is painted again (the locator over it changed).
  virtual void RepaintPicture() = 0;
  // The status bar's result text (where finds say what they found).
  virtual void ShowStatus(const QString& text) = 0;
  // A question with OK (the default: Enter) and Cancel; true for OK.
  virtual bool Confirm(const QString& text) = 0;
};

class RepairSession : public QObject {
  Q_OBJECT

 public:
  // Makes the commands (as actions of window) and the locator; the panel
  // comes with CreatePanel once the window has its central widget. The
  // locator's on/off choice is kept under settingsKey, the viewer's own.
  RepairSession(QMainWindow* window, RepairHost& host, RepairBoard& board, std::string settingsKey);
  ~RepairSession() override;

  // Open and Paste go into the file menu before `before`.
  void AddFileItems(QMenu* file, QAction* before);
  // The panel, docked on the right and hidden; its items join the view menu.
  void CreatePanel(QMenu* view);
  void ApplyLanguage();

  // Loads a list for the open board from a file or from text; false (after
  // a message, everything as it was) when there is no board or the report
  // cannot be read.
  bool LoadList(const QString& path);
  bool LoadText(const QString& text);
  // Another board was opened: the list (its progress already saved) is
  // closed, and the status bar says so.
  void BoardOpened();
  // Whether the window may close at Esc: asked first while a list is loaded.
  bool MayCloseAtEsc();
  // What the status bar says while item i is shown: its text, and its
  // missing names, or "NAME: not on this board".
  QString ItemStatus(int i) const;
  // Marks item i, turns to its side and map and zooms onto it; then the
  // locator. Out of range: nothing.
  void ShowItem(int i);
  // The item on show, -1 for none.
  int Shown() const { return shown_; }
  const repair::RepairList& List() const { return list_; }
  const QString& ReportPath() const { return reportPath_; }
  // Where pasted lists keep their progress, one file per text: under the
  // user's data folder.
  QString PastedProgressFolder;
  // The picture was resized: the item on show is shown again.
  void AfterResize();
  // The panel's width beside the picture (its height below it) the next
  // time it is shown, as the user last left it; RepairDock::kWantedWidth
  // until then. Either way it takes at most a third of the window.
  int PanelSize() const { return panelSize_; }
  void SetPanelSize(int size);

  // The serial of the board in hand: done ticks belong to one board, so
  // another serial starts with none and coming back brings its ticks back.
  // Empty: the ticks are the board file's, as without a record.
  void SetSerial(const QString& serial);

  // Every change of an item's done mark goes through here: saved at once,
  // the panel updated, then AfterDone.
  void SetDone(int i, bool done);
  std::function<void(int item, bool done)> AfterDone;

  // The locator: started at what the last command found (if anything and
  // if the locator is on), stopped by the next command, painted over the
  // picture while it lasts.
  void LocateFound();
  void StopLocator();
  void PaintOverlay(QPainter& painter, int width, int height,
                    platform::WinColor locatorColour) const;

  // Commands (menu items and keys).
  void OpenRepairListItemClick();
  void PasteRepairListItemClick();
  void NextRepairItemClick();
  void PreviousRepairItemClick();
  void RepairItemDoneItemClick();
  void LocatorItemClick();

  QAction* OpenRepairListItem = nullptr;
  QAction* PasteRepairListItem = nullptr;
  QAction* RepairListItem = nullptr;  // shows or hides the panel
  QAction* NextRepairItem = nullptr;
  QAction* PreviousRepairItem = nullptr;
  QAction* RepairItemDoneItem = nullptr;
  QAction* LocatorItem = nullptr;
  RepairDock* RepairPanel = nullptr;
  LocatorFade* Locator = nullptr;

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void AfterLoad(bool tell);
  // The panel shown beside the picture: the window grows by its width where
  // the screen has room, and the panel takes at most a third of it.
  void ShowPanel();
  // At most a third of the window's width beside the picture, of its
  // height below it.
  void LimitPanel();
  void RefreshPanel();
  void Close();
  // F3 and Shift+F3: the next item not done in direction step (+1 or -1),
  // wrapping.
  void StepToUndone(int step);

  QMainWindow* window_;
  RepairHost& host_;
  RepairBoard& board_;
  const std::string settingsKey_;
  repair::RepairList list_;
  int shown_ = -1;
  QString reportPath_;  // empty for pasted text
  QString serial_;
  // The board a report's ticks are kept for: the board file, and the
  // serial when one is set.
  std::string ProgressBoard() const;
  int panelSize_;
};

}  // namespace kerrow::ui
