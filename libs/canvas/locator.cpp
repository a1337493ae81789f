#include "locator.h"

#include <QPen>
#include <algorithm>

#include "painter_canvas.h"

namespace canvas {

double LocatorStrength(std::int64_t elapsedMs) {
  if (elapsedMs < 0) return 1.0;
  if (elapsedMs <= kLocatorHoldMs) return 1.0;
  const std::int64_t fading = elapsedMs - kLocatorHoldMs;
  if (fading >= kLocatorFadeMs) return 0.0;
  return 1.0 - static_cast<double>(fading) / static_cast<double>(kLocatorFadeMs);
}

void PaintLocator(QPainter& painter, const LocatorGeometry& g, std::int32_t width,
                  std::int32_t height, double strength, WinColor markColour) {
  if (!g.Visible || strength <= 0) return;
  painter.save();
  // Crisp one-pixel arms; only the ring is smoothed.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setOpacity(std::min(1.0, strength));
  // The default set's cyan is no default colour of the picture nor of any
  // mark, and it stands out on black.
  const QColor colour = QColor::fromRgb(ToQRgb(markColour));
  painter.setPen(QPen(colour, 1));
  const int r = g.Radius;
  if (g.X - r > 0) painter.drawLine(0, g.Y, g.X - r, g.Y);
  if (g.X + r < width - 1) painter.drawLine(g.X + r, g.Y, width - 1, g.Y);
  if (g.Y - r > 0) painter.drawLine(g.X, 0, g.X, g.Y - r);
  if (g.Y + r < height - 1) painter.drawLine(g.X, g.Y + r, g.X, height - 1);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(colour, 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(QPoint(g.X, g.Y), r, r);
  painter.restore();
}

}  // namespace canvas
