#include "locator_fade.h"

namespace kerrow::ui {

LocatorFade::LocatorFade(QObject* parent) : QObject(parent) {
  // About 25 steps a second: a smooth fade that costs only repaints of the
  // cached picture.
  timer_.setInterval(40);
  connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
}

void LocatorFade::SetEnabled(bool on) {
  enabled_ = on;
  if (!on) Stop();
}

void LocatorFade::Start(const canvas::LocatorGeometry& geometry) {
  if (!enabled_ || !geometry.Visible) {
    Stop();
    return;
  }
  geometry_ = geometry;
  active_ = true;
  clock_.start();
  timer_.start();
  if (OnChanged) OnChanged();
}

void LocatorFade::Stop() {
  timer_.stop();
  if (!active_) return;
  active_ = false;
  if (OnChanged) OnChanged();
}

double LocatorFade::Strength() const {
  return active_ ? canvas::LocatorStrength(clock_.elapsed()) : 0.0;
}

void LocatorFade::Tick() {
  if (!active_) {
    timer_.stop();
    return;
  }
  if (clock_.elapsed() >= canvas::kLocatorHoldMs + canvas::kLocatorFadeMs) {
    Stop();
    return;
  }
  // Held: nothing changes on the screen until the fade begins.
  if (clock_.elapsed() > canvas::kLocatorHoldMs && OnChanged) OnChanged();
}

}  // namespace kerrow::ui
