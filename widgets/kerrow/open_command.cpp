// Open and Save to be Initial State, and the loading window
// around each section reader.
#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTimer>
#include <QFile>
#include <QFileInfo>

#include "board_file_check.h"
#include "board_renderer.h"
#include "cad_open.h"
#include "graphic_form.h"
#include "image_widget.h"
#include "initial_state_port.h"
#include "language_captions.h"
#include "krw_repair_board.h"
#include "logo_form.h"
#include "repair_recorder.h"
#include "platform/file_bytes.h"
#include "section_readers.h"

namespace kerrow::ui {

namespace {

// True while the window is maximised in name only: the window manager
// gives it its size a little after it is asked to. Frames and title bars
// take some of the screen, but never a quarter of it.
bool AwaitingMaximisedSize(const QWidget& window) {
  if (!window.isVisible() || !window.isMaximized() || !window.screen()) return false;
  const QRect area = window.screen()->availableGeometry();
  return window.width() < area.width() * 3 / 4 || window.height() < area.height() * 3 / 4;
}

// Lets the window manager's maximise arrive, for at most half a second.
void WaitForMaximisedSize(QWidget& window) {
  QElapsedTimer elapsed;
  elapsed.start();
  QTimer wake;  // so that the wait below never outlasts the limit
  wake.start(20);
  while (AwaitingMaximisedSize(window) && !elapsed.hasExpired(500))
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::WaitForMoreEvents);
}

// Boards Kerrow opens: its own, and CAD data it reads directly.
const char kKrwFilter[] =
    "Boards (*.krw *.cad *.gcd *.ipc *.356 *.d356 *.tgz *.tar.gz *.tar *.zip);;All files (*)";

// Why a chosen path cannot be opened, empty when it can.
QString UnreadableReason(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return QString("The board file \"%1\" does not exist.").arg(path);
  if (info.isDir()) return QString("\"%1\" is a folder, not a board file.").arg(path);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return QString("The board file \"%1\" cannot be read: %2.").arg(path, file.errorString());
  return QString();
}

// Why a readable file is no board, empty when it is one: a file in which the
// readers find none of the three section headers would open as an empty
// board and leave the previous board's section flags behind.
QString NotABoardReason(const QString& path) {
  // Only a regular file can be read twice: what a check takes from a pipe
  // would never reach the readers (a board that arrives slowly through one
  // is left to them, as it was before this check).
  if (!QFileInfo(path).isFile()) return QString();
  std::string error;
  const std::optional<BoardFileKind> kind = ClassifyBoardFileAt(path, error);
  if (!kind) return QString::fromStdString(error);
  switch (*kind) {
    case BoardFileKind::Krw:
      return QString();
    case BoardFileKind::Empty:
      return QString("The file \"%1\" is empty: it is not a Kerrow board file.").arg(path);
    case BoardFileKind::Plain:
      return QString(
                 "The file \"%1\" holds a board text that is not scrambled: it is not a Kerrow "
                 "board file (krwtool encode makes one of it).")
          .arg(path);
    case BoardFileKind::Other:
      break;
  }
  return QString("The file \"%1\" is not a Kerrow board file: it holds no board section.")
      .arg(path);
}

// Status panel 2's word that the file looks cut off, in the window's
// language.
QString CutOffText(int language, const CutOffRecord& cut) {
  if (language != kLanguageChinese)
    return QString::fromStdString(DescribeCutOff(CutOffRecords{{}, {}, cut}));
  const std::string_view kind = cut.Kind;
  const char* const what = kind == "pin line"      ? u8"腳位資料"
                           : kind == "part header" ? u8"零件標頭"
                           : kind == "nail line"   ? u8"針點資料"
                                                   : u8"外框點";
  return QString::fromUtf8(u8"板檔似乎被截斷：最後一行（第 %1 行）只有 %2 個欄位，%3需要 %4 個。")
      .arg(cut.Line)
      .arg(cut.Fields)
      .arg(QString::fromUtf8(what))
      .arg(cut.Needed);
}

}  // namespace

void TGraphicForm::OpenTBClick() {
  if (!seams_.OpenDialog) return;
  const QString path = seams_.OpenDialog(state_->Texts[kTextOpen], kKrwFilter);
  OpenBoardFile(path);
}

bool TGraphicForm::OpenBoardFile(const QString& path) {
  if (path.isEmpty()) return false;
  KerrowState& s = *state_;
  // An unpacked ODB++ job is a folder (cad_open.cpp).
  if (QFileInfo(path).isDir() && IsCadBoardFile(path)) return OpenCadBoard(path);
  // A path that cannot be read leaves the window as it was.
  const QString reason = UnreadableReason(path);
  if (!reason.isEmpty()) {
    ShowMessage(reason);
    return false;
  }
  // Used as chosen (no upper-casing): file systems here are case-sensitive.
  const std::string filePath = path.toStdString();  // UTF-8 up to where a file opens
  // GenCAD and IPC-D-356 files, known by their content (cad_open.cpp).
  if (IsCadBoardFile(path)) return OpenCadBoard(path);
  // A file that is no board leaves the window as a cancelled dialog does.
  const QString notABoard = NotABoardReason(path);
  if (!notABoard.isEmpty()) {
    ShowMessage(notABoard);
    return false;
  }
  BeginOpening(path);
  LoadingHooks hooks;
  hooks.Open = [this](LoadingSection section) {
    const int slot = section == LoadingSection::Outline ? kTextReadForData
                     : section == LoadingSection::Nails ? kTextReadNalData
                                                        : kTextReadPinData;
    OpenLoadingWindow(slot);
  };
  hooks.Close = [this] { CloseLoadingWindow(); };
  ReadOutlineSection(filePath, s.Board, hooks);
  ReadNailsSection(filePath, s.Board, hooks);
  ReadPinsSection(filePath, s.Board, s.View, hooks);
  FinishOpening(filePath, QString::fromStdString(DescribeDroppedRows(s.Board.Dropped)));
  return true;
}

void TGraphicForm::BeginOpening(const QString& path) {
  KerrowState& s = *state_;
  if (!s.View.BoardShown && !isMaximized() && isVisible())
    setWindowState(windowState() | Qt::WindowMaximized);
  // The board is placed in the window's size, so that size comes first.
  // A .krw board's loading windows let it arrive while they show; a CAD
  // board is read before this and shows none.
  WaitForMaximisedSize(*this);
  openDialogFileName_ = path;
  setWindowTitle(OpenCaptionText(s.Texts.CurrentLanguage) + path);
  ProposedProbeCount = 0;
  ClearSelection(s.Board, s.Search, s.Checks);
  MirrorState();
}

void TGraphicForm::FinishOpening(const std::string& filePath, const QString& boardMessage) {
  KerrowState& s = *state_;
  // The initial state. A bad value is told after the board shows.
  const std::string stateMessage = ReadInitialStateFor(filePath, s.View);

  // The side buttons and the map the board opens on.
  SetSideButtons(s);
  ShowMap(OpeningMapKind(s));
  SyncDragBase();
  MirrorState();
  repairBoard_->BoardRead();
  repair_->BoardOpened();
  if (recorder_) recorder_->BoardOpened();
  // Read as the file rules say, but not in silence.
  if (const CutOffRecord* cut = s.Board.CutOff.Found()) {
    s.StatusPanels[2] = CutOffText(s.Texts.CurrentLanguage, *cut);
    MirrorState();
  }

  // Told once, after the board is shown.
  QString told;
  if (!stateMessage.empty()) told = QString::fromStdString(stateMessage);
  if (!boardMessage.isEmpty()) {
    if (!told.isEmpty()) told += "\n\n";
    told += boardMessage;
  }
  if (!told.isEmpty()) {
    Image->repaint();
    ShowMessage(told);
  }
}

void TGraphicForm::SavetobeInitialStateItemClick() {
  const KerrowState& s = *state_;
  if (!s.View.BoardShown) return;
  const std::string filePath = openDialogFileName_.toStdString();
  if (!WriteInitialStateFor(filePath, s.View)) ShowMessage("Set Initial Fail !!");
}

void TGraphicForm::OpenLoadingWindow(int captionSlot) {
  CloseLoadingWindow();
  const KerrowState& s = *state_;
  logoForm_ = new TLogoForm(nullptr);
  logoForm_->OnFormKeyPress = [this](QChar key) { FormKeyPress(key); };
  logoForm_->Prepare(s.Texts[captionSlot], s.Texts[kTextPleaseWait], s.Texts[kTextNowLoading]);
  if (ShowLoadingWindows) logoForm_->ShowAndRepaint();
  ++LoadingWindowCount;
  if (OnLoadingWindowShown) OnLoadingWindowShown(logoForm_);
}

void TGraphicForm::CloseLoadingWindow() {
  if (!logoForm_) return;
  const bool wasShown = logoForm_->isVisible();
  logoForm_->close();
  delete logoForm_;
  logoForm_ = nullptr;
  // The focus comes back from the loading window: the one activation after
  // the first that runs FormActivate.
  if (wasShown && isVisible()) {
    if (!isActiveWindow()) activateWindow();
    FormActivate();
  }
}

}  // namespace kerrow::ui
