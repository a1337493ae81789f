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
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "canvas.h"
#include "recording_canvas.h"
#include "platform/safe_save.h"

class QPainter;
class QPaintDevice;
class QRectF;

namespace canvas {

// Contrast ratio of a colour against white (1 for white, 21 for black), by
// the relative luminance of its sRGB components.
double ContrastAgainstWhite(WinColor colour);

// The paper colour scheme, for print and ink: the picture's background
// becomes white, white ink black, a colour dark enough to read on white
// stays, and a lighter one keeps its hue and saturation with its light
// pressed down just enough (the order of the colours by brightness stays and
// colours that differed still differ), which keeps it at least 3:1 against
// white.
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
    Key() = default;
    Key(WinColor color, QString text, QString sign = QString())
        : Color(color), Text(std::move(text)), Sign(std::move(sign)) {}
    WinColor Color = colors::Black;
    QString Text;
    // The shape its marks draw besides the colour, as a character between
    // swatch and text; empty while marks draw no shapes.
    QString Sign;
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
  // The part of the picture a printed page shows (logical pixels); empty
  // for all of it. Files always hold the whole picture.
  QRect Area;
};

// The part of the picture drawn on: the box of every pixel that differs
// from the picture's background, with a small margin, inside the picture;
// all of it when nothing was drawn.
QRect DrawnArea(const ExportPicture& picture);

// The PNG image: ToDevice(Width) pixels wide, plus the caption below when set.
QImage PictureImage(const ExportPicture& picture);
// The format by the path's suffix (PictureFormatOf); the save is atomic and
// a failure names the file and the reason.
platform::SaveResult WritePicture(const std::string& path, const ExportPicture& picture);

// One printed page: the picture's Area and the caption below it (as wide as
// the area) scaled uniformly to fit and centred in area (coordinates of the
// device), on a painter-less device. One-pixel fills are kept at any
// reduction (PainterCanvas::SetKeepHairlines).
// The caller begins no painter on the device; it is ended on return. False
// when no painter could begin on the device (a file that cannot be made).
bool PaintPictureOnPage(QPaintDevice& device, const QRectF& area, const ExportPicture& picture);
// The page's shape: true when the area and caption are wider than high.
bool PageIsLandscape(const ExportPicture& picture);

}  // namespace canvas
