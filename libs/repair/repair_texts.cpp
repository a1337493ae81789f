#include "repair_texts.h"
#include <QStringList>

#include "platform/language.h"

namespace kerrow {

namespace {

struct Pair {
  RepairText Id;
  const char* English;
  const char* Chinese;
};

constexpr Pair kTexts[] = {
    {RepairText::OpenRepairList, u8"Open Repair List...", u8"開啟維修清單..."},
    {RepairText::PasteRepairList, u8"Paste Repair List", u8"貼上維修清單"},
    {RepairText::RepairListPanel, u8"Repair List", u8"維修清單"},
    {RepairText::NextRepairItem, u8"Next Repair Item", u8"下一個維修項目"},
    {RepairText::PreviousRepairItem, u8"Previous Repair Item", u8"上一個維修項目"},
    {RepairText::RepairItemDone, u8"Repair Item Done", u8"維修項目完成"},
    {RepairText::Locator, u8"Locator", u8"定位標記"},
    {RepairText::DoneTitle, u8"%1 of %2 done", u8"已完成 %1 / %2"},
    {RepairText::ColumnLine, u8"Line", u8"行"},
    {RepairText::ColumnText, u8"Text", u8"內容"},
    {RepairText::ColumnResolved, u8"Found on the board", u8"板上對應"},
    {RepairText::ColumnSide, u8"Side", u8"面"},
    {RepairText::ColumnDone, u8"Done", u8"完成"},
    {RepairText::NotOnBoard, u8"not on this board", u8"不在此板上"},
    {RepairText::SideTop, u8"Top", u8"上層"},
    {RepairText::SideBottom, u8"Bottom", u8"底層"},
    {RepairText::KindPin, u8"pin", u8"腳位"},
    {RepairText::KindPart, u8"part", u8"零件"},
    {RepairText::KindNet, u8"net", u8"網路"},
    {RepairText::KindNail, u8"nail", u8"針點"},
    {RepairText::OpenDialogFilter, u8"Text files (*.txt *.log *.csv);;All files (*)",
     u8"文字檔 (*.txt *.log *.csv);;所有檔案 (*)"},
    {RepairText::CannotLoad, u8"The repair list \"%1\" cannot be loaded: ",
     u8"無法載入維修清單 \"%1\"："},
    {RepairText::CannotOpen, u8"the file is missing, unreadable or a folder.",
     u8"檔案不存在、無法讀取或是資料夾。"},
    {RepairText::NotText, u8"it is not a text file.", u8"不是文字檔。"},
    {RepairText::OutOfMemory, u8"there is not enough memory.", u8"記憶體不足。"},
    {RepairText::Truncated, u8"Only the first %1 items of the repair list were loaded.",
     u8"只載入了維修清單的前 %1 個項目。"},
    {RepairText::CutLines, u8"Lines longer than %1 bytes were cut: %2",
     u8"超過 %1 位元組的行已被截斷：%2"},
    {RepairText::NoBoard, u8"Open a board first: a repair list is matched against the open board.",
     u8"請先開啟板檔：維修清單需對照已開啟的板。"},
    {RepairText::NoClipboardText, u8"The clipboard holds no text.", u8"剪貼簿中沒有文字。"},
    {RepairText::SaveFailed, u8"Which items are done cannot be saved: %1",
     u8"無法儲存完成狀態：%1"},
    {RepairText::NoItems, u8"The repair list has no items.", u8"維修清單中沒有項目。"},
    {RepairText::RecordsDropped,
     u8"The progress file %1 keeps the done items of %2 other reports or boards: those of "
     u8"the %3 oldest were removed from it.",
     u8"進度檔 %1 只保留另外 %2 份報告或板的完成狀態：最舊的 %3 份已從中移除。"},
    {RepairText::NotOnBoardItem, u8"%1: not on this board", u8"%1：不在此板上"},
    {RepairText::MissingNames, u8"missing: %1", u8"缺少：%1"},
    {RepairText::ListClosed, u8"The repair list was closed: another board was opened.",
     u8"已關閉維修清單：已開啟另一塊板。"},
    {RepairText::LastItem, u8"last item", u8"最後一項"},
    {RepairText::AllDone, u8"all done", u8"全部完成"},
    {RepairText::CloseKerrow, u8"Close Kerrow? The repair list's progress is kept.",
     u8"要關閉 Kerrow 嗎？維修清單的進度會保留。"},
    {RepairText::ReportTitle, u8"%1: %2", u8"%1：%2"},
    {RepairText::PastedList, u8"pasted list", u8"貼上的清單"},
    {RepairText::TicksNotCarried,
     u8"%1 done marks of an earlier version of this report could not be carried over.",
     u8"此報告先前版本的 %1 個完成標記無法沿用。"},
};

}  // namespace

QString RepairTextOf(int language, RepairText id) {
  const bool chinese = language == platform::kLanguageChinese;
  for (const Pair& p : kTexts)
    if (p.Id == id) return QString::fromUtf8(chinese ? p.Chinese : p.English);
  return QString();
}

}  // namespace kerrow

namespace kerrow {

QString ReportProblemText(int language, const repair::ReportReadResult& read,
                          const QString& source) {
  if (language != platform::kLanguageChinese) return QString::fromStdString(read.Message);
  RepairText reason = RepairText::CannotOpen;
  if (read.Problem == repair::ReportProblem::NotText) reason = RepairText::NotText;
  if (read.Problem == repair::ReportProblem::OutOfMemory) reason = RepairText::OutOfMemory;
  return RepairTextOf(language, RepairText::CannotLoad).arg(source) +
         RepairTextOf(language, reason);
}

QString ListLoadedNote(int language, const repair::RepairList& list) {
  const repair::RepairReport& report = list.Report();
  QString told;
  if (list.Size() == 0) told = RepairTextOf(language, RepairText::NoItems);
  if (report.Truncated) told = RepairTextOf(language, RepairText::Truncated).arg(list.Size());
  if (!report.CutLines.empty()) {
    QStringList lines;
    for (std::size_t k = 0; k < report.CutLines.size() && k < 10; ++k)
      lines << QString::number(report.CutLines[k]);
    if (report.CutLines.size() > 10) lines << QString::fromUtf8(u8"…");
    if (!told.isEmpty()) told += '\n';
    told += RepairTextOf(language, RepairText::CutLines)
                .arg(static_cast<qulonglong>(repair::kReportLineCap))
                .arg(lines.join(", "));
  }
  if (list.TicksNotCarried() > 0) {
    if (!told.isEmpty()) told += '\n';
    told += RepairTextOf(language, RepairText::TicksNotCarried).arg(list.TicksNotCarried());
  }
  return told;
}

}  // namespace kerrow
