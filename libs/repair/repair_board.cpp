#include "repair_board.h"

#include <QFileInfo>
#include <QStringList>

namespace kerrow::repair {

std::string ProgressBoardFile(const QString& path) {
  const QFileInfo info(path);
  QString board = info.canonicalFilePath();
  if (board.isEmpty()) board = info.absoluteFilePath();
  return board.toStdString();
}

QString ItemStatusText(const RepairList& list, int i, const QString& notOnBoard,
                       const QString& missingNames) {
  const RepairItem& item = list.Item(i);
  const RepairReport& report = list.Report();
  QStringList missing;
  for (const TokenSpan& span : item.Missing) missing << ReportText(report, item.Span(span));
  if (item.NotOnBoard()) {
    const QString what = missing.isEmpty() ? ReportText(report, item.Text) : missing.join(", ");
    return QString(notOnBoard).arg(what);
  }
  QString text = ReportText(report, item.Text);
  if (!missing.isEmpty()) text += "   " + QString(missingNames).arg(missing.join(", "));
  return text;
}

}  // namespace kerrow::repair
