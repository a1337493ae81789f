#pragma once
// The main window's place across starts: restored when made (before it is
// shown), saved when it closes. Its size, position, whether it was
// maximised, the repair panel's side and size, and the Failures by Part
// list's place.
#include <QObject>
#include <memory>

#include "platform/settings_store.h"

class QMainWindow;

namespace kerrow::ui {

class RepairRecorder;
class RepairSession;

class WindowMemory : public QObject {
 public:
  // Nothing saved yet: the window keeps its design size, maximised. A
  // saved place that no screen shows any more is centred on the screen.
  // recorder: the Failures by Part list's, if the window has one.
  WindowMemory(QMainWindow* window, RepairSession& repair,
               std::unique_ptr<platform::SettingsStore> store, RepairRecorder* recorder = nullptr);

  // The error text, empty on success (closing saves; a failure is only
  // written to the error output: the window is going).
  std::string Save();

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void Restore();

  QMainWindow* window_;
  RepairSession& repair_;
  RepairRecorder* recorder_;
  std::unique_ptr<platform::SettingsStore> store_;
};

}  // namespace kerrow::ui
