// The window and its repair panel: the window grows for the panel where the
// screen has room, the panel takes at most a third of it (its columns elide)
// and the picture keeps at least half; the window's place and the panel's
// are remembered across a close and a new window.
#include "window_memory.h"

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "image_widget.h"
#include "platform/settings_store.h"
#include "repair_dock.h"
#include "repair_recorder.h"
#include "repair_session.h"
#include "ui_fixture.h"

namespace kerrow::ui::test {

namespace {

void Settle() {
  for (int i = 0; i < 5; ++i) QTest::qWait(10);
}

class PanelSpaceTest : public WindowTest {};

TEST_F(PanelSpaceTest, TheWindowGrowsForThePanelWhereTheScreenHasRoom) {
  OpenDemo();
  const QString report = dir.filePath("report.txt");
  QFile file(report);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("OPEN U1.2 and a long line of what the tester wrote about it\nR1 value low\n");
  file.close();
  const int screenRight = form->screen()->availableGeometry().right();
  const struct {
    const char* situation;
    int room;   // from the window's frame to the screen's right edge
    int grown;  // the width after the panel is shown
  } cases[] = {
      {"room on the right", 700, 800 + RepairDock::kWantedWidth},
      {"some room", 200, 1000},
      {"at the screen's edge", 0, 800},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    form->Repair().RepairPanel->hide();
    form->showNormal();
    form->setGeometry(100, 100, 800, 600);
    Settle();
    const int frameRight = form->frameGeometry().right() - form->geometry().right();
    form->move(form->pos() + QPoint(screenRight - c.room - form->frameGeometry().right(), 0));
    Settle();
    ASSERT_EQ(form->width(), 800);
    ASSERT_EQ(form->geometry().right() + frameRight, screenRight - c.room);
    ASSERT_TRUE(form->Repair().LoadList(report));
    Settle();
    EXPECT_EQ(form->width(), c.grown);
    RepairDock* panel = form->Repair().RepairPanel;
    EXPECT_TRUE(panel->isVisible());
    EXPECT_LE(panel->width(), form->width() / 3);
    EXPECT_GE(form->Image->width(), form->width() / 2);
    // The columns fit the panel and elide; the tool tip has the whole line.
    QTableView* list = panel->List();
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    EXPECT_LE(list->horizontalHeader()->length(), list->viewport()->width() + 1);
    EXPECT_TRUE(list->model()
                    ->index(0, kRepairText)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .startsWith("OPEN U1.2 and a long line of what the tester wrote about it\n"));
  }
  // Maximised, the window stays as it is.
  form->Repair().RepairPanel->hide();
  form->showMaximized();
  Settle();
  const QSize maximised = form->size();
  ASSERT_TRUE(form->Repair().LoadList(report));
  Settle();
  EXPECT_EQ(form->size(), maximised);
  EXPECT_LE(form->Repair().RepairPanel->width(), form->width() / 3);
}

class WindowMemoryTest : public ::testing::Test {
 protected:
  std::unique_ptr<TGraphicForm> Start() {
    auto form = std::make_unique<TGraphicForm>();
    form->Repair().PastedProgressFolder = dir.filePath("pasted");
    new WindowMemory(form.get(), form->Repair(), platform::OpenIniSettings(ini.toStdString()),
                     &form->Recorder());
    record::QueueOptions options;
    options.LocalPath = dir.filePath("record.sqlite");
    form->Recorder().SetOptions(options);
    return form;
  }
  QByteArray Ini() {
    QFile file(ini);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir dir;
  QString ini = dir.filePath("config/Kerrow.ini");
};

TEST_F(WindowMemoryTest, ThePlaceIsRememberedAcrossACloseAndTheFirstStartKeepsTheDesignSize) {
  QDir().mkpath(dir.filePath("config"));
  {
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Software\\Kerrow\\Config]\nSet Nail Color Top=255\n");
  }
  auto first = Start();
  EXPECT_TRUE(first->windowState() & Qt::WindowMaximized);
  EXPECT_EQ(first->normalGeometry().size(), QSize(799, 570));
  first->show();
  Settle();
  first->showNormal();
  first->setGeometry(150, 120, 1000, 700);
  first->addDockWidget(Qt::LeftDockWidgetArea, first->Repair().RepairPanel);
  first->Repair().SetPanelSize(300);
  Settle();
  first->close();
  first.reset();
  // The colours' key is as it was; the place has a key of its own.
  EXPECT_TRUE(Ini().startsWith("[Software\\Kerrow\\Config]\nSet Nail Color Top=255\n"))
      << Ini().toStdString();
  EXPECT_TRUE(Ini().contains("[Software\\Kerrow\\Window]"));

  auto second = Start();
  EXPECT_FALSE(second->windowState() & Qt::WindowMaximized);
  EXPECT_EQ(second->geometry(), QRect(150, 120, 1000, 700));
  EXPECT_EQ(second->dockWidgetArea(second->Repair().RepairPanel), Qt::LeftDockWidgetArea);
  EXPECT_EQ(second->Repair().PanelSize(), 300);
  second->show();
  Settle();
  EXPECT_EQ(second->geometry(), QRect(150, 120, 1000, 700));
  // Closed maximised: maximised again, and it returns to the same area.
  second->showMaximized();
  Settle();
  second->close();
  second.reset();
  auto third = Start();
  EXPECT_TRUE(third->windowState() & Qt::WindowMaximized);
  EXPECT_EQ(third->normalGeometry(), QRect(150, 120, 1000, 700));
}

// The Failures by Part list was put back in a tab in front of the repair
// panel at every start, whatever the user had made of it the run before.
TEST_F(WindowMemoryTest, TheFailuresListKeepsItsPlaceAcrossACloseAndAMapTurnedOffAndOn) {
  QDir().mkpath(dir.filePath("config"));
  const QString board = WriteBoard(dir.filePath("demo.krw"), kDemoBoardPlain);
  const QString report = dir.filePath("report.txt");
  {
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("U1\nC1\n");
  }
  // A window with the board, its list in the panel and the map on.
  const auto startWithMap = [&] {
    auto form = Start();
    form->Seams().Message = [](const QString&) {};
    form->ShowLoadingWindows = false;
    form->show();
    Settle();
    EXPECT_TRUE(form->OpenBoardFile(board));
    EXPECT_TRUE(form->Repair().LoadList(report));
    form->Recorder().FailureMapItem->trigger();
    Settle();
    return form;
  };
  const auto inFront = [](QDockWidget* dock) { return !dock->visibleRegion().isEmpty(); };
  enum Place { TabInFront, TabBehind, Left, Bottom };
  const struct {
    const char* situation;
    Place place;
  } cases[] = {
      {"a tab in front of the repair panel", TabInFront},
      {"a tab behind the repair panel", TabBehind},
      {"a side of its own on the left", Left},
      {"below the picture", Bottom},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    QFile::remove(ini);
    auto first = startWithMap();
    first->showNormal();
    first->setGeometry(100, 100, 1500, 900);
    Settle();
    QDockWidget* list = first->Recorder().ParetoPanel;
    RepairDock* panel = first->Repair().RepairPanel;
    // The first start: a tab beside the panel, in front.
    ASSERT_TRUE(first->tabifiedDockWidgets(list).contains(panel));
    ASSERT_TRUE(inFront(list));
    if (c.place == TabBehind) panel->raise();
    if (c.place == Left || c.place == Bottom) {
      const bool below = c.place == Bottom;
      first->addDockWidget(below ? Qt::BottomDockWidgetArea : Qt::LeftDockWidgetArea, list);
      first->resizeDocks({list}, {below ? 200 : 420}, below ? Qt::Vertical : Qt::Horizontal);
    }
    Settle();
    const auto check = [&](TGraphicForm& form) {
      QDockWidget* l = form.Recorder().ParetoPanel;
      RepairDock* p = form.Repair().RepairPanel;
      ASSERT_TRUE(l->isVisible());
      switch (c.place) {
        case TabInFront:
        case TabBehind:
          EXPECT_TRUE(form.tabifiedDockWidgets(l).contains(p));
          EXPECT_EQ(inFront(l), c.place == TabInFront);
          EXPECT_EQ(inFront(p), c.place == TabBehind);
          break;
        case Left:
          EXPECT_FALSE(form.tabifiedDockWidgets(l).contains(p));
          EXPECT_EQ(form.dockWidgetArea(l), Qt::LeftDockWidgetArea);
          EXPECT_EQ(l->width(), 420);
          break;
        case Bottom:
          EXPECT_FALSE(form.tabifiedDockWidgets(l).contains(p));
          EXPECT_EQ(form.dockWidgetArea(l), Qt::BottomDockWidgetArea);
          EXPECT_EQ(l->height(), 200);
          break;
      }
    };
    check(*first);
    // The map off and on again in the same run: the same place.
    first->Recorder().FailureMapItem->trigger();
    Settle();
    first->Recorder().FailureMapItem->trigger();
    Settle();
    {
      SCOPED_TRACE("turned off and on");
      check(*first);
    }
    first->close();
    first.reset();
    EXPECT_TRUE(Ini().contains("Failures Area=")) << Ini().toStdString();

    auto second = startWithMap();
    {
      SCOPED_TRACE("the next start");
      check(*second);
    }
    second->close();
  }
}

TEST_F(WindowMemoryTest, APlaceNoScreenShowsIsCentredAndADamagedOneIgnored) {
  QDir().mkpath(dir.filePath("config"));
  const struct {
    const char* situation;
    const char* values;
    bool restored;
  } cases[] = {
      {"off every screen",
       "Left=5000\nTop=4000\nWidth=3000\nHeight=600\nMaximized=0\nPanel Area=2\nPanel Size=0\n",
       true},
      {"a value missing", "Left=10\nTop=10\nWidth=900\nMaximized=0\nPanel Area=2\nPanel Size=0\n",
       false},
      {"no window's size",
       "Left=10\nTop=10\nWidth=5\nHeight=600\nMaximized=0\nPanel Area=2\nPanel Size=0\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray("[Software\\Kerrow\\Window]\n") + c.values);
    file.close();
    auto form = Start();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    if (c.restored) {
      EXPECT_FALSE(form->windowState() & Qt::WindowMaximized);
      EXPECT_EQ(form->geometry().center(), screen.center());
      EXPECT_EQ(form->geometry().size(), QSize(std::min(3000, screen.width()), 600));
    } else {
      EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);
      EXPECT_EQ(form->normalGeometry().size(), QSize(799, 570));
    }
  }
}

}  // namespace

}  // namespace kerrow::ui::test
