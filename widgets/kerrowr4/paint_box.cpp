#include "paint_box.h"

#include <QMouseEvent>
#include <QPainter>

#include "canvas/qimage_canvas.h"

namespace kerrowr4::ui {

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
  setObjectName("PaintBox1");
  // Opaque: the picture covers every pixel, nothing is erased underneath.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
  EnsureImage();
}

TPaintBox::~TPaintBox() = default;

// The image follows the box's logical size at its screen's device pixel
// ratio, so the board is drawn at the screen's resolution.
void TPaintBox::EnsureImage() {
  const int w = qMax(1, width());
  const int h = qMax(1, height());
  const double ratio = devicePixelRatioF();
  if (!canvas_) {
    canvas_ = std::make_unique<canvas::QImageCanvas>(w, h, ratio);
    stale_ = true;
  } else if (canvas_->Width() != w || canvas_->Height() != h || canvas_->Ratio() != ratio) {
    canvas_->Resize(w, h, ratio);
    stale_ = true;
  }
}

canvas::Canvas& TPaintBox::Canvas() {
  EnsureImage();
  return *canvas_;
}

const QImage& TPaintBox::Image() {
  EnsureImage();
  return canvas_->Image();
}

void TPaintBox::paintEvent(QPaintEvent*) {
  EnsureImage();
  if (stale_) {
    stale_ = false;
    emit Paint();
  }
  QPainter p(this);
  p.drawImage(0, 0, canvas_->Image());  // device pixels, shown at the logical size
  if (Overlay) Overlay(p, width(), height());
}

void TPaintBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  EnsureImage();
}

void TPaintBox::PointerAt(QPoint p) {
  // A press happens where the pointer is: report that position first, as the
  // move that brought the pointer there would have (the core may have moved
  // the pointer since the last move event, and synthetic input sends none).
  emit MouseMove(p.x(), p.y());
}

void TPaintBox::BeginDrag() {
  dragging_ = true;
  clicked_ = false;
  emit StartDrag();
  update();
}

void TPaintBox::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (dragging_) {
    emit DragOver(p.x(), p.y());
    update();
    return;
  }
  emit MouseMove(p.x(), p.y());
}

void TPaintBox::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  PointerAt(p);
  if (event->button() == Qt::LeftButton && automaticDrag_) {
    BeginDrag();
    return;
  }
  if (event->button() == Qt::LeftButton) clicked_ = true;
  emit MouseDown(event->button(), p.x(), p.y());
  update();
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (event->button() != Qt::LeftButton) return;
  if (dragging_) {
    dragging_ = false;
    emit EndDrag(p.x(), p.y());
    update();
    return;
  }
  const bool click = clicked_ && rect().contains(p);
  clicked_ = false;
  if (click) {
    emit Click();
    update();
  }
}

void TPaintBox::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  PointerAt(p);
  if (event->button() == Qt::LeftButton && automaticDrag_) {
    BeginDrag();
    return;
  }
  // The second press of a double click: "double click", then the press; no
  // click follows its release.
  clicked_ = false;
  if (event->button() == Qt::LeftButton) emit DblClick();
  emit MouseDown(event->button(), p.x(), p.y());
  update();
}

}  // namespace kerrowr4::ui
