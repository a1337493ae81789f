// What an operator meets beyond the old window: Fit, remembered search
// entries, labelled fields, copying from the memo, and pan mode's status
// text.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTextCursor>
#include <QToolButton>
#include <functional>

#include "brd_view.h"
#include "search_entry_form.h"
#include "ui_fixture.h"

using namespace kerrowr4_ui_test;

TEST_F(R4UiTest, CtrlCInTheMemoCopiesItsSelection) {
  // The memo's context menu offers "Copy Ctrl+C", but the key opened the
  // Component Pin dialog. With a selection it now copies.
  OpenSmallBoard("10");
  QApplication::clipboard()->clear();
  form->Memo1->selectAll();
  EXPECT_EQ(KeyWithDialogs(Qt::Key_C, {Reject}, Qt::ControlModifier), 0);
  EXPECT_EQ(QApplication::clipboard()->text(), form->Memo1->toPlainText());
  EXPECT_EQ(View().SearchKind, kerrowr4::kSearchOpen);
  // Without a selection Ctrl+C is the C key, as before.
  QTextCursor cursor = form->Memo1->textCursor();
  cursor.clearSelection();
  form->Memo1->setTextCursor(cursor);
  EXPECT_EQ(KeyWithDialogs(Qt::Key_C, {Reject}, Qt::ControlModifier), 1);
  EXPECT_EQ(View().SearchKind, kerrowr4::kSearchComponentPin);
}

TEST_F(R4UiTest, PanModeEndedByAnyWayClearsItsStatusText) {
  // "Select view center" stayed in the status bar after pan mode ended.
  OpenSmallBoard("10");
  const struct {
    const char* name;
    std::function<void()> end;
  } ways[] = {
      {"Esc", [&] { Key(Qt::Key_Escape); }},
      {"click", [&] { QTest::mouseClick(form->PaintBox1, Qt::LeftButton, {}, QPoint(50, 50)); }},
      {"right click", [&] { QTest::mouseClick(form->PaintBox1, Qt::RightButton, {}, QPoint(5, 5)); }},
      {"menu", [&] { form->ShowAllPartsName1->trigger(); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    Key(Qt::Key_A);
    ASSERT_EQ(Panel(3), "Select view center");
    way.end();
    EXPECT_FALSE(View().PanMode);
    EXPECT_EQ(Panel(3), " ");
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
  }
  // The Pan item itself starts pan mode.
  form->Pan2->trigger();
  EXPECT_TRUE(View().PanMode);
}

TEST_F(R4UiTest, FitByKeyMenuAndToolButtonHomeKeepsTheDefault) {
  OpenSmallBoard("10");
  ASSERT_NE(form->FitTB, nullptr);
  EXPECT_EQ(form->menuBar()->cornerWidget(Qt::TopRightCorner), form->FitTB);
  EXPECT_EQ(form->Fit1->text(), "Fit");
  const int pw = form->PaintBox1->width(), ph = form->PaintBox1->height();
  kerrowr4::BrdViewState expected = View();
  kerrowr4::FitValues(Board(), expected, pw, ph);
  ASSERT_GT(expected.Scale, 0.1f);
  const std::function<void()> fits[] = {[&] { Key(Qt::Key_Z); }, [&] { form->Fit1->trigger(); },
                                        [&] { QTest::mouseClick(form->FitTB, Qt::LeftButton); }};
  for (const auto& fit : fits) {
    Key(Qt::Key_Home);
    EXPECT_FLOAT_EQ(View().Scale, 0.1f);
    fit();
    EXPECT_FLOAT_EQ(View().Scale, expected.Scale);
    EXPECT_EQ(View().XOffset, expected.XOffset);
    EXPECT_EQ(View().YOffset, expected.YOffset);
    // The board's width or height fills the paint box within one step.
    const double w = Board().BoardWidth * View().Scale, h = Board().BoardHeight * View().Scale;
    EXPECT_TRUE(w > pw - 2 - 10 || h > ph - 2 - 8) << w << " x " << h;
  }
  // Without a board the item is disabled.
  form->Close1Click();
  EXPECT_FALSE(form->Fit1->isEnabled());
}

TEST_F(R4UiTest, ResizingTheWindowKeepsTheBoardCentre) {
  OpenSmallBoard("10");
  const int pw = form->PaintBox1->width(), ph = form->PaintBox1->height();
  const kerrowr4::BrdViewState before = View();
  form->resize(form->width() + 40, form->height() + 30);
  QTest::qWait(50);
  form->PaintBox1->repaint();
  const int pw2 = form->PaintBox1->width(), ph2 = form->PaintBox1->height();
  ASSERT_NE(pw2, pw);
  // The board point at the old centre is at the new centre.
  EXPECT_EQ(View().XOffset + pw2 / 2, before.XOffset + pw / 2);
  EXPECT_EQ(View().YOffset + ph2 / 2, before.YOffset + ph / 2);
}

TEST_F(R4UiTest, SearchDialogsRememberTheLastEntriesAndEnterRepeats) {
  OpenSmallBoard("10");
  auto fill = [](QString a, QString b, QString c) {
    return [=](QWidget*) {
      auto* d = qobject_cast<kerrowr4::ui::SearchEntryForm*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      d->Edit1->setText(a);
      d->Edit2->setText(b);
      d->Edit3->setText(c);
      QTest::mouseClick(d->Button1, Qt::LeftButton);
    };
  };
  EXPECT_EQ(KeyWithDialogs(Qt::Key_N, {fill("gnd", "", "sig")}), 1);
  EXPECT_EQ(MemoLines().size(), 2);
  Key(Qt::Key_Delete);
  // Enter reopens the net dialog with the entries (as converted); one more
  // Enter runs them again.
  QStringList shown;
  EXPECT_EQ(KeyWithDialogs(Qt::Key_Return,
                           {[&](QWidget*) {
                             auto* d = form->FormSignal;
                             shown << d->Edit1->text() << d->Edit2->text() << d->Edit3->text();
                             EXPECT_EQ(QApplication::focusWidget(), d->Edit1);
                             EXPECT_EQ(d->Edit1->selectedText(), "GND");
                             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                           }}),
            1);
  EXPECT_EQ(shown, QStringList({"GND", "", "SIG"}));
  EXPECT_EQ(MemoLines(), QStringList({"Net #1 GND ,$1 %U1.1,R2.1,", "Net #3 SIG ,$7 %U1.3,R2.2,"}));
  // Typing ends the repeat: Enter moves to the next edit again, whose
  // remembered text is selected and replaced by what is typed.
  EXPECT_EQ(KeyWithDialogs(Qt::Key_Return,
                           {[&](QWidget*) {
                             QTest::keyClicks(QApplication::focusWidget(), "vcc");
                             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                             EXPECT_EQ(QApplication::focusWidget(), form->FormSignal->Edit2);
                             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                             QTest::keyClicks(QApplication::focusWidget(), "gnd");
                             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                           }}),
            1);
  EXPECT_EQ(MemoLines(), QStringList({"Net #2 VCC ,$2 %U1.2,J3.1,", "Net #1 GND ,$1 %U1.1,R2.1,"}));
  // Each kind keeps its own: the open search starts empty.
  EXPECT_EQ(KeyWithDialogs(Qt::Key_O, {[&](QWidget*) {
                             EXPECT_EQ(form->FormSignal->Edit1->text(), "");
                             Reject(QApplication::activeModalWidget());
                           }}),
            1);
}

TEST_F(R4UiTest, SearchDialogFieldsAreLabelledForWhatTheyTake) {
  OpenSmallBoard("10");
  const struct {
    Qt::Key key;
    const char* caption;
    const char* word;
    const char* takes;
  } cases[] = {
      {Qt::Key_O, "OPEN", "Nail", "nail number"},
      {Qt::Key_S, "SHORT", "Nail", "nail number"},
      {Qt::Key_C, "COMPONENT PIN", "Pin", "part.pin, e.g. U1.10"},
      {Qt::Key_N, "NET NAME", "Net", "net name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(KeyWithDialogs(c.key, {[&](QWidget* w) {
                               auto* d = form->FormSignal;
                               EXPECT_EQ(w->windowTitle(), c.caption);
                               QLabel* labels[3] = {d->Label1, d->Label2, d->Label3};
                               for (int k = 1; k <= 3; ++k) {
                                 EXPECT_EQ(labels[k - 1]->text(), QString("%1 (%2)").arg(c.word).arg(k));
                                 EXPECT_EQ(labels[k - 1]->buddy(), d->EditOf(k));
                                 EXPECT_EQ(d->EditOf(k)->placeholderText(), c.takes);
                               }
                               Reject(w);
                             }}),
              1);
  }
  EXPECT_EQ(form->FormDevice->Edit1->placeholderText(), "part name");
}
