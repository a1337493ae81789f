#pragma once
// Modal dialogs in widget tests: exec() blocks the test, so what the test
// does in the dialog is queued before the dialog opens.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs act on the next modal dialog once it is up; a fallback closes what is
// open so that a failing test cannot hang.
inline void WhenModalOpens(std::function<void(QWidget*)> act) {
  auto* poll = new QTimer;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll, act] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    act(w);
  });
  poll->start();
  QTimer::singleShot(5000, [] {
    if (QWidget* w = QApplication::activeModalWidget()) w->close();
  });
}
