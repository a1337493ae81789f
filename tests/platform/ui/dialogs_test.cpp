#include "dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace platform {
namespace {

// Runs act on the modal dialog once it is open; a fallback closes whatever
// is open so that a failing test cannot hang.
void WhenModalOpens(std::function<void(QWidget*)> act) {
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

QLineEdit* Edit(QWidget* dialog) { return dialog->findChild<QLineEdit*>("InputBoxEdit"); }
void Press(QWidget* dialog, QDialogButtonBox::StandardButton which) {
  dialog->findChild<QDialogButtonBox*>("InputBoxButtons")->button(which)->click();
}

TEST(InputBox, ReturnsExactlyWhatWasTyped) {
  QString title, prompt, initial;
  WhenModalOpens([&](QWidget* d) {
    EXPECT_EQ(d->objectName(), "InputBox");
    title = d->windowTitle();
    prompt = d->findChild<QLabel*>("InputBoxPrompt")->text();
    QLineEdit* edit = Edit(d);
    initial = edit->text();
    EXPECT_EQ(edit->selectedText(), "12");
    QTest::keyClicks(edit, " u1.10 ");  // replaces the selection
    Press(d, QDialogButtonBox::Ok);
  });
  std::optional<QString> r = InputBox(nullptr, "Find Nail", "Nail number", "12");
  EXPECT_EQ(title, "Find Nail");
  EXPECT_EQ(prompt, "Nail number");
  EXPECT_EQ(initial, "12");
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, " u1.10 ");
}

TEST(InputBox, EmptyTextIsAnAnswer) {
  WhenModalOpens([](QWidget* d) {
    Edit(d)->clear();
    QTest::keyClick(Edit(d), Qt::Key_Return);  // Enter presses OK
  });
  std::optional<QString> r = InputBox(nullptr, "T", "P", "x");
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, "");
}

TEST(InputBox, CancelGivesNothing) {
  WhenModalOpens([](QWidget* d) {
    QTest::keyClicks(Edit(d), "abc");
    Press(d, QDialogButtonBox::Cancel);
  });
  EXPECT_FALSE(InputBox(nullptr, "T", "P", ""));
  WhenModalOpens([](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); });
  EXPECT_FALSE(InputBox(nullptr, "T", "P", ""));
}

TEST(InputBox, OffersCompletionsCaseInsensitively) {
  int count = -1;
  bool popupShown = false;
  QString typed;
  WhenModalOpens([&](QWidget* d) {
    QLineEdit* edit = Edit(d);
    ASSERT_TRUE(edit->completer());
    QTest::keyClicks(edit, "u1");
    count = edit->completer()->completionCount();
    QAbstractItemView* popup = edit->completer()->popup();
    popupShown = popup->isVisible();
    typed = edit->text();
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    Press(d, QDialogButtonBox::Ok);
  });
  std::optional<QString> r =
      InputBox(nullptr, "Find Component", "Name", "", {"U1", "R5", "U10", "C3"});
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(popupShown);
  EXPECT_EQ(typed, "u1");
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, "U10");
}

TEST(InputBox, TypedTextStaysWhenNoCompletionIsPicked) {
  WhenModalOpens([](QWidget* d) {
    QTest::keyClicks(Edit(d), "r");
    Edit(d)->completer()->popup()->hide();
    Press(d, QDialogButtonBox::Ok);
  });
  std::optional<QString> r = InputBox(nullptr, "T", "P", "", {"R5", "R6"});
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, "r");
}

TEST(ShowMessage, ModalWithOk) {
  QString text;
  WhenModalOpens([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->objectName(), "MessageBox");
    text = box->text();
    box->button(QMessageBox::Ok)->click();
  });
  ShowMessage(nullptr, "No Nails Data !!");
  EXPECT_EQ(text, "No Nails Data !!");
}

TEST(ShowError, CriticalBox) {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString text;
  WhenModalOpens([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->objectName(), "ErrorBox");
    icon = box->icon();
    text = box->text();
    box->button(QMessageBox::Ok)->click();
  });
  ShowError(nullptr, "'abc' is not a valid integer value");
  EXPECT_EQ(icon, QMessageBox::Critical);
  EXPECT_EQ(text, "'abc' is not a valid integer value");
}

}  // namespace
}  // namespace platform
