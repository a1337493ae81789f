#pragma once
// The drawing image of the main window (`Image`). It keeps the
// picture in its own bitmap: DrawBoard paints into Bitmap(), and a repaint of
// the window only copies that bitmap to the screen, never redraws the board.
// The bitmap is at the screen's device pixel ratio (sharp on high-resolution
// screens); everything else, the canvas's coordinates included, is in
// logical pixels.
// Pointer events are turned into the VCL sequence the pointer handlers
// were written against: press, click (left release inside), release; for a
// left double click: double click, press, release.
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <functional>
#include <memory>

#include "canvas/qimage_canvas.h"

namespace kerrow::ui {

class ImageWidget : public QWidget {
  Q_OBJECT

 public:
  explicit ImageWidget(QWidget* parent = nullptr);

  // The picture, finished (pending painting flushed). Its size follows the
  // widget's (contents kept at the top left, new area black), so a drawing
  // always covers the client area.
  QImage& Bitmap() { return canvas_->Image(); }
  // The canvas DrawBoard paints on: it draws into the bitmap.
  canvas::QImageCanvas* Canvas() const { return canvas_.get(); }

  std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int, int)> OnMouseDown;
  std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int, int)> OnMouseUp;
  std::function<void(Qt::KeyboardModifiers, int, int)> OnMouseMove;
  std::function<void()> OnClick;
  std::function<void()> OnDblClick;
  std::function<void()> OnResized;
  // The widget reached a screen of another pixel ratio at the same size: the
  // bitmap is at the new ratio (black) and waits to be drawn again. Unset,
  // OnResized is called instead.
  std::function<void()> OnRatioChanged;
  // Paints over the picture on the screen (never into the bitmap).
  std::function<void(QPainter&)> OnPaintOverlay;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  // The bitmap to the widget's size at its screen's ratio, then OnResized
  // (OnRatioChanged when only the ratio changed).
  void FitBitmap();

  std::unique_ptr<canvas::QImageCanvas> canvas_;
  bool leftClickArmed_ = false;  // a left press that may end in a click
};

}  // namespace kerrow::ui
