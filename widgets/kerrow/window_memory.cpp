#include "window_memory.h"

#include <QDockWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <cstdio>
#include <string>

#include "repair_dock.h"
#include "repair_recorder.h"
#include "repair_session.h"
#include "window_placement.h"

namespace kerrow::ui {

WindowMemory::WindowMemory(QMainWindow* window, RepairSession& repair,
                           std::unique_ptr<platform::SettingsStore> store, RepairRecorder* recorder)
    : QObject(window),
      window_(window),
      repair_(repair),
      recorder_(recorder),
      store_(std::move(store)) {
  Restore();
  window_->installEventFilter(this);
}

void WindowMemory::Restore() {
  if (!store_) return;
  const WindowPlacement p = LoadWindowPlacement(*store_);
  if (!p.Saved) return;
  QRect area(p.X, p.Y, p.Width, p.Height);
  // A screen that was there when the window closed may be gone: a window
  // showing less than a corner of itself on every screen now is centred on
  // the primary one, and no bigger than it.
  const QScreen* home = nullptr;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect shown = screen->availableGeometry().intersected(area);
    if (shown.width() >= 100 && shown.height() >= 50) {
      home = screen;
      break;
    }
  }
  const bool lost = !home;
  if (lost) home = QGuiApplication::primaryScreen();
  if (home) {
    area.setSize(area.size().boundedTo(home->availableGeometry().size()));
    if (lost) area.moveCenter(home->availableGeometry().center());
  }
  // Maximising keeps the area as the one the window returns to.
  window_->setWindowState(window_->windowState() & ~Qt::WindowMaximized);
  window_->setGeometry(area);
  if (p.Maximized) window_->setWindowState(window_->windowState() | Qt::WindowMaximized);
  if (QDockWidget* panel = repair_.RepairPanel)
    window_->addDockWidget(static_cast<Qt::DockWidgetArea>(p.PanelArea), panel);
  repair_.SetPanelSize(p.PanelSize);
  if (recorder_ && p.FailuresSaved) {
    FailuresListPlace f;
    f.Known = true;
    f.Area = p.FailuresArea;
    f.Size = p.FailuresSize;
    f.Tabbed = p.FailuresTabbed;
    f.Front = p.FailuresFront;
    recorder_->SetFailuresPlace(f);
  }
}

std::string WindowMemory::Save() {
  if (!store_) return {};
  WindowPlacement p;
  p.Maximized = window_->isMaximized();
  const QRect area = p.Maximized ? window_->normalGeometry() : window_->geometry();
  p.X = area.x();
  p.Y = area.y();
  p.Width = area.width();
  p.Height = area.height();
  if (QDockWidget* panel = repair_.RepairPanel) {
    const Qt::DockWidgetArea side = window_->dockWidgetArea(panel);
    p.PanelArea = side == Qt::NoDockWidgetArea ? Qt::RightDockWidgetArea : side;
  }
  p.PanelSize = repair_.PanelSize();
  if (recorder_) {
    const FailuresListPlace f = recorder_->FailuresPlace();
    p.FailuresSaved = f.Known;
    p.FailuresArea = f.Area;
    p.FailuresSize = f.Size;
    p.FailuresTabbed = f.Tabbed;
    p.FailuresFront = f.Front;
  }
  return SaveWindowPlacement(p, *store_);
}

bool WindowMemory::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::Close) {
    const std::string error = Save();
    if (!error.empty()) std::fprintf(stderr, "kerrow: %s\n", error.c_str());
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace kerrow::ui
