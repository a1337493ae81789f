// The window, its start state, menus, tool bar and status bar.
#include <QAction>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "color_panel.h"
#include "image_widget.h"
#include "status_panels.h"
#include "tool_icons.h"
#include "ui_fixture.h"

namespace kerrow::ui::test {

namespace {

using MainWindowTest = WindowTest;

TEST_F(MainWindowTest, StartsMaximisedWithTopDownEnglishAndAnEmptyStatusBar) {
  EXPECT_TRUE(form->isMaximized());
  EXPECT_EQ(form->screen()->geometry().width(), 1920);
  EXPECT_TRUE(form->TopTB->isChecked());
  EXPECT_FALSE(form->BottomTB->isChecked());
  EXPECT_TRUE(form->EnglishItem->isChecked());
  EXPECT_FALSE(form->ChineseItem->isChecked());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Panel(i), "") << i;
  EXPECT_EQ(form->windowTitle(), "Tavira Kerrow");
  EXPECT_FALSE(form->SetColorPanel->isVisible());
}

TEST_F(MainWindowTest, StatusBarPanelsAre160And220WideAndTheBar19High) {
  // Regression: the panels had their widths but all sat at the left edge, so
  // panel 1's text was drawn over panel 0's.
  EXPECT_EQ(form->StatusBar->height(), 19);
  EXPECT_EQ(form->StatusBar->Panel(0)->width(), 160);
  EXPECT_EQ(form->StatusBar->Panel(1)->width(), 220);
  EXPECT_GT(form->StatusBar->Panel(2)->width(), 1000);
  EXPECT_EQ(form->StatusBar->Panel(0)->x(), 0);
  EXPECT_GE(form->StatusBar->Panel(1)->x(), 160);
  EXPECT_GE(form->StatusBar->Panel(2)->x(), 380);
  form->StatusBar->setFixedHeight(40);
  form->StatusBar->StatusBarResize();
  EXPECT_EQ(form->StatusBar->height(), 19);
}

TEST_F(MainWindowTest, ToolBarHasFifteenButtonsOfTwentyFivePixelsWithHints) {
  const QList<QToolButton*> buttons =
      form->ToolBar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
  int ours = 0;
  for (QToolButton* b : buttons)
    if (b->objectName().endsWith("TB")) {
      ++ours;
      EXPECT_EQ(b->size(), QSize(25, 25)) << b->objectName().toStdString();
      EXPECT_EQ(b->iconSize(), QSize(18, 18));
      EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();
    }
  EXPECT_EQ(ours, 15);
  EXPECT_EQ(form->OpenTB->toolTip(), "Open(Alt+O)");
  EXPECT_EQ(form->ExitTB->toolTip(), "Exit(Esc)");
  EXPECT_EQ(form->RotateTB->toolTip(), "Rotate (Left)(L)");
  EXPECT_EQ(form->IncreaseTB->toolTip(), "Zoom In(+)");
  EXPECT_EQ(form->MoveRightTB->toolTip(), "Move Right(Right)");
  EXPECT_EQ(form->FitTB->toolTip(), "Fit(Home)");
}

// A button paired with the wrong menu item would show another command's
// picture: each must show the art of its own command.
TEST_F(MainWindowTest, EachToolButtonShowsItsOwnCommandsPicture) {
  const struct {
    QToolButton* button;
    const char* art;
  } cases[] = {
      {form->OpenTB, "open"},
      {form->ExitTB, "exit"},
      {form->RotateTB, "rotate-left"},
      {form->RotateRightTB, "rotate-right"},
      {form->MirrorTB, "mirror"},
      {form->FlipTB, "flip"},
      {form->TopTB, "top"},
      {form->BottomTB, "bottom"},
      {form->FitTB, "fit"},
      {form->IncreaseTB, "zoom-in"},
      {form->DecreaseTB, "zoom-out"},
      {form->MoveUpTB, "move-up"},
      {form->MoveDownTB, "move-down"},
      {form->MoveLeftTB, "move-left"},
      {form->MoveRightTB, "move-right"},
  };
  for (const auto& c : cases) {
    const QImage shown = c.button->icon().pixmap(QSize(18, 18)).toImage();
    const QImage art = ToolIcon(c.art).pixmap(QSize(18, 18)).toImage();
    EXPECT_FALSE(art.isNull()) << c.art;
    EXPECT_EQ(shown, art) << c.button->objectName().toStdString();
  }
}

TEST_F(MainWindowTest, MenusCarryTheirCaptionsAndShortcuts) {
  struct Row {
    QAction* action;
    const char* caption;
    QKeySequence key;
  };
  const Row rows[] = {
      {form->OpenItem, "Open", QKeySequence("Alt+O")},
      {form->SavetobeInitialStateItem, "Save to be Initial State", QKeySequence("Alt+S")},
      {form->ExitItem, "Exit", QKeySequence(Qt::Key_Escape)},
      {form->ShowPinMapItem, "Show Pin Map", QKeySequence()},
      {form->ShowHidePartNameItem, "Show/Hide Part Name", QKeySequence("Alt+P")},
      {form->ShowHideNailNumberItem, "Show/Hide Nail Number", QKeySequence("Alt+N")},
      {form->ClearSelectItem, "Clear Select", QKeySequence("Alt+C")},
      {form->FindNailByNetNameItem, "Find Nail (By Net Name)", QKeySequence("J")},
      {form->FindNailByNailNumberItem, "Find Nail (By Nail Number)", QKeySequence("N")},
      {form->FindComponentPartItem, "Find Component Part", QKeySequence("D")},
      {form->FindComponentPinItem, "Find Component Pin", QKeySequence("C")},
      {form->FindNetByNetNameItem, "Find Net (By Net Name)", QKeySequence("E")},
      {form->FindNetByNailNumberItem, "Find Net (By Nail Number)", QKeySequence("S")},
      {form->MirrorItem, "Mirror", QKeySequence("M")},
      {form->RotateRightItem, "Rotate (Right)", QKeySequence("R")},
      {form->RotateLeftItem, "Rotate (Left)", QKeySequence("L")},
      {form->FlipItem, "Flip", QKeySequence("F")},
      {form->TopItem, "Top", QKeySequence("T")},
      {form->BottomItem, "Bottom", QKeySequence("B")},
      {form->FitItem, "Fit", QKeySequence(Qt::Key_Home)},
      {form->ZoomInItem, "Zoom In", QKeySequence()},
      {form->ClearInformationItem, "Clear Information", QKeySequence(Qt::Key_Delete)},
      {form->SetColorItem, "Set Color", QKeySequence("Shift+C")},
      {form->EnglishItem, "English", QKeySequence()},
      {form->ChineseItem, "Chinese", QKeySequence()},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.caption);
    EXPECT_EQ(r.action->text(), r.caption);
    EXPECT_EQ(r.action->shortcut(), r.key);
  }
  EXPECT_EQ(form->FileMenuItem->title(), "File");
  EXPECT_EQ(form->LanguageMenuItem->title(), "Language");
  EXPECT_FALSE(form->ZoomInItem->icon().isNull());
  EXPECT_FALSE(form->MoveLeftItem->icon().isNull());
}

TEST_F(MainWindowTest, EscClosesTheWindowThroughItsMenuShortcut) {
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_FALSE(form->isVisible());
}

TEST_F(MainWindowTest, OpensABoardThroughTheOpenCommand) {
  const QString path = OpenDemo();
  EXPECT_EQ(openDialogCalls, 1);
  EXPECT_TRUE(S().View.BoardShown);
  EXPECT_EQ(form->windowTitle(), "Tavira Kerrow    " + path);
  EXPECT_EQ(S().Board.PinCount, 7);
  EXPECT_EQ(S().Board.NailCount, 5);
  EXPECT_EQ(Panel(0), "Top View (Pin Map)");
  EXPECT_EQ(Panel(1), "Rotate 0,Rate=1");
  EXPECT_TRUE(form->ShowPinMapItem->isChecked());
  EXPECT_EQ(form->LoadingWindowCount, 3);
  EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
  form->Image->Bitmap().save("/tmp/kb/open.png");
}

}  // namespace
}  // namespace kerrow::ui::test
