#pragma once
// A picture as it leaves a viewer: the recorded calls of what the window
// shows, drawn again as PNG, SVG or PDF, or onto a printed page, in the
// screen's colours or in paper colours, with or without a caption block
// that says what the picture shows.
//
// Without a caption the file is exactly the picture (the same pixels as the
// window at its device pixel ratio; an SVG or PDF of the picture's size).
// With one the page grows by the caption's height and the caption sits
// below the picture, on white.
#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "canvas.h"
#include "recording_canvas.h"
#include "platform/safe_save.h"

class QPainter;
class QPaintDevice;
class QRectF;

namespace platform {

// Contrast ratio of a colour against white (1 for white, 21 for black), by
// the relative luminance of its sRGB components.
double ContrastAgainstWhite(WinColor colour);

// The paper colour scheme, for print and ink: the picture's background
// becomes white, white ink black, and every other colour keeps its hue at
// 0.28 of its light (linear light, so the order of the colours by brightness
// stays and colours that differed still differ), which keeps it at least 3:1
// against white.
WinColor PaperColor(WinColor colour, WinColor background);
// The picture's background: the brush of the first call when it covers the
// picture (the clear that starts every picture), else black.
WinColor PictureBackground(const std::vector<CanvasCall>& calls, int width, int height);
// The calls with every pen, brush and font colour in paper colours.
std::vector<CanvasCall> PaperCalls(const std::vector<CanvasCall>& calls, int width, int height);

// What a caption says. Texts are Unicode (the file name and the status
// texts in the window's language).
struct PictureCaption {
  QString FileName;  // the board file's name, without its folder
  QString DateTime;
  QStringList Lines;  // the status-bar texts, empty ones left out
  // Which colour stands for what: a swatch and its text per entry (nets of a
  // search; repair items once a window offers them).
  struct Key {
    WinColor Color = colors::Black;
    QString Text;
  };
  std::vector<Key> Keys;
};

// Height in pixels of the caption block (its width is the picture's).
int CaptionHeight(const PictureCaption& caption);
// Draws the caption block into the rectangle (pixels of the painter's
// current coordinates): white ground, dark text, one line per entry, long
// lines elided in the middle; the swatches in the keys' colours as given.
void DrawCaption(QPainter& painter, const QRectF& area, const PictureCaption& caption);

struct ExportPicture {
  std::vector<CanvasCall> Calls;  // the picture, from its clear on
  int Width = 0;                  // logical pixels
  int Height = 0;
  double Ratio = 1.0;  // device pixel ratio of a PNG (the window's screen)
  bool Paper = false;
  std::optional<PictureCaption> Caption;
};

// The PNG image: ToDevice(Width) pixels wide, plus the caption below when set.
QImage PictureImage(const ExportPicture& picture);
// The format by the path's suffix (PictureFormatOf); the save is atomic and
// a failure names the file and the reason.
SaveResult WritePicture(const std::string& path, const ExportPicture& picture);

// One printed page: the picture and its caption scaled uniformly to fit and
// centred in area (coordinates of the device), on a painter-less device.
// The caller begins no painter on the device; it is ended on return. False
// when no painter could begin on the device (a file that cannot be made).
bool PaintPictureOnPage(QPaintDevice& device, const QRectF& area, const ExportPicture& picture);
// The page's shape: true when the picture and caption are wider than high.
bool PageIsLandscape(const ExportPicture& picture);

}  // namespace platform
