#pragma once
// PaintBox1: the black drawing area below the memo. The board is drawn into
// an image the size of the box through the platform canvas and shown from
// there; the mouse events become the window's handlers as the old
// platform delivered them: a click after a press and release inside the box,
// a double click as "double click" followed by a press (and no click), and,
// while automatic dragging is on, a left press starts a drag instead of
// reaching the press and click handlers.
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

class QPainter;

namespace canvas {
class Canvas;
class QImageCanvas;
}  // namespace canvas

namespace kerrowr4::ui {

class TPaintBox : public QWidget {
  Q_OBJECT
 public:
  explicit TPaintBox(QWidget* parent = nullptr);
  ~TPaintBox() override;

  // The canvas the board is drawn on and its finished picture; both follow
  // the box's size. The canvas object stays the same for the box's life.
  canvas::Canvas& Canvas();
  const QImage& Image();

  // DragMode: dmAutomatic when true (armed by the W key).
  void SetAutomaticDrag(bool on) { automaticDrag_ = on; }
  bool AutomaticDrag() const { return automaticDrag_; }
  bool Dragging() const { return dragging_; }

  // The picture no longer matches the board (size changed, window exposed):
  // the next paint event asks for a fresh drawing.
  bool Stale() const { return stale_; }

  // Painted over the picture, never into it (the repair list's locator);
  // width and height are the box's.
  std::function<void(QPainter& painter, int width, int height)> Overlay;

 signals:
  void Paint();  // PaintBox1Paint: redraw the picture
  void MouseMove(int x, int y);
  void MouseDown(Qt::MouseButton button, int x, int y);
  void Click();
  void DblClick();
  void StartDrag();
  void DragOver(int x, int y);
  void EndDrag(int x, int y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void EnsureImage();
  void BeginDrag();
  void PointerAt(QPoint p);

  std::unique_ptr<canvas::QImageCanvas> canvas_;
  bool stale_ = true;
  bool automaticDrag_ = false;
  bool dragging_ = false;
  bool clicked_ = false;  // a plain left press waiting for its release
};

}  // namespace kerrowr4::ui
