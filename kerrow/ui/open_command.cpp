// Open and Save to be Initial State, and the loading window
// around each section reader.
#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include "board_file_check.h"
#include "board_renderer.h"
#include "graphic_form.h"
#include "image_widget.h"
#include "initial_state_port.h"
#include "language_captions.h"
#include "krw_repair_board.h"
#include "logo_form.h"
#include "platform/file_bytes.h"
#include "section_readers.h"

namespace kerrow::ui {

namespace {

const char kKrwFilter[] = "Kerrow File(*.krw)";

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
QString NotABoardReason(const QString& path, const std::string& filePath) {
  // Only a regular file can be read twice: what a check takes from a pipe
  // would never reach the readers (a board that arrives slowly through one
  // is left to them, as it was before this check).
  if (!QFileInfo(path).isFile()) return QString();
  std::string bytes, error;
  if (platform::ReadFileBytes(filePath, bytes, error) != platform::FileReadResult::Ok)
    return QString::fromStdString(error);
  switch (ClassifyBoardFile(bytes)) {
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

}  // namespace

void TGraphicForm::OpenTBClick() {
  if (!seams_.OpenDialog) return;
  const QString path = seams_.OpenDialog(state_->Texts[kTextOpen], kKrwFilter);
  OpenBoardFile(path);
}

bool TGraphicForm::OpenBoardFile(const QString& path) {
  if (path.isEmpty()) return false;
  KerrowState& s = *state_;
  // A path that cannot be read leaves the window as it was.
  const QString reason = UnreadableReason(path);
  if (!reason.isEmpty()) {
    ShowMessage(reason);
    return false;
  }
  // Used as chosen (no upper-casing): file systems here are case-sensitive.
  const std::string filePath = path.toStdString();  // UTF-8 up to where a file opens
  // A file that is no board leaves the window as a cancelled dialog does.
  const QString notABoard = NotABoardReason(path, filePath);
  if (!notABoard.isEmpty()) {
    ShowMessage(notABoard);
    return false;
  }
  if (!s.View.BoardShown && !isMaximized() && isVisible())
    setWindowState(windowState() | Qt::WindowMaximized);
  openDialogFileName_ = path;
  setWindowTitle(OpenCaptionText(s.Texts.CurrentLanguage) + path);

  ClearSelection(s.Board, s.Search, s.Checks);
  MirrorState();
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

  // The initial state. A bad value is told after the board shows.
  const std::string stateMessage = ReadInitialStateFor(filePath, s.View);

  // The side buttons and the map the board opens on.
  SetSideButtons(s);
  ShowMap(OpeningMapKind(s));
  SyncDragBase();
  MirrorState();
  repairBoard_->BoardRead();
  repair_->BoardOpened();

  // Told once, after the board is shown.
  QString told;
  if (!stateMessage.empty()) told = QString::fromStdString(stateMessage);
  const std::string dropped = DescribeDroppedRows(s.Board.Dropped);
  if (!dropped.empty()) {
    if (!told.isEmpty()) told += "\n\n";
    told += QString::fromStdString(dropped);
  }
  if (!told.isEmpty()) {
    Image->repaint();
    ShowMessage(told);
  }
  return true;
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
