#pragma once
// The one way a viewer's picture leaves it, for Kerrow, KerrowR4 and
// krwtool alike: the recorded picture, its caption and the options go in; a
// file (the format by its suffix, written atomically) or a printed page
// comes out. The rules live here once: which file gets the caption, that
// print is always in paper colours with its caption, and how a caption
// writes its date.
#include <QDateTime>
#include <QString>
#include <functional>
#include <string>

#include "canvas.h"
#include "picture_export.h"
#include "picture_recorder.h"
#include "platform/safe_save.h"

namespace canvas {

struct ExportOptions {
  bool Paper = false;            // paper colours (a print always has them)
  bool CaptionOnPng = false;     // the caption below a PNG too
  bool CaptionOnVector = true;   // the caption below an SVG or PDF
};

// What a recorder kept of its picture: the calls and the size, at the
// device pixel ratio of the screen that shows it.
ExportPicture RecordedPicture(const PictureRecorder& recorder, double ratio);
// The picture shown draws once more: redraw draws on the canvas it is given,
// a recorder in front of shown, so shown gets the same calls again.
ExportPicture RecordPicture(Canvas& shown, double ratio, const std::function<void(Canvas&)>& redraw);

// The date and time of a caption, as every caption writes them.
QString CaptionDateTime(const QDateTime& when = QDateTime::currentDateTime());

// Whether the file at path gets the caption under the options.
bool CaptionFor(const std::string& path, const ExportOptions& options);
// The picture as the file at path holds it: in paper colours when asked for,
// with the caption when CaptionFor says so.
ExportPicture PictureForFile(const std::string& path, ExportPicture recorded,
                             const PictureCaption& caption, const ExportOptions& options);
// Writes that picture (format by the suffix; atomic; a failure names the
// file and the reason).
platform::SaveResult ExportPictureFile(const std::string& path, const ExportPicture& recorded,
                                       const PictureCaption& caption, const ExportOptions& options);

// The picture as a page shows it: paper colours, the caption, and only the
// part of the picture that was drawn on (the board's area of the view, not
// the window's empty sides).
ExportPicture PictureForPrint(ExportPicture recorded, PictureCaption caption);

}  // namespace canvas
