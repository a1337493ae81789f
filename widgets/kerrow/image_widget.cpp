#include "image_widget.h"

#include <QMouseEvent>
#include <QPainter>

namespace kerrow::ui {

ImageWidget::ImageWidget(QWidget* parent) : QWidget(parent) {
  setObjectName("Image");
  // The bitmap covers every pixel: no background fill before the copy.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(false);
  canvas_ = std::make_unique<canvas::QImageCanvas>(1, 1);
}

void ImageWidget::paintEvent(QPaintEvent* event) {
  // The window reached a screen of another pixel ratio: the picture is drawn
  // again at that screen's resolution before it is shown.
  if (isVisible() && devicePixelRatioF() != canvas_->Ratio()) FitBitmap();
  const QImage& bitmap_ = Bitmap();
  QPainter p(this);
  const QRect r = event->rect();
  // The bitmap holds device pixels (its ratio set): drawn at the logical
  // origin it covers the widget exactly, one bitmap pixel per screen pixel.
  p.setClipRect(r);
  p.drawImage(QPoint(0, 0), bitmap_);
  // Outside the bitmap (never, while the sizes follow each other): black.
  const QRect picture(0, 0, canvas_->Width(), canvas_->Height());
  if (!picture.contains(r)) {
    QRegion rest(r);
    rest -= picture;
    for (const QRect& q : rest) p.fillRect(q, Qt::black);
  }
  if (OnPaintOverlay) OnPaintOverlay(p);
}

void ImageWidget::FitBitmap() {
  const int w = std::max(1, width()), h = std::max(1, height());
  const double ratio = devicePixelRatioF();
  // A move to a screen of another ratio is no resize: what is marked stays.
  const bool ratioOnly = canvas_->Width() == w && canvas_->Height() == h &&
                         canvas_->Ratio() != ratio && OnRatioChanged;
  canvas_->Resize(w, h, ratio);
  if (ratioOnly)
    OnRatioChanged();
  else if (OnResized)
    OnResized();
}

void ImageWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitBitmap();
}

void ImageWidget::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (event->button() == Qt::LeftButton) leftClickArmed_ = true;
  if (OnMouseDown) OnMouseDown(event->button(), event->modifiers(), pos.x(), pos.y());
}

void ImageWidget::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (event->button() == Qt::LeftButton && leftClickArmed_) {
    leftClickArmed_ = false;
    if (rect().contains(pos) && OnClick) OnClick();
  }
  if (OnMouseUp) OnMouseUp(event->button(), event->modifiers(), pos.x(), pos.y());
}

void ImageWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  // The second press of a double click: for the left button the double-click
  // event first, then the press; it never ends in a click. A right double
  // click is only a second press (the timed right-press pair decides).
  if (event->button() == Qt::LeftButton) {
    leftClickArmed_ = false;
    if (OnDblClick) OnDblClick();
  }
  if (OnMouseDown) OnMouseDown(event->button(), event->modifiers(), pos.x(), pos.y());
}

void ImageWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (OnMouseMove) OnMouseMove(event->modifiers(), pos.x(), pos.y());
}

}  // namespace kerrow::ui
