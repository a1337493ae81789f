#pragma once
// The last step of both renders: the picture as PNG, or, when OUT ends in
// .svg or .pdf, the recorded drawing calls of the picture drawn again on a
// vector device, so the file lines up with the PNG of the same command.
#include <QImage>
#include <functional>
#include <optional>
#include <string>

#include "canvas/picture_export.h"
#include "canvas/picture_recorder.h"

namespace krwtool {

// "--scale R": a device pixel ratio from 1 to 4.
bool ParseScale(const std::string& text, double& scale);

// 0, or the exit code after the error message. At a scale other than 1 the
// PNG is the picture drawn again at that device pixel ratio (R times larger,
// as a window on such a screen shows it); SVG and PDF need no scale.
// With paper, the picture in paper colours; with a caption, the caption
// block below it (the page grows by its height). Without either the output
// is the picture alone, as the window shows it. Overlay, when given, paints
// over a plain PNG in logical pixels (what a window draws over its picture);
// the picture itself never gets it.
struct RenderExtras {
  bool Paper = false;
  std::optional<platform::PictureCaption> Caption;
  std::function<void(QImage&)> Overlay;
};
int WriteRenderOutput(const std::string& output, const QImage& image,
                      const platform::PictureRecorder& picture, double scale,
                      const RenderExtras& extras = {});

}  // namespace krwtool
