#pragma once
// The last step of both renders: the recorded drawing calls of the picture
// drawn again as a PNG, or, when OUT ends in .svg or .pdf, on a vector
// device, so the file lines up with the PNG of the same command.
#include <QImage>
#include <functional>
#include <optional>
#include <string>

#include "canvas/picture_export.h"
#include "canvas/picture_recorder.h"

namespace krwtool {

// "--scale R": a device pixel ratio from 1 to 4.
bool ParseScale(const std::string& text, double& scale);
// --size WxH of both renders: whole numbers from 1 to 16384; width and height
// are set only when both are good.
bool ParseSize(const std::string& text, int& width, int& height);

// 0 when OUT names a picture render writes (.png, .jpg, .jpeg, .svg, .pdf,
// letter case ignored); otherwise the usage exit code after the message,
// before anything is drawn: a picture written in another type than its name
// says would open as garbage or not at all.
int CheckRenderOutput(const std::string& output);

// 0, or the exit code after the error message. The picture goes through
// the viewers' export (canvas::ExportPictureFile), written atomically; a
// .jpg or .jpeg file gets the PNG's picture as JPEG. At a scale other than 1
// the PNG is drawn at that device pixel ratio (R times larger, as a window on
// such a screen shows it); SVG and PDF need no scale.
// With paper, the picture in paper colours; with a caption, the caption
// block below it (the page grows by its height). Without either the output
// is the picture alone, as the window shows it. Overlay, when given, paints
// over a plain PNG in logical pixels (what a window draws over its picture);
// the picture itself never gets it.
struct RenderExtras {
  bool Paper = false;
  std::optional<canvas::PictureCaption> Caption;
  std::function<void(QImage&)> Overlay;
};
int WriteRenderOutput(const std::string& output, const canvas::PictureRecorder& picture,
                      double scale, const RenderExtras& extras = {});

}  // namespace krwtool
