#include "export_texts.h"

namespace canvas {
namespace {

struct ExportTextRow {
  ExportText Id;
  const char* English;
  const char* Chinese;
};

constexpr ExportTextRow kExportTexts[] = {
    {ExportText::ExportPicture, "Export Picture...", u8"匯出圖片..."},
    {ExportText::Print, "Print...", u8"列印..."},
    {ExportText::PaperColors, "Export in Paper Colors", u8"匯出使用紙張配色"},
    {ExportText::CaptionOnPng, "Caption on PNG Exports", u8"PNG 加上說明"},
    {ExportText::ExportTitle, "Export Picture", u8"匯出圖片"},
    {ExportText::PrintPreviewTitle, "Print Preview", u8"預覽列印"},
    {ExportText::ExportFailed, "Export failed: %1", u8"匯出失敗：%1"},
    {ExportText::PrintFailed, "Print failed: %1", u8"列印失敗：%1"},
    {ExportText::Save, "Save", u8"儲存"},
    {ExportText::NetKey, "Net %1: %2", u8"網路 %1：%2"},
};

}  // namespace

QString ExportTextOf(int language, ExportText text) {
  for (const ExportTextRow& row : kExportTexts)
    if (row.Id == text)
      return QString::fromUtf8(language == kExportChinese ? row.Chinese : row.English);
  return QString();
}

}  // namespace canvas
