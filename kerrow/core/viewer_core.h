#pragma once
// Everything Kerrow's main window does except being a window: the state
// (board, view, searches, texts, status panels), the open path, the view
// commands, the finds and Find Net's search, the caption, the mark-set
// policy and the language switch's state. The window turns events into
// these calls and mirrors the state into its widgets when told; krwtool
// runs the same calls on a canvas of its own.
//
// The core asks the user through Seams (no widgets: plain functions) and
// tells the window through Hooks. Either may be left empty: a seam that is
// not there answers Cancel, a hook that is not there does nothing.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "canvas/picture_export.h"
#include "kerrow_state.h"
#include "repair_board.h"

namespace kerrow {

// a + b in 32 bits, wrapping instead of overflowing (offsets may come from
// initial-state files with any value).
std::int32_t WrapAdd(std::int32_t a, std::int32_t b);
std::int32_t WrapSub(std::int32_t a, std::int32_t b);

// True for an ODB++ job folder, a regular file whose content is GenCAD,
// IPC-D-356 or an ODB++ archive, or a regular file named as CAD data (.cad,
// .gcd, .gencad, .ipc, .356, .d356) so that a file of neither format is
// refused in the CAD words. The content alone decides the reader.
bool IsCadBoardFile(const QString& path);

// Status panel 2 with the note that the board's nails include proposed
// probes, in the language shown.
QString WithProposedProbesNote(const QString& panel2, int language);

// The language switch's rewrites of status panels 0 and 1 into the new
// language's words: "Top View (Pin Map)", "Mirror,Rotate 90,Rate=1.5".
QString RewriteSidePanel(const QString& panel0, const LanguageTexts& texts);
QString RewriteModifierPanel(QString panel1, const LanguageTexts& texts);

struct CoreSeams {
  // The open dialog: title and Qt filter; the chosen path, empty on Cancel.
  std::function<QString(const QString& title, const QString& filter)> OpenDialog;
  // A message with OK.
  std::function<void(const QString& text)> Message;
  // An input box; nullopt on Cancel. completions: names offered while typing.
  std::function<std::optional<QString>(const QString& title, const QString& prompt,
                                       const QString& start, const QStringList& completions)>
      InputBox;
  // The steps of an ODB++ job that has several, the one offered first; the
  // chosen step, nullopt on Cancel. Unset, or an empty answer: the reader's
  // own choice (pcb, else the first).
  std::function<std::optional<QString>(const QStringList& steps, int offered)> ChooseStep;
};

struct CoreHooks {
  // The state changed: the window mirrors it into its widgets.
  std::function<void()> StateChanged;
  // Before each drawing (the window stops its locator), and after it.
  std::function<void()> BeforeDraw;
  std::function<void()> AfterDraw;
  // A reader begins (caption slot of its loading window) and ends.
  std::function<void(int captionSlot)> LoadingOpened;
  std::function<void()> LoadingClosed;
  // A checked board is about to replace the one on show (the window
  // maximises and waits for its size, and shows the path in its title).
  std::function<void(const QString& path)> OpeningBegins;
  // The new board is shown (the window's repair list and record follow it).
  std::function<void()> BoardOpened;
  // Before a message that follows the board's first drawing.
  std::function<void()> BeforeTell;
  // A find or an item of a repair list found what it looked for: the
  // window points at it.
  std::function<void()> Found;
};

class ViewerCore {
 public:
  ViewerCore();
  ~ViewerCore();
  ViewerCore(const ViewerCore&) = delete;
  ViewerCore& operator=(const ViewerCore&) = delete;

  KerrowState& State() { return *state_; }
  const KerrowState& State() const { return *state_; }
  CoreSeams& Seams() { return seams_; }
  CoreHooks& Hooks() { return hooks_; }
  // The window the map slots name (the window itself; without one, a window
  // that is never shown).
  void SetWindow(KerrowWindow* window);
  KerrowWindow* Window() const { return window_; }

  // Open ---------------------------------------------------------------------
  // The path the open board came from (letter case as chosen).
  const QString& OpenFileName() const { return openFileName_; }
  // Opens a board as if its path had been chosen in the open dialog. False
  // (after a message, everything as it was) when nothing was opened.
  bool OpenBoardFile(const QString& path);
  // File > Open: the open dialog, then OpenBoardFile.
  void Open();
  // File > Save to be Initial State.
  void SaveInitialState();
  // View > Propose a Probe on Every Net: holds for the CAD boards opened
  // from now on; a CAD board on show is read again with it.
  bool ProposeProbes = false;
  void ProposeProbesChanged();
  // How many nails of the open board were proposed (0: none, or a .krw board).
  int ProposedProbeCount = 0;

  // Drawing ------------------------------------------------------------------
  void Draw(const char* command);
  void ShowMap(const char* kindText);
  // Tell the window the state changed.
  void Changed();

  // View commands --------------------------------------------------------------
  void RotateLeft();
  void RotateRight();
  void Mirror();
  void Flip();
  void Top();
  void Bottom();
  void Fit();
  void ZoomIn();
  void ZoomOut();
  void MoveUp();
  void MoveDown();
  void MoveLeft();
  void MoveRight();
  void ShowPinMap();
  void ShowNailMap();
  void ShowPinNailMap();
  void TogglePartNames();
  void ToggleNailNumbers();
  void ClearSelect();
  void ClearInformation();
  // The window was activated: the map it shows is drawn again.
  void Activate();
  // The picture got a new size; true when a repair item was on show (the
  // window shows it again).
  bool Resize(int width, int height);
  void Close();
  // Where the next right drag starts from: the board's offsets after the
  // last command that moved it.
  std::int32_t DragBaseX = 0;
  std::int32_t DragBaseY = 0;
  void SyncDragBase();

  // Finds --------------------------------------------------------------------
  void FindNailByNailNumber();
  void FindNailByNetName();
  void FindPart();
  void FindPin();
  // Find Net's search in the mode of captionSlot (kTextFindNetByNetName or
  // kTextFindNetByNailNumber; any other marks nothing) for three typed
  // entries. The items the full net-mark list could not take.
  int FindNet(int captionSlot, const std::array<QString, 3>& entries);
  // The three entries of the last Find Net, as typed (trimmed).
  std::array<QString, 3> LastEntries;
  // Which typed entries of the last Find Net found nothing (an empty entry
  // never counts; a mode that is neither searched nothing and names none).
  std::array<bool, 3> LastNotFound{};
  // Those entries as the dialog names them: "  2 : N00007  3 : 41", empty
  // when every typed entry found its net.
  QString NotFoundEntries() const;

  // Language, marks -------------------------------------------------------------
  // The language items: the check marks, the texts and the status panels.
  void SetLanguage(int language);
  // The texts of a language and status panels 0 and 1 in its words.
  void ApplyLanguage(int language);
  // The mark set changes, with the colours still at the old set's defaults;
  // both are saved. The error to tell, empty when saved.
  std::string SetMarkSet(MarkSet to);
  std::string SetShapesOnMarks(bool on);

  // Texts --------------------------------------------------------------------
  // A status panel's text as the window shows it (panel 2 with the note on
  // proposed probes).
  QString StatusText(int panel) const;
  std::array<QString, 3> StatusTexts() const;
  // The caption of an exported or printed picture: board file, date and
  // time, the status texts shown, which colour stands for which Find Net
  // entry, and the nets of the repair item on show (null: none).
  canvas::PictureCaption Caption(const std::array<QString, 3>& statusTexts,
                                 const repair::RepairItem* shownRepairItem);

  // The repair list's view of the board on show.
  class RepairAdapter;
  RepairAdapter& RepairBoard() { return *repairBoard_; }

 private:
  void Tell(const QString& text);
  std::optional<QString> AskInput(int titleSlot, int promptSlot, const QString& start,
                                  const QStringList& completions);
  bool SectionLoaded(bool found, const char* message);
  void ShowFoundOnMap(bool nailMap);
  void ShowMapItem(char letter, int slot, std::int32_t mapLive);
  void StepOffset(std::int32_t& offset, std::int32_t& dragBase, bool forward);
  // A GenCAD or IPC-D-356 file's or an ODB++ archive's bytes, or an
  // unpacked ODB++ job folder (bytes unused): read into a neutral board,
  // checked against the tables, and only then put in place of the board on
  // show.
  bool OpenCadBoard(const QString& path, const std::string& bytes, bool folder);
  void BeginOpening(const QString& path);
  void FinishOpening(const std::string& filePath, const QString& boardMessage);

  std::unique_ptr<KerrowState> state_;
  CoreSeams seams_;
  CoreHooks hooks_;
  std::unique_ptr<KerrowWindow> hidden_;
  KerrowWindow* window_ = nullptr;
  QString openFileName_;
  QString odbStep_;  // the step of the ODB++ job on show that the operator chose
  std::unique_ptr<RepairAdapter> repairBoard_;
};

// The Kerrow board under a repair list: the index built from the core's
// tables, and an item shown through the view's repair marks.
class ViewerCore::RepairAdapter : public repair::RepairBoard {
 public:
  explicit RepairAdapter(ViewerCore& core) : core_(core) {}
  // The board's tables were read again: the index is built anew when needed.
  void BoardRead() { indexBuilt_ = false; }

  bool HasBoard() const override;
  std::string BoardFile() const override;
  const repair::BoardIndex& Index() override;
  std::string ElementLabel(const repair::RepairElement& e) const override;
  repair::BoardSide ItemSide(const repair::RepairItem& item) const override;
  bool ShowItem(const repair::RepairItem& item, const QString& status) override;
  void ForgetItem() override;

 private:
  ViewerCore& core_;
  repair::BoardIndex index_;
  bool indexBuilt_ = false;
};

}  // namespace kerrow
