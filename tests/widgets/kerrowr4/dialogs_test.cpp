// The dialogs: TFormSignal and TFormDevice (Enter from edit to edit, Esc,
// OK and Cancel), the searches run through them, conversion errors in the
// error display, Set Default Size and its .con file, help and about.
#include <QFrame>
#include <QGridLayout>
#include <QPushButton>
#include <iterator>

#include "about_box.h"
#include "form_help.h"
#include "form_set_default_size.h"
#include "search_entry_form.h"
#include "ui_fixture.h"

using namespace kerrowr4_ui_test;
using kerrowr4::ui::SearchEntryForm;

namespace {

// Types text into the focused edit and presses Enter there.
void TypeAndEnter(const QString& text) {
  // TypeAndEnter types into whichever widget holds focus at the time. Three calls in a row
  // therefore rely on each Enter moving focus on to the next edit.
  QWidget* w = QApplication::focusWidget();
  ASSERT_NE(w, nullptr);
  // QTest::keyClicks takes only Latin-1 letters; others go in one by one.
  for (const QChar ch : text) {
    // Characters below 0x80 go through keyClicks. Any other character goes as a single key event
    // with Key_unknown and the character as its text, so the edit inserts it from the text alone.
    if (ch.unicode() < 0x80)
      QTest::keyClicks(w, QString(ch));
    else
      QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
  // Enter is sent even when the text is empty, so an empty entry still moves focus on. The third
  // Enter confirms the dialog.
  QTest::keyClick(w, Qt::Key_Return);
}

// An answer that fills the three entries of a search dialog with Enter.
ModalScript::Answer Entries(QString e1, QString e2 = {}, QString e3 = {}) {
  // The lambda captures the three strings by value because it runs later, when ModalScript meets
  // the dialog, after Entries has returned. The defaults still send Enter, so Entries("u1.2")
  // confirms with edits 2 and 3 left empty.
  return [=](QWidget*) {
    TypeAndEnter(e1);
    TypeAndEnter(e2);
    TypeAndEnter(e3);
  };
}

// ErrorText is shared by every test in this file and written only by TakeError. Each test that
// checks it clears it first, so a message from an earlier test cannot satisfy the check.
QString ErrorText;
// TakeError records the box's objectName and text, e.g. "ErrorBox: 'abc' is not a valid integer
// value", and accepts the box so the modal loop returns. Any other widget gives "not a message
// box" and is left open.
ModalScript::Answer TakeError = [](QWidget* w) {
  auto* box = qobject_cast<QMessageBox*>(w);
  ErrorText = box ? box->objectName() + ": " + box->text() : QString("not a message box");
  if (box) box->accept();
};

}  // namespace

// The signal dialog is expected to keep a tab stop on Edit1 only; its two buttons must take none.
TEST_F(R4UiTest, SignalDialogLooksAsDesigned) {
  kerrowr4::ui::TFormSignal& d = *form->FormSignal;
  EXPECT_EQ(d.windowTitle(), "Search Signal");
  EXPECT_EQ(d.size(), QSize(273, 226));
  EXPECT_EQ(d.Label1->text(), "Pin (1)");
  EXPECT_EQ(d.Label2->text(), "Pin (2)");
  EXPECT_EQ(d.Label3->text(), "Pin (3)");
  EXPECT_EQ(d.Label1->palette().color(QPalette::WindowText), QColor(255, 255, 255));
  EXPECT_EQ(d.Label2->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(d.Label3->palette().color(QPalette::WindowText), QColor(0, 255, 255));
  EXPECT_TRUE(d.Label1->font().bold());
  EXPECT_TRUE(d.Label1->font().italic());
  EXPECT_EQ(d.palette().color(QPalette::Window), QColor(0, 0, 0));
  EXPECT_EQ(d.Button1->text(), "OK");
  EXPECT_EQ(d.Button2->text(), "Cancel");
  // OK and Cancel take no tab stop.
  EXPECT_FALSE(d.Button1->focusPolicy() & Qt::TabFocus);
  EXPECT_FALSE(d.Button2->focusPolicy() & Qt::TabFocus);
  EXPECT_TRUE(d.Edit1->focusPolicy() & Qt::TabFocus);
}

// Unlike the signal dialog, no widget here takes a tab stop, the edits included, so only Enter
// moves between them.
TEST_F(R4UiTest, DeviceDialogLooksAsDesigned) {
  kerrowr4::ui::TFormDevice& d = *form->FormDevice;
  EXPECT_EQ(d.windowTitle(), "Search Device");
  EXPECT_EQ(d.size(), QSize(275, 226));
  EXPECT_EQ(d.Label1->text(), "Device(1)");
  EXPECT_EQ(d.Label2->text(), "Device(2)");
  EXPECT_EQ(d.Label3->text(), "Device(3)");
  EXPECT_EQ(d.Label2->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(d.Button1->palette().color(QPalette::ButtonText), QColor(0, 128, 128));
  EXPECT_EQ(d.Button2->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
  for (QWidget* w :
       std::initializer_list<QWidget*>{d.Edit1, d.Edit2, d.Edit3, d.Button1, d.Button2})
    EXPECT_FALSE(w->focusPolicy() & Qt::TabFocus);
}

// The same script runs on both dialogs through their SearchEntryForm base. Return and keypad Enter
// both advance focus, and the dialog stays visible until Enter on the third edit. Edit2, skipped,
// comes back as an empty Entry(2).
TEST_F(R4UiTest, EnterMovesFromEditToEditAndConfirmsOnTheThird) {
  for (SearchEntryForm* d :
       std::initializer_list<SearchEntryForm*>{form->FormSignal, form->FormDevice}) {
    SCOPED_TRACE(d->objectName().toStdString());
    QStringList focus;
    bool confirmed = false;
    // focus is recorded once, as the dialog first appears, so it shows which edit Execute focuses
    // at the start.
    ModalScript script({[&](QWidget*) {
      focus << QApplication::focusWidget()->objectName();
      QTest::keyClicks(d->Edit1, "a1");
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      EXPECT_EQ(QApplication::focusWidget(), d->Edit2);
      EXPECT_TRUE(d->isVisible());
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
      EXPECT_EQ(QApplication::focusWidget(), d->Edit3);
      QTest::keyClicks(d->Edit3, "c3");
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }});
    // The name is set before Execute so that the script's first read of the focused widget's name
    // can be compared with "Edit1".
    d->Edit1->setObjectName("Edit1");
    script.Run([&] { confirmed = d->Execute(); });
    EXPECT_EQ(focus, QStringList({"Edit1"}));
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(d->Entry(1), "a1");
    EXPECT_EQ(d->Entry(2), "");
    EXPECT_EQ(d->Entry(3), "c3");
  }
}

// Esc after one Enter, with focus on Edit2, still cancels. Seen() of 1 shows that only this one
// dialog appeared.
TEST_F(R4UiTest, EscOkAndCancelCloseTheDialogs) {
  for (SearchEntryForm* d :
       std::initializer_list<SearchEntryForm*>{form->FormSignal, form->FormDevice}) {
    SCOPED_TRACE(d->objectName().toStdString());
    bool confirmed = true;
    ModalScript esc({[&](QWidget*) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }});
    esc.Run([&] { confirmed = d->Execute(); });
    EXPECT_EQ(esc.Seen(), 1);
    EXPECT_FALSE(confirmed);
    EXPECT_FALSE(d->Confirmed());

    ModalScript ok({[&](QWidget*) { QTest::mouseClick(d->Button1, Qt::LeftButton); }});
    ok.Run([&] { confirmed = d->Execute(); });
    EXPECT_TRUE(confirmed);

    ModalScript cancel({[&](QWidget*) { QTest::mouseClick(d->Button2, Qt::LeftButton); }});
    cancel.Run([&] { confirmed = d->Execute(); });
    EXPECT_FALSE(confirmed);

    // Every showing starts with empty edits and unconfirmed.
    d->Edit2->setText("left over");
    // Edit2 is filled before Execute. The script then checks that Execute empties it and clears
    // Confirmed at every showing, and Reject closes the dialog.
    ModalScript look({[&](QWidget*) {
      EXPECT_TRUE(d->Edit2->text().isEmpty());
      EXPECT_FALSE(d->Confirmed());
      Reject(d);
    }});
    look.Run([&] { d->Execute(); });
  }
}

// KeyWithDialogs returns 1, the number of dialogs met. The entries "1", "" and "7" give two memo
// lines, one per non-empty entry in entry order. The first nail ends up selected and the third
// carries mark 3.
TEST_F(R4UiTest, OpenSearchThroughTheDialogMarksAndReports) {
  OpenSmallBoard("10");
  EXPECT_EQ(KeyWithDialogs(Qt::Key_O, {Entries("1", "", "7")}), 1);
  const QStringList memo = MemoLines();
  ASSERT_EQ(memo.size(), 2);
  EXPECT_TRUE(memo[0].startsWith("$1 ,Net #1 GND  %U1.1,")) << memo[0].toStdString();
  EXPECT_TRUE(memo[1].startsWith("$7 ,Net #3 SIG  %U1.3,")) << memo[1].toStdString();
  EXPECT_TRUE(Board().Nails[0].Selected);
  EXPECT_EQ(Board().Nails[2].Mark, 3);
}

// C, N and D take their entries in upper case. u1.2 is written back into Edit1 as U1.2, and the
// not-found lines quote NOPE and X9. After the device search the side panel reads BOTTOM.
TEST_F(R4UiTest, ComponentPinAndNetEntriesComeBackInUpperCase) {
  OpenSmallBoard("10");
  KeyWithDialogs(Qt::Key_C, {Entries("u1.2")});
  EXPECT_EQ(form->FormSignal->Edit1->text(), "U1.2");
  ASSERT_FALSE(MemoLines().isEmpty());
  EXPECT_TRUE(MemoLines()[0].startsWith("U1.2 ,Net #2 VCC ,$2  %")) << MemoLines()[0].toStdString();
  KeyWithDialogs(Qt::Key_N, {Entries("nope")});
  EXPECT_EQ(MemoLines(), QStringList({"Search Net NOPE not found !"}));
  KeyWithDialogs(Qt::Key_D, {Entries("r2", "x9")});
  EXPECT_EQ(MemoLines(), QStringList({"Device R2 .", "Search device X9 not found !"}));
  EXPECT_EQ(Panel(0), "BOTTOM");
}

TEST_F(R4UiTest, NetNamesBeyondAsciiAreFoundFromTheDialog) {
  // The dialog's text went to the search as Latin-1: 電源 became "??" and
  // was never found. Net 3 is 電源 in UTF-8, net 1 RéF with one Latin-1 byte.
  std::string board = SmallBoard();
  // Each replace overwrites the five characters of "3 SIG" or "1 GND" in place. The second literal
  // is split after \xE9 so that the hex escape ends there and does not take in the F.
  board.replace(board.find("3 SIG"), 5, "3 \xE9\x9B\xBB\xE6\xBA\x90");
  board.replace(board.find("1 GND"), 5,
                "1 R\xE9"
                "F");
  // An enabled Close1 shows that the board with these names opened.
  OpenThroughSeam(Write("names.brd", board));
  ASSERT_TRUE(form->Close1->isEnabled());
  const QString power = QString::fromUtf8("電源");
  // The second entry is typed as réf and found as RéF, so upper-casing reaches letters beyond
  // ASCII. Both memo lines show each name as the board holds it.
  KeyWithDialogs(Qt::Key_N, {Entries(power, QString::fromUtf8("réf"))});
  EXPECT_EQ(MemoLines(), QStringList({"Net #3 " + power + " ,$7 %U1.3,R2.2,",
                                      QString::fromUtf8("Net #1 RéF ,$1 %U1.1,R2.1,")}));
  EXPECT_EQ(form->FormSignal->Edit1->text(), power);
  EXPECT_EQ(form->FormSignal->Edit2->text(), QString::fromUtf8("RéF"));
  // An Open search by nail 7 must show the same non-ASCII net name in the Open line format.
  KeyWithDialogs(Qt::Key_O, {Entries("7")});
  ASSERT_FALSE(MemoLines().isEmpty());
  EXPECT_EQ(MemoLines()[0], "$7 ,Net #3 " + power + "  %U1.3,R2.2,");
}

TEST_F(R4UiTest, NonNumericOpenEntryShowsTheConversionErrorAndEndsTheCommand) {
  OpenSmallBoard("10");
  // Zooming in first means a view reset would show as a changed ZoomLevel. Two dialogs are
  // expected: the entry form, then the error box.
  Key(Qt::Key_Plus, Qt::KeypadModifier);
  const int level = View().ZoomLevel;
  ErrorText.clear();
  EXPECT_EQ(KeyWithDialogs(Qt::Key_S, {Entries("abc", "1"), TakeError}), 2);
  EXPECT_EQ(ErrorText, "ErrorBox: 'abc' is not a valid integer value");
  // Marks and memo already cleared; no view reset followed.
  EXPECT_TRUE(MemoLines().isEmpty());
  EXPECT_FALSE(Board().Nails[0].Selected);
  EXPECT_EQ(View().ZoomLevel, level);
}

TEST_F(R4UiTest, NonNumericPinNumberShowsTheConversionError) {
  OpenSmallBoard("10");
  ErrorText.clear();
  // The error quotes 'X', not 'x', and Edit1 is left as U1.X.
  KeyWithDialogs(Qt::Key_C, {Entries("U1.x"), TakeError});
  // The entry is converted to upper case before its pin number is read.
  EXPECT_EQ(ErrorText, "ErrorBox: 'X' is not a valid integer value");
  EXPECT_EQ(form->FormSignal->Edit1->text(), "U1.X");
}

// The dialog opens on the board's current size 10 with its range. Enter in the edit confirms 5,
// which is written to small.con and gives a Scale of 0.05, against 0.1 at size 10.
TEST_F(R4UiTest, SetDefaultSizeWritesTheConFile) {
  OpenSmallBoard("10");
  ModalScript script({[&](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), "Set Default Size");
    EXPECT_EQ(form->FormSetDefaultSize->EditDefaultSize->text(), "10");
    EXPECT_EQ(form->FormSetDefaultSize->LabelRange->text(), "from 2 to 10");
    form->FormSetDefaultSize->EditDefaultSize->setText("5");
    QTest::keyClick(form->FormSetDefaultSize->EditDefaultSize, Qt::Key_Return);
  }});
  script.Run([&] { form->SetDefaultSize1->trigger(); });
  EXPECT_EQ(script.Seen(), 1);
  EXPECT_EQ(Read("small.con"), "5");
  EXPECT_FLOAT_EQ(View().Scale, 0.05f);
  EXPECT_EQ(View().ZoomLevel, 5);
  EXPECT_EQ(View().DefaultSize, 5);
}

// A cancelled Set Default Size (Esc, or the title bar's close button) saved
// the typed value into the .con file and changed the view all the same.
TEST_F(R4UiTest, SetDefaultSizeCancelledChangesNothing) {
  // Escape and close() are the two ways out without OK. Each pass reopens the board, so small.con
  // and the view start again from 10.
  const std::function<void(QWidget*)> closes[] = {
      [](QWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); },
      [](QWidget* w) { w->close(); },  // what the title bar's close button does
  };
  for (const auto& close : closes) {
    OpenSmallBoard("10");
    ModalScript script({[&](QWidget* w) {
      form->FormSetDefaultSize->EditDefaultSize->setText("5");
      close(w);
    }});
    script.Run([&] { form->SetDefaultSize1->trigger(); });
    EXPECT_EQ(script.Seen(), 1);
    EXPECT_EQ(Read("small.con"), "10");
    EXPECT_FLOAT_EQ(View().Scale, 0.1f);
    EXPECT_EQ(View().DefaultSize, 10);
    // After a cancel the edit shows the kept 10 again, not the typed 5.
    EXPECT_EQ(form->FormSetDefaultSize->EditDefaultSize->text(), "10");
    // The board is closed so that the next pass's OpenSmallBoard starts from a fresh board.
    form->Close1Click();
  }
}

TEST_F(R4UiTest, SetDefaultSizeRefusesWhatTheBoardWouldNotOpenWith) {
  // 25 was saved and 10 came back on reopening (150 and 1 were saved as 2
  // without a word). The dialog states 2 to 10 and refuses anything else
  // with a message; nothing is saved or changed.
  for (const char* value : {"25", "150", "11", "1", "-3"}) {
    SCOPED_TRACE(value);
    OpenSmallBoard("10");
    ErrorText.clear();
    // The first answer fills the edit and accepts, and the second meets the refusal box. The
    // expected message quotes the typed value through %1.
    ModalScript script({[&](QWidget* w) {
                          form->FormSetDefaultSize->EditDefaultSize->setText(value);
                          Accept(w);
                        },
                        TakeError});
    script.Run([&] { form->SetDefaultSize1Click(); });
    EXPECT_EQ(ErrorText, QString("ErrorBox: Default Size must be from 2 to 10: a board opens at "
                                 "most at 10, so %1 would not come back.")
                             .arg(value));
    EXPECT_EQ(Read("small.con"), "10");
    EXPECT_FLOAT_EQ(View().Scale, 0.1f);
    EXPECT_EQ(View().DefaultSize, 10);
    form->Close1Click();
  }
}

TEST_F(R4UiTest, SetDefaultSizeWithTextShowsTheErrorAndWritesNothing) {
  OpenSmallBoard("10");
  ErrorText.clear();
  // Accepting the text "big" brings the same integer conversion box the searches show.
  ModalScript script({[&](QWidget* w) {
                        form->FormSetDefaultSize->EditDefaultSize->setText("big");
                        Accept(w);
                      },
                      TakeError});
  script.Run([&] { form->SetDefaultSize1Click(); });
  EXPECT_EQ(ErrorText, "ErrorBox: 'big' is not a valid integer value");
  EXPECT_EQ(Read("small.con"), "10");
  EXPECT_FLOAT_EQ(View().Scale, 0.1f);
  // The edit keeps what was typed for the next showing.
  EXPECT_EQ(form->FormSetDefaultSize->EditDefaultSize->text(), "big");
}

TEST_F(R4UiTest, HelpTableIsExactlyAsListed) {
  // The table left out R, W, the arrow keys, Enter, Delete, Esc and Ctrl+E,
  // which the window answers; they follow the thirteen old rows.
  const char* expected[][3] = {
      {"Zoom In", "+", "Double - Left"},
      {"Zoom Out", "-", "Single - Right"},
      {"View All", "Home", ""},
      {"Ask Point", "", "Single - Left"},
      {"Change Side", "Space", ""},
      {"Show All Part Name", "U", ""},
      {"Show All Nail Number", "L", ""},
      {"Open", "O", ""},
      {"Short", "S", ""},
      {"Net", "N", ""},
      {"Component Pin", "C", ""},
      {"Device", "D", ""},
      {"Pan", "A", ""},
      {"Leave Pan Mode", "Esc", "Single - Right"},
      {"Quarter Turn", "R", ""},
      {"Zoom Rectangle", "W", "Drag - Left"},
      {"Pan a Quarter Board", "Arrow Keys", ""},
      {"Fit", "Z", ""},
      {"Repeat Last Search", "Enter", ""},
      {"Clear All Selected", "Delete", ""},
      {"Export Picture", "Ctrl+E", ""},
      {"Copy Memo Selection", "Ctrl+C", ""},
      {"Open Repair List", "Ctrl+T", ""},
      {"Paste Repair List", "Ctrl+V", ""},
      {"Next Repair Item", "F3", ""},
      {"Previous Repair Item", "Shift+F3", ""},
      {"Repair Item Done", "Ctrl+K", ""},
      {"Done as REPLACED", "Ctrl+1", ""},
      {"Done as RESOLDERED", "Ctrl+2", ""},
      {"Done as BRIDGE_REMOVED", "Ctrl+3", ""},
      {"Done as NO_DEFECT_FOUND", "Ctrl+4", ""},
      {"Done as PROBE_CLEANED", "Ctrl+5", ""},
      {"Done as OTHER", "Ctrl+6", ""},
  };
  // kRows is taken from the table itself. The grid must have one heading row plus kRows rows, so
  // any extra or missing row fails the size check first.
  constexpr int kRows = static_cast<int>(std::size(expected));
  kerrowr4::ui::TFormHelp& help = *form->FormHelp;
  EXPECT_EQ(help.windowTitle(), "HELP");
  auto* grid = help.findChild<QGridLayout*>();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->rowCount(), kRows + 1);
  // cell maps a grid position to its label. Row 0 holds the headings, so expected row r is checked
  // against grid row r + 1.
  auto cell = [&](int r, int c) {
    return qobject_cast<QLabel*>(grid->itemAtPosition(r, c)->widget());
  };
  const char* headings[3] = {"ACTION", "KEYBOARD", "MOUSE"};
  const QColor colours[3] = {QColor(0, 0, 0), QColor(255, 0, 0), QColor(255, 0, 255)};
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(cell(0, c)->text(), headings[c]);
    EXPECT_TRUE(cell(0, c)->font().underline());
    EXPECT_TRUE(cell(0, c)->font().bold());
    EXPECT_EQ(cell(0, c)->palette().color(QPalette::WindowText), QColor(128, 128, 0));
  }
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < 3; ++c) {
      SCOPED_TRACE(expected[r][0]);
      EXPECT_EQ(cell(r + 1, c)->text(), expected[r][c]);
      EXPECT_TRUE(cell(r + 1, c)->font().bold());
      EXPECT_EQ(cell(r + 1, c)->palette().color(QPalette::WindowText), colours[c]);
    }
  }
  // A single push button is expected, so the help window has no second button.
  EXPECT_EQ(help.findChildren<QPushButton*>().size(), 1);
}

// The about box must show its version text and both pictures. Escape closes it, and TimedOut
// staying false shows that exec returned by itself rather than the script giving up.
TEST_F(R4UiTest, AboutBoxShowsVersionAndOurPictures) {
  kerrowr4::ui::TAboutBox& about = *form->AboutBox;
  EXPECT_EQ(about.windowTitle(), "About");
  EXPECT_EQ(about.Version->text(), "Version 3.0");
  EXPECT_TRUE(about.Version->font().bold());
  EXPECT_FALSE(about.ProductPicture->pixmap().isNull());
  EXPECT_FALSE(about.ProgramIcon->pixmap().isNull());
  EXPECT_EQ(about.Panel1->frameShadow(), QFrame::Sunken);
  EXPECT_FALSE(form->windowIcon().isNull());
  // Enter and Esc close it.
  ModalScript script({[&](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }});
  script.Run([&] { about.exec(); });
  EXPECT_EQ(script.Seen(), 1);
  EXPECT_FALSE(script.TimedOut());
}

// The dialogs offered minimise: minimising a modal one took the main window
// out of sight with it. Each has a dialog border: the caption, the
// system-menu icon and close, no minimise or maximise.
TEST_F(R4UiTest, EveryDialogHasADialogBorder) {
  // All five dialogs of the form are checked against the same border rules.
  const std::pair<QWidget*, const char*> dialogs[] = {
      {form->FormHelp, "FormHelp"},
      {form->FormSignal, "FormSignal"},
      {form->AboutBox, "AboutBox"},
      {form->FormSetDefaultSize, "FormSetDefaultSize"},
      {form->FormDevice, "FormDevice"}};
  for (const auto& [dialog, name] : dialogs) {
    SCOPED_TRACE(name);
    const Qt::WindowFlags f = dialog->windowFlags();
    // WindowType_Mask separates the window type from the hint bits, so a Dialog with any hints
    // compares equal. CustomizeWindowHint makes Qt use only the hints given, which keeps the
    // default minimise and maximise buttons off.
    EXPECT_EQ(f & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(f & Qt::CustomizeWindowHint);
    EXPECT_TRUE(f & Qt::WindowTitleHint);
    EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(f & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  }
}
