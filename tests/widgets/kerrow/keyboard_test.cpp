// Key routing (menu shortcuts first, then FormKeyDown and
// FormKeyPress), buttons pressed for keyed commands, the wheel and the
// extents message; the loading window's keys; the activation rule.
#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include "color_panel.h"
#include "image_widget.h"
#include "logo_form.h"
#include "ui_fixture.h"
#include "window_dialogs.h"

namespace kerrow::ui::test {

namespace {

using KeyboardTest = WindowTest;

void Wheel(TGraphicForm& form, int delta) {
  const QPointF pos(300, 300);
  QWheelEvent event(pos, form.Image->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  // A wheel event that did not come from the window system is not passed on
  // to parents: give it to the window, where the image's wheel ends up.
  QApplication::sendEvent(&form, &event);
}

TEST_F(KeyboardTest, ShiftCOpensTheColourPanelAndCFindsAComponentPin) {
  QTest::keyClick(form.get(), Qt::Key_C, Qt::ShiftModifier);
  EXPECT_TRUE(form->SetColorPanel->isVisible());
  EXPECT_TRUE(inputTitles.isEmpty());
  OpenDemo();
  QTest::keyClick(form.get(), Qt::Key_C);
  EXPECT_EQ(inputTitles, QStringList{"Find Component Pin"});
  // With Caps Lock the key arrives as C with the text "C": still the pin find.
  QTest::sendKeyEvent(QTest::Click, form.get(), Qt::Key_C, QString("C"), Qt::NoModifier);
  EXPECT_EQ(inputTitles.size(), 2);
}

TEST_F(KeyboardTest, PlusAndMinusZoomWithTheirButtonsPressed) {
  OpenDemo();
  QStringList pressed;
  form->AfterDrawHook = [&] {
    if (form->IncreaseTB->isDown()) pressed << "IncreaseTB";
    if (form->DecreaseTB->isDown()) pressed << "DecreaseTB";
  };
  QTest::keyClick(form.get(), Qt::Key_Plus, Qt::NoModifier);
  EXPECT_FLOAT_EQ(S().View.Rate_f, 1.1f);
  QTest::keyClick(form.get(), Qt::Key_Minus);
  EXPECT_FLOAT_EQ(S().View.Rate_f, 1.0f);
  EXPECT_EQ(pressed, (QStringList{"IncreaseTB", "DecreaseTB"}));
  EXPECT_FALSE(form->IncreaseTB->isDown());
  EXPECT_FALSE(form->DecreaseTB->isDown());
}

TEST_F(KeyboardTest, HomeFitsWithoutPressingFitTB) {
  OpenDemo();
  form->IncreaseTBClick();
  bool fitDown = false;
  form->AfterDrawHook = [&] { fitDown = fitDown || form->FitTB->isDown(); };
  QTest::keyClick(form.get(), Qt::Key_Home);
  EXPECT_FLOAT_EQ(S().View.Rate_f, 1.0f);
  EXPECT_FALSE(fitDown);
}

TEST_F(KeyboardTest, ArrowKeysMoveWithTheirButtonsPressed) {
  OpenDemo();
  const int x = S().View.MoveOffsetX_i, y = S().View.MoveOffsetY_i;
  QStringList pressed;
  form->AfterDrawHook = [&] {
    for (QToolButton* b : {form->MoveLeftTB, form->MoveRightTB, form->MoveUpTB, form->MoveDownTB})
      if (b->isDown()) pressed << b->objectName();
  };
  QTest::keyClick(form.get(), Qt::Key_Left);
  QTest::keyClick(form.get(), Qt::Key_Up);
  QTest::keyClick(form.get(), Qt::Key_Right);
  QTest::keyClick(form.get(), Qt::Key_Right);
  QTest::keyClick(form.get(), Qt::Key_Down);
  EXPECT_EQ(S().View.MoveOffsetX_i, x + 20);
  EXPECT_EQ(S().View.MoveOffsetY_i, y);
  EXPECT_EQ(pressed,
            (QStringList{"MoveLeftTB", "MoveUpTB", "MoveRightTB", "MoveRightTB", "MoveDownTB"}));
}

TEST_F(KeyboardTest, LettersGoThroughTheMenuAndShiftedLettersThroughKeyPress) {
  OpenDemo();
  QStringList pressed;
  form->AfterDrawHook = [&] {
    if (form->MirrorTB->isDown()) pressed << "MirrorTB";
  };
  QTest::keyClick(form.get(), Qt::Key_M);
  EXPECT_TRUE(S().View.Mirror_fg);
  EXPECT_TRUE(pressed.isEmpty());  // the menu shortcut presses no button
  QTest::keyClick(form.get(), Qt::Key_M, Qt::ShiftModifier);
  EXPECT_FALSE(S().View.Mirror_fg);
  EXPECT_EQ(pressed, QStringList{"MirrorTB"});
  QTest::keyClick(form.get(), Qt::Key_B, Qt::ShiftModifier);
  EXPECT_FALSE(S().View.Top_fg);
  QTest::keyClick(form.get(), Qt::Key_T);
  EXPECT_TRUE(S().View.Top_fg);
  QTest::keyClick(form.get(), Qt::Key_L);
  EXPECT_EQ(S().View.Rotate_i, 1);
  QTest::keyClick(form.get(), Qt::Key_R, Qt::ShiftModifier);
  EXPECT_EQ(S().View.Rotate_i, 0);
  QTest::keyClick(form.get(), Qt::Key_F);
  EXPECT_TRUE(S().View.Flip_fg);
  QTest::keyClick(form.get(), Qt::Key_N, Qt::ShiftModifier);
  EXPECT_EQ(inputTitles.last(), "Find Nail (By Nail Number)");
  QTest::keyClick(form.get(), Qt::Key_D, Qt::ShiftModifier);
  EXPECT_EQ(inputTitles.last(), "Find Component Part");
  QTest::keyClick(form.get(), Qt::Key_J);
  EXPECT_EQ(inputTitles.last(), "Find Nail (By Net Name)");
}

TEST_F(KeyboardTest, AltChordsReachTheirMenuItems) {
  OpenDemo();
  QTest::keyClick(form.get(), Qt::Key_P, Qt::AltModifier);
  EXPECT_TRUE(S().Checks.ShowHidePartNameItem);
  EXPECT_TRUE(messages.isEmpty());  // Alt+P only toggles part names
  QTest::keyClick(form.get(), Qt::Key_N, Qt::AltModifier);
  EXPECT_TRUE(S().Checks.ShowHideNailNumberItem);
  S().Board.Pins[0].Selected = true;
  QTest::keyClick(form.get(), Qt::Key_C, Qt::AltModifier);
  EXPECT_FALSE(S().Board.Pins[0].Selected);
  EXPECT_FALSE(S().Checks.ShowHidePartNameItem);
  QTest::keyClick(form.get(), Qt::Key_O, Qt::AltModifier);
  EXPECT_EQ(openDialogCalls, 2);
  QTest::keyClick(form.get(), Qt::Key_Delete);
  EXPECT_EQ(Panel(0), "");
}

TEST_F(KeyboardTest, PShowsTheExtentsWithAndWithoutShiftOrCtrl) {
  QTest::keyClick(form.get(), Qt::Key_P);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], "MaxX: -99999\nMinX: 99999\nMaxY: -99999\nMinY: 99999");
  QTest::keyClick(form.get(), Qt::Key_P, Qt::ShiftModifier);
  QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(messages.size(), 3);
  OpenDemo();
  QTest::keyClick(form.get(), Qt::Key_P);
  EXPECT_EQ(messages.last(), "MaxX: 810\nMinX: 100\nMaxY: 500\nMinY: 100");
}

TEST_F(KeyboardTest, TheWheelZoomsOnlyWithABoardShown) {
  int draws = 0;
  form->AfterDrawHook = [&] { ++draws; };
  Wheel(*form, 120);
  EXPECT_EQ(draws, 0);
  EXPECT_FLOAT_EQ(S().View.Rate_f, 1.0f);
  OpenDemo();
  bool increaseDown = false;
  form->AfterDrawHook = [&] { increaseDown = form->IncreaseTB->isDown(); };
  Wheel(*form, 120);
  EXPECT_FLOAT_EQ(S().View.Rate_f, 1.1f);
  EXPECT_TRUE(increaseDown);
  Wheel(*form, -240);
  EXPECT_NEAR(S().View.Rate_f, 0.9, 1e-5);
}

TEST_F(KeyboardTest, KeysOnTheLoadingWindowReachTheMainWindowsKeyPress) {
  OpenDemo();
  bool checked = false;
  form->OnLoadingWindowShown = [&](TLogoForm* logo) {
    if (checked) return;
    checked = true;
    EXPECT_EQ(logo->windowTitle(), "Read For Data");
    EXPECT_EQ(logo->UpMessageLabel->text(), "Please Wait!");
    EXPECT_EQ(logo->DownMessageLabel->text(), "Now Loading...");
    EXPECT_EQ(logo->width(), 318);
    EXPECT_EQ(logo->height(), 219);
    EXPECT_EQ(logo->UpMessageLabel->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(logo->DownMessageLabel->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(logo->isVisible());
    const bool mirror = S().View.Mirror_fg;
    QTest::keyClick(logo, Qt::Key_M);
    EXPECT_NE(S().View.Mirror_fg, mirror);
  };
  OpenThroughDialog(form->OpenDialogFileName());
  EXPECT_TRUE(checked);
}

TEST_F(KeyboardTest, AModalInputBoxClosingDoesNotRunFormActivate) {
  OpenDemo();
  form->ShowPinNailMapItemClick();
  ASSERT_EQ(S().View.MapLive_i, 6);
  const int activations = form->FormActivateCount;
  // The real input box, cancelled by the user.
  form->Seams().InputBox = [this](const QString& title, const QString& prompt, const QString& start,
                                  const QStringList& completions) {
    return RunInputBox(form.get(), title, prompt, start, completions);
  };
  bool sawBox = false;
  QTimer::singleShot(0, form.get(), [&] {
    QWidget* box = QApplication::activeModalWidget();
    sawBox = box != nullptr;
    if (box) QTest::keyClick(box, Qt::Key_Escape);
  });
  QTimer::singleShot(3000, form.get(), [] {
    if (QWidget* box = QApplication::activeModalWidget()) box->close();
  });
  QTest::keyClick(form.get(), Qt::Key_N);
  EXPECT_TRUE(sawBox);
  QTest::qWait(50);
  EXPECT_EQ(form->FormActivateCount, activations);
  EXPECT_EQ(S().View.MapLive_i, 6);
}

TEST_F(KeyboardTest, TheLoadingWindowsReturnRunsFormActivate) {
  OpenDemo();
  form->ShowNailMapItemClick();  // stores the window in slot 4
  form->ShowPinMapItemClick();   // and in slot 2
  const int activations = form->FormActivateCount;
  OpenThroughDialog(form->OpenDialogFileName());
  EXPECT_EQ(form->FormActivateCount, activations + 3);
}

}  // namespace
}  // namespace kerrow::ui::test
