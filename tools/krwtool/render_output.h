#pragma once
// The last step of both renders: the picture as PNG, or, when OUT ends in
// .svg or .pdf, the recorded drawing calls of the picture drawn again on a
// vector device, so the file lines up with the PNG of the same command.
#include <QImage>
#include <string>

#include "platform/picture_recorder.h"

namespace krwtool {

// 0, or the exit code after the error message.
int WriteRenderOutput(const std::string& output, const QImage& image,
                      const platform::PictureRecorder& picture);

}  // namespace krwtool
