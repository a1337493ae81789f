#pragma once
// The locator's life in the window: started after a find or a repair item,
// held for a second, faded over half a second, stopped early by the next
// command. The picture is never touched: the image widget asks for the
// geometry and strength while it paints.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

#include "canvas/locator.h"

namespace kerrow::ui {

class LocatorFade : public QObject {
  Q_OBJECT

 public:
  explicit LocatorFade(QObject* parent = nullptr);

  // View ▸ Locator: while off, Start does nothing.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);

  void Start(const canvas::LocatorGeometry& geometry);
  void Stop();
  // Showing now (started, not yet faded out or stopped).
  bool Active() const { return active_; }
  // 1 while held, falling to 0 as it fades; 0 when not active.
  double Strength() const;
  const canvas::LocatorGeometry& Geometry() const { return geometry_; }

  // Called whenever what is shown changes (a repaint is due).
  std::function<void()> OnChanged;

 private:
  void Tick();

  bool enabled_ = true;
  bool active_ = false;
  canvas::LocatorGeometry geometry_;
  QElapsedTimer clock_;
  QTimer timer_;
};

}  // namespace kerrow::ui
