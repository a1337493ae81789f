#pragma once
// A canvas in front of another: every call is drawn on the target and kept,
// from the last call that covered the whole picture with an opaque fill
// (the clear that starts each picture) on, so the picture the target shows
// can be drawn again on another canvas: an SVG or PDF of what an image
// shows, with the same calls in the same order.
#include <vector>

#include "canvas.h"
#include "recording_canvas.h"

namespace canvas {

class PictureRecorder : public RecordingCanvas {
 public:
  // The target must outlive the recorder.
  explicit PictureRecorder(Canvas& target) : target_(target) {}

  int Width() const override { return target_.Width(); }
  int Height() const override { return target_.Height(); }
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Polyline(const Point* points, int count) override;
  void TextOut(int x, int y, std::string_view latin1) override;
  void FillRect(int x1, int y1, int x2, int y2) override;

  // Calls() holds the calls of the current picture.
  // Draws them again, in order, with their pens, brushes and fonts.
  void Replay(Canvas& onto) const;

 private:
  bool CoversPicture(int x1, int y1, int x2, int y2, bool withPen) const;
  void Sync();

  Canvas& target_;
};

// Replays recorded calls on a canvas (the pen position follows the calls).
void ReplayCalls(const std::vector<CanvasCall>& calls, Canvas& onto);

}  // namespace canvas
