#pragma once
// Texts of the picture exports and printing, shared by both viewers: the
// menu items, the dialogs' titles and what a failure says. A row each, in
// English and Traditional Chinese.
#include <QString>

namespace canvas {

// The viewers' numbering of their languages.
constexpr int kExportEnglish = 0;
constexpr int kExportChinese = 1;

enum class ExportText {
  ExportPicture,      // File menu item
  Print,              // File menu item
  PaperColors,        // File menu check item: exports in paper colours
  CaptionOnPng,       // File menu check item: a caption below PNG exports too
  ExportTitle,        // the save dialog's title
  PrintPreviewTitle,  // the preview window's title
  ExportFailed,       // message before the reason: "Export failed: ..."
  PrintFailed,        // message before the reason: "Print failed: ..."
  Save,               // the save dialog's accept button
  NetKey,             // caption key of a Find Net entry, %1 its number, %2 its text
};
// language: kExportEnglish or kExportChinese (any other: English).
QString ExportTextOf(int language, ExportText text);

}  // namespace canvas
