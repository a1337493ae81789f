// Opening GenCAD and IPC-D-356 files, and View > Propose a Probe on Every
// Net. The file is read whole into a neutral board, checked against the
// tables, and only then does it replace the board on show: a file that
// cannot be read, or does not fit, leaves the window as it was.
#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include "cad_import.h"
#include "cad_open.h"
#include "graphic_form.h"
#include "platform/file_bytes.h"

namespace kerrow::ui {

namespace {

// Far larger than any CAD file of a board the tables hold; a bigger file is
// not read twice to be told apart.
constexpr qint64 kLargestCadFile = 256 << 20;

QString ProposeProbesText(int language) {
  return language == kLanguageChinese ? QString::fromUtf8("每個網路建議探針")
                                      : QString("Propose a Probe on Every Net");
}

}  // namespace

bool IsCadBoardFile(const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile() || info.size() > kLargestCadFile) return false;
  std::string bytes, error;
  if (platform::ReadFileBytes(path.toStdString(), bytes, error) != platform::FileReadResult::Ok)
    return false;
  if (cad::DetectCadFormat(bytes) != cad::CadFormat::None) return true;
  // A file named as CAD data that is neither format is refused by the CAD
  // path, in the CAD words ("neither GenCAD ... nor IPC-D-356"), not told
  // that it is no Kerrow board file. The name never picks the reader.
  static const char* const kCadSuffixes[] = {"cad", "gcd", "gencad", "ipc", "356", "d356"};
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
  const std::string filePath = path.toStdString();
  std::string bytes, error;
  if (platform::ReadFileBytes(filePath, bytes, error) != platform::FileReadResult::Ok) {
    ShowMessage(QString::fromStdString(error));
    return false;
  }
  cad::CadBoard board;
  cad::CadError problem;
  if (!cad::ReadCadBoard(bytes, board, problem)) {
    const std::string where =
        problem.Line > 0 ? "line " + std::to_string(problem.Line) + ": " : std::string();
    ShowMessage(QString("The file \"%1\" cannot be opened as a board: %2.")
                    .arg(path, QString::fromStdString(where + problem.What)));
    return false;
  }
  if (ProposeProbesItem && ProposeProbesItem->isChecked()) cad::ProposeProbes(board);
  const std::string capacity = cad::CapacityProblem(board);
  if (!capacity.empty()) {
    ShowMessage(QString("The file \"%1\" cannot be opened: %2")
                    .arg(path, QString::fromStdString(capacity)));
    return false;
  }

  BeginOpening(path);
  cad::FillBoardData(board, s.Board, s.View);
  ProposedProbeCount = static_cast<int>(board.ProposedCount());
  QString told;
  for (const std::string& w : board.Warnings) {
    if (!told.isEmpty()) told += '\n';
    told += QString::fromStdString(w);
  }
  if (!told.isEmpty())
    told = QString("The file \"%1\" was read past these problems:\n%2").arg(path, told);
  FinishOpening(filePath, told);
  return true;
}

}  // namespace kerrow::ui
