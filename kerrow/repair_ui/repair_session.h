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

#include "locator_overlay.h"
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

// The open board, as the repair list needs it.
class RepairBoard {
 public:
  virtual ~RepairBoard() = default;
  // A board is open and shown: a list can be matched against it.
  virtual bool HasBoard() const = 0;
  // The board file a report's progress is kept for (absolute, links resolved).
  virtual std::string BoardFile() const = 0;
  // The open board's lookups, built when first needed after the board was read.
  virtual const repair::BoardIndex& Index() = 0;
  // An element's name as board bytes ("U1.10", "GND", "47").
  virtual std::string ElementLabel(const repair::RepairElement& e) const = 0;
  virtual repair::BoardSide ItemSide(const repair::RepairItem& item) const = 0;
  // Marks the item, turns to its side and map, zooms onto it and draws;
  // false (marks cleared, drawn) for an item that is not on this board.
  virtual bool ShowItem(const repair::RepairItem& item) = 0;
  // Forgets the marks of an item on show and draws again, if one is.
  virtual void ForgetItem() = 0;
  // Where the locator points after the last drawing.
  virtual LocatorGeometry LocatorTarget() const = 0;
};

// The window around the list.
class RepairHost {
 public:
  virtual ~RepairHost() = default;
  virtual int Language() const = 0;
  virtual void ShowMessage(const QString& text) = 0;
  // The open dialog: the chosen path, empty on Cancel.
  virtual QString AskOpenPath(const QString& title, const QString& filter) = 0;
  // A window that is never shown (the headless renderer) never shows the panel.
  virtual bool Headless() const = 0;
  // The picture is painted again (the locator over it changed).
  virtual void RepaintPicture() = 0;
};

class RepairSession : public QObject {
  Q_OBJECT

 public:
  // Makes the commands (as actions of window) and the locator; the panel
  // comes with CreatePanel once the window has its central widget.
  RepairSession(QMainWindow* window, RepairHost& host, RepairBoard& board);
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
  // The board's tables were read again.
  void BoardOpened();
  // Marks item i, turns to its side and map and zooms onto it; then the
  // locator. Out of range: nothing.
  void ShowItem(int i);
  // The item on show, -1 for none.
  int Shown() const { return shown_; }
  const repair::RepairList& List() const { return list_; }
  const QString& ReportPath() const { return reportPath_; }
  // The picture was resized: the item on show is shown again.
  void AfterResize();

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
  void AfterLoad(bool tell);
  void RefreshPanel();

  QMainWindow* window_;
  RepairHost& host_;
  RepairBoard& board_;
  repair::RepairList list_;
  int shown_ = -1;
  QString reportPath_;  // empty for pasted text
};

}  // namespace kerrow::ui
