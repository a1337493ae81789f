#include "export_service.h"

#include "vector_output.h"

namespace canvas {

ExportPicture RecordedPicture(const PictureRecorder& recorder, double ratio) {
  ExportPicture picture;
  picture.Calls = recorder.Calls();
  picture.Width = recorder.Width();
  picture.Height = recorder.Height();
  picture.Ratio = ratio;
  return picture;
}

ExportPicture RecordPicture(Canvas& shown, double ratio, const std::function<void(Canvas&)>& redraw) {
  PictureRecorder recorder(shown);
  redraw(recorder);
  return RecordedPicture(recorder, ratio);
}

QString CaptionDateTime(const QDateTime& when) {
  return when.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

bool CaptionFor(const std::string& path, const ExportOptions& options) {
  return PictureFormatOf(path) == PictureFormat::Png ? options.CaptionOnPng
                                                     : options.CaptionOnVector;
}

ExportPicture PictureForFile(const std::string& path, ExportPicture recorded,
                             const PictureCaption& caption, const ExportOptions& options) {
  recorded.Paper = options.Paper;
  if (CaptionFor(path, options)) recorded.Caption = caption;
  else recorded.Caption.reset();
  return recorded;
}

platform::SaveResult ExportPictureFile(const std::string& path, const ExportPicture& recorded,
                                       const PictureCaption& caption,
                                       const ExportOptions& options) {
  return WritePicture(path, PictureForFile(path, recorded, caption, options));
}

ExportPicture PictureForPrint(ExportPicture recorded, PictureCaption caption) {
  // Paper colours always: a page of black ground wastes ink and hides marks.
  recorded.Paper = true;
  recorded.Caption = std::move(caption);
  recorded.Area = DrawnArea(recorded);
  return recorded;
}

}  // namespace canvas
