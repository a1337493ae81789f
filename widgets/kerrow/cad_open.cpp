// Opening GenCAD and IPC-D-356 files and ODB++ jobs (an archive, or an
// unpacked folder from the command line or a drop), and View > Propose a
// Probe on Every Net. The file is read whole into a neutral board, checked
// against the tables, and only then does it replace the board on show: a
// file that cannot be read, or does not fit, leaves the window as it was.
#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include "cad_import.h"
#include "cad_open.h"
#include "cad_source.h"
#include "cad_text.h"
#include "graphic_form.h"
#include "platform/file_bytes.h"

namespace kerrow::ui {

namespace {

QString ProposeProbesText(int language) {
  return language == kLanguageChinese ? QString::fromUtf8("每個網路建議探針")
                                      : QString("Propose a Probe on Every Net");
}

}  // namespace

bool IsCadBoardFile(const QString& path) {
  if (odb::IsCadBoardFile(path.toStdString())) return true;
  // A file named as CAD data that is neither format is refused by the CAD
  // path, in the CAD words ("neither GenCAD ... nor IPC-D-356"), not told
  // that it is no Kerrow board file. The name never picks the reader.
  static const char* const kCadSuffixes[] = {"cad", "gcd", "gencad", "ipc", "356", "d356"};
  const QFileInfo info(path);
  if (!info.isFile()) return false;
  const QString suffix = info.suffix().toLower();
  for (const char* known : kCadSuffixes)
    if (suffix == QLatin1String(known)) return true;
  return false;
}

QString WithProposedProbesNote(const QString& panel2, int language) {
  const QString note = language == kLanguageChinese
                           ? QString::fromUtf8("建議探針：針位不在檔案中")
                           : QString("Proposed probes: nails not in the file");
  return panel2.trimmed().isEmpty() ? note : panel2 + "   " + note;
}

void TGraphicForm::CreateCadItems() {
  ProposeProbesItem = new QAction(this);
  ProposeProbesItem->setObjectName("ProposeProbesItem");
  ProposeProbesItem->setCheckable(true);
  connect(ProposeProbesItem, &QAction::triggered, this, [this] { ProposeProbesItemClick(); });
  ViewMenuItem->addAction(ProposeProbesItem);
  ApplyCadLanguage();
}

void TGraphicForm::ApplyCadLanguage() {
  if (ProposeProbesItem)
    ProposeProbesItem->setText(ProposeProbesText(state_->Texts.CurrentLanguage));
}

void TGraphicForm::ProposeProbesItemClick() {
  // The choice holds for the boards opened from now on; a CAD board on show
  // is read again with it.
  if (!state_->View.BoardShown || openDialogFileName_.isEmpty()) return;
  if (IsCadBoardFile(openDialogFileName_)) OpenBoardFile(openDialogFileName_);
}

bool TGraphicForm::OpenCadBoard(const QString& path) {
  KerrowState& s = *state_;
  cad::CadBoard board;
  std::string problem;
  const bool folder = QFileInfo(path).isDir();
  // A folder's initial-state file sits beside it (job/ -> job.set), never
  // inside it.
  QString shownPath = path;
  while (folder && shownPath.size() > 1 && shownPath.endsWith('/')) shownPath.chop(1);
  const std::string filePath = shownPath.toStdString();
  odb::OdbOptions options;
  std::string bytes;
  if (!folder) {
    std::string error;
    if (platform::ReadFileBytes(filePath, bytes, error) != platform::FileReadResult::Ok) {
      ShowMessage(QString::fromStdString(error));
      return false;
    }
  }
  // A job of several steps: the operator picks one, unless the board on
  // show is this job read again (Propose a Probe on Every Net).
  const std::vector<std::string> steps = folder ? odb::OdbStepsOfFolder(filePath)
                                         : odb::DetectCadBytes(bytes) == odb::CadKind::OdbArchive
                                             ? odb::OdbStepsOf(bytes)
                                             : std::vector<std::string>();
  if (steps.size() > 1 && seams_.ChooseStep) {
    const bool again = s.View.BoardShown && shownPath == openDialogFileName_ && !odbStep_.isEmpty();
    if (again) {
      options.Step = odbStep_.toStdString();
    } else {
      QStringList names;
      int offered = 0;
      for (const std::string& step : steps) {
        if (cad::detail::EqualsNoCase(step, "pcb")) offered = names.size();
        names << QString::fromStdString(step);
      }
      const std::optional<QString> chosen = seams_.ChooseStep(names, offered);
      if (!chosen) return false;  // cancelled: the board on show stays
      options.Step = chosen->toStdString();
    }
  }
  if (folder) {
    if (!odb::ReadOdbFolderBoard(filePath, options, board, problem)) {
      ShowMessage(QString("The folder \"%1\" cannot be opened as a board: %2.")
                      .arg(shownPath, QString::fromStdString(problem)));
      return false;
    }
  } else {
    if (!odb::ReadCadBytes(bytes, options, board, problem)) {
      ShowMessage(QString("The file \"%1\" cannot be opened as a board: %2.")
                      .arg(path, QString::fromStdString(problem)));
      return false;
    }
  }
  if (ProposeProbesItem && ProposeProbesItem->isChecked()) cad::ProposeProbes(board);
  const std::string capacity = cad::CapacityProblem(board);
  if (!capacity.empty()) {
    ShowMessage(QString("The file \"%1\" cannot be opened: %2")
                    .arg(shownPath, QString::fromStdString(capacity)));
    return false;
  }

  BeginOpening(shownPath);
  odbStep_ = QString::fromStdString(options.Step);
  cad::FillBoardData(board, s.Board, s.View);
  ProposedProbeCount = static_cast<int>(board.ProposedCount());
  QString told;
  for (const std::string& w : board.Warnings) {
    if (!told.isEmpty()) told += '\n';
    told += QString::fromStdString(w);
  }
  if (!told.isEmpty())
    told = QString("The file \"%1\" was read past these problems:\n%2").arg(shownPath, told);
  FinishOpening(filePath, told);
  return true;
}

}  // namespace kerrow::ui
