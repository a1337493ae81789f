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
#include <utility>

#include "modal_dialogs.h"
#include "window_border.h"

namespace platform {
namespace {

QLineEdit* Edit(QWidget* dialog) {
  return dialog->findChild<QLineEdit*>("InputBoxEdit");
}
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
    popupShown = edit->completer()->popup()->isVisible();
    typed = edit->text();
    Press(d, QDialogButtonBox::Cancel);
  });
  EXPECT_FALSE(InputBox(nullptr, "Find Component", "Name", "", {"U1", "R5", "U10", "C3"}));
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(popupShown);
  EXPECT_EQ(typed, "u1");
}

// Enter while the completion list showed only closed the list; OK needed a
// second Enter. One Enter now answers, with the typed text or the entry the
// list was moved to.
TEST(InputBox, OneEnterAnswersWhileTheCompletionListShows) {
  const struct {
    const char* typed;
    int downs;
    const char* answer;
  } cases[] = {{"u1", 0, "u1"}, {"u1", 1, "U1"}, {"u1", 2, "U10"}, {"r", 1, "R5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("%1, %2 down").arg(c.typed).arg(c.downs).toStdString());
    bool listShown = false;
    WhenModalOpens([&](QWidget* d) {
      QTest::keyClicks(Edit(d), c.typed);
      QAbstractItemView* popup = Edit(d)->completer()->popup();
      listShown = popup->isVisible();
      for (int i = 0; i < c.downs; ++i)
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Down);
      QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
    });
    std::optional<QString> r =
        InputBox(nullptr, "Find Component", "Name", "", {"U1", "R5", "U10", "C3"});
    EXPECT_TRUE(listShown);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, c.answer);
  }
}

TEST(InputBox, TheCompletionListLeavesTheButtonsFree) {
  QRect list, ok, cancel;
  WhenModalOpens([&](QWidget* d) {
    QTest::keyClicks(Edit(d), "u");
    QAbstractItemView* popup = Edit(d)->completer()->popup();
    ASSERT_TRUE(popup->isVisible());
    list = QRect(popup->mapToGlobal(QPoint(0, 0)), popup->size());
    auto* buttons = d->findChild<QDialogButtonBox*>("InputBoxButtons");
    for (auto [which, rect] :
         {std::pair{QDialogButtonBox::Ok, &ok}, std::pair{QDialogButtonBox::Cancel, &cancel}}) {
      QPushButton* b = buttons->button(which);
      *rect = QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
    }
    Press(d, QDialogButtonBox::Cancel);
  });
  InputBox(nullptr, "T", "P", "", {"U1", "U2", "U3", "U4", "U5", "U6", "U7", "U8"});
  ASSERT_FALSE(list.isEmpty());
  EXPECT_FALSE(list.intersects(ok)) << "list covers OK";
  EXPECT_FALSE(list.intersects(cancel)) << "list covers Cancel";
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

// The captions the program's language gives the standard buttons.
TEST(Dialogs, StandardButtonsSayWhatTheyAreGiven) {
  const ButtonTexts chinese{QString::fromUtf8(u8"確定"), QString::fromUtf8(u8"取消")};
  QString ok, cancel;
  WhenModalOpens([&](QWidget* d) {
    auto* buttons = d->findChild<QDialogButtonBox*>("InputBoxButtons");
    ok = buttons->button(QDialogButtonBox::Ok)->text();
    cancel = buttons->button(QDialogButtonBox::Cancel)->text();
    Press(d, QDialogButtonBox::Cancel);
  });
  InputBox(nullptr, "T", "P", "", {}, chinese);
  EXPECT_EQ(ok, chinese.Ok);
  EXPECT_EQ(cancel, chinese.Cancel);

  QString boxOk;
  WhenModalOpens([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_TRUE(box);
    boxOk = box->button(QMessageBox::Ok)->text();
    box->button(QMessageBox::Ok)->click();
  });
  ShowMessage(nullptr, "No Nails Data !!", chinese);
  EXPECT_EQ(boxOk, chinese.Ok);
}

// Titles showed cut ("K..." on a message box, "Find Nail (B...il Number)");
// every dialog is now wide enough for its title, and none can be minimised
// or maximised.
TEST(Dialogs, RoomForTheTitleAndADialogBorder) {
  const QString title = "Find Nail (By Nail Number)";
  auto check = [](QWidget* d, const QString& shownTitle) {
    EXPECT_GE(d->width(), TitleBarWidth(shownTitle)) << shownTitle.toStdString();
    const Qt::WindowFlags f = d->windowFlags();
    EXPECT_TRUE(f & Qt::CustomizeWindowHint);
    EXPECT_FALSE(f & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
  };
  WhenModalOpens([&](QWidget* d) {
    check(d, title);
    Press(d, QDialogButtonBox::Cancel);
  });
  InputBox(nullptr, title, "Input Nail Number", "0");
  WhenModalOpens([&](QWidget* w) {
    check(w, w->windowTitle());
    qobject_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click();
  });
  ShowMessage(nullptr, "OK");
  EXPECT_GT(TitleBarWidth(title), TitleBarWidth("Find"));
}

TEST(SetBorder, CaptionOnlyKeepsTheTypeAndStaysOnTop) {
  QWidget window(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
  SetBorder(window, Border::CaptionOnly);
  const Qt::WindowFlags f = window.windowFlags();
  EXPECT_EQ(f & Qt::WindowType_Mask, Qt::Window);
  EXPECT_TRUE(f & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(f & Qt::CustomizeWindowHint);
  EXPECT_TRUE(f & Qt::WindowTitleHint);
  EXPECT_FALSE(
      f & (Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint));
}

}  // namespace
}  // namespace platform
