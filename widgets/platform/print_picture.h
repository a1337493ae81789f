#pragma once
// Printing a viewer's picture: one page, turned to the picture's shape, the
// picture and its caption scaled uniformly to the printable area; and the
// print preview both viewers open from File > Print.
#include <QString>
#include <functional>

#include "canvas/picture_export.h"

class QPrinter;
class QWidget;

namespace platform {

// Paints the page on the printer as it is set up (paper size, orientation).
// False (with the reason) when the printer could not be painted on.
bool PrintOnChosenPage(QPrinter& printer, const canvas::ExportPicture& picture,
                       QString* error = nullptr);
// Sets the page's orientation by the picture's shape and paints the page.
bool PrintPicture(QPrinter& printer, const canvas::ExportPicture& picture,
                  QString* error = nullptr);

// The modal print preview, turned to the picture's shape; its Print button
// prints to the printer and page it chose. Returns the dialog's result
// (QDialog::Accepted once printed); failure gets the reason a print failed,
// empty when none did.
int ShowPrintPreview(QWidget* parent, const QString& title, const canvas::ExportPicture& picture,
                     QString* failure = nullptr);

// File > Export Picture's writing, as both viewers do it: the picture and
// its caption to path, paper colours and the caption on a PNG as the menu
// has them. The reason it was not written, or empty.
QString ExportShownPicture(const QString& path, const canvas::ExportPicture& picture,
                           const canvas::PictureCaption& caption, bool paper, bool captionOnPng);
// File > Print, as both viewers do it: the preview of the picture with its
// caption. The reason a print failed, or empty.
QString PrintShownPicture(QWidget* parent, const QString& title,
                          const canvas::ExportPicture& picture,
                          const canvas::PictureCaption& caption);

// The filter of the export dialog: PNG, SVG and PDF pictures.
extern const char kExportFilter[];
// The save dialog of Export Picture (Qt's own, so its buttons follow the
// window's language): the chosen path with the suffix of the chosen type
// added when it has none of the three; empty on Cancel.
QString RunExportDialog(QWidget* parent, const QString& title, const QString& startPath,
                        const QString& saveText, const QString& cancelText);

}  // namespace platform
