#include "print_picture.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "canvas/export_service.h"

namespace platform {

bool PrintOnChosenPage(QPrinter& printer, const canvas::ExportPicture& picture, QString* error) {
  // The printable part of the page the printer was set up with (its paper
  // size, orientation and margins), in the printer's device pixels.
  const QRectF area(0, 0, printer.width(), printer.height());
  if (!canvas::PaintPictureOnPage(printer, area, picture) ||
      printer.printerState() == QPrinter::Error) {
    if (error)
      *error = printer.outputFileName().isEmpty()
                   ? QStringLiteral("the printer could not be opened")
                   : QStringLiteral("'%1' could not be written").arg(printer.outputFileName());
    return false;
  }
  return true;
}

bool PrintPicture(QPrinter& printer, const canvas::ExportPicture& picture, QString* error) {
  printer.setPageOrientation(canvas::PageIsLandscape(picture) ? QPageLayout::Landscape
                                                              : QPageLayout::Portrait);
  return PrintOnChosenPage(printer, picture, error);
}

int ShowPrintPreview(QWidget* parent, const QString& title, const canvas::ExportPicture& picture,
                     QString* failure) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(canvas::PageIsLandscape(picture) ? QPageLayout::Landscape
                                                              : QPageLayout::Portrait);
  QPrintPreviewDialog dialog(&printer, parent);
  dialog.setWindowTitle(title);
  // The page as the dialog's page setup left it (the preview's own turn
  // or paper size is kept); the last print's failure is told after it.
  QString failed;
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [&picture, &failed](QPrinter* p) {
                     QString error;
                     failed = PrintOnChosenPage(*p, picture, &error) ? QString() : error;
                   });
  const int result = dialog.exec();
  if (failure) *failure = failed;
  return result;
}

QString ExportShownPicture(const QString& path, const canvas::ExportPicture& picture,
                           const canvas::PictureCaption& caption, bool paper, bool captionOnPng) {
  canvas::ExportOptions options;
  options.Paper = paper;
  options.CaptionOnPng = captionOnPng;
  const SaveResult saved = canvas::ExportPictureFile(path.toStdString(), picture, caption, options);
  return saved.Ok ? QString() : QString::fromStdString(saved.Error);
}

QString PrintShownPicture(QWidget* parent, const QString& title,
                          const canvas::ExportPicture& picture,
                          const canvas::PictureCaption& caption) {
  QString failed;
  ShowPrintPreview(parent, title, canvas::PictureForPrint(picture, caption), &failed);
  return failed;
}

const char kExportFilter[] = "PNG picture (*.png);;SVG picture (*.svg);;PDF document (*.pdf)";

QString RunExportDialog(QWidget* parent, const QString& title, const QString& startPath,
                        const QString& saveText, const QString& cancelText) {
  QFileDialog dialog(parent, title, startPath, QString::fromLatin1(kExportFilter));
  dialog.setObjectName("ExportDialog");
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setLabelText(QFileDialog::Accept, saveText);
  dialog.setLabelText(QFileDialog::Reject, cancelText);
  if (dialog.exec() != QDialog::Accepted) return QString();
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return QString();
  QString path = files.first();
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix != QLatin1String("png") && suffix != QLatin1String("svg") &&
      suffix != QLatin1String("pdf")) {
    const QString filter = dialog.selectedNameFilter();
    path += filter.contains(QLatin1String("*.svg"))   ? QStringLiteral(".svg")
            : filter.contains(QLatin1String("*.pdf")) ? QStringLiteral(".pdf")
                                                      : QStringLiteral(".png");
  }
  return path;
}

}  // namespace platform
