#include "menu_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <vector>

namespace platform {
namespace {

// A window that records the keys it gets.
class KeyWindow : public QMainWindow {
 public:
  std::vector<int> Keys;

 protected:
  void keyPressEvent(QKeyEvent* e) override { Keys.push_back(e->key()); }
};

// After a menu opened with the mouse was closed with Esc, the menu bar kept
// the keyboard: arrows walked the menu titles and Esc never reached the
// window again. Every key now goes to the window as if no menu had opened.
TEST(MenuBar, KeysReachTheWindowAfterEscClosesAMenu) {
  KeyWindow window;
  QMenuBar* bar = window.menuBar();
  QMenu* file = bar->addMenu("File");
  file->addAction("Open");
  bar->addMenu("View")->addAction("Pan");
  GiveKeysBackAfterMenus(*bar);
  window.setCentralWidget(new QWidget);
  window.centralWidget()->setFocusPolicy(Qt::StrongFocus);
  window.resize(400, 300);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  window.centralWidget()->setFocus();

  QTimer::singleShot(5000, [] {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  });
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
  QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Escape);
  ASSERT_EQ(QApplication::activePopupWidget(), nullptr);

  // The offscreen platform leaves the closed menu active; a window manager
  // gives the activation back to the window.
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  for (int key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Escape, Qt::Key_Escape})
    QTest::keyClick(static_cast<QWidget*>(nullptr), static_cast<Qt::Key>(key));
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(window.Keys,
            (std::vector<int>{Qt::Key_Right, Qt::Key_Down, Qt::Key_Escape, Qt::Key_Escape}));
  EXPECT_NE(QApplication::focusWidget(), bar);
}

}  // namespace
}  // namespace platform
