// The Find Net dialog in both modes, driven as a modal dialog.
#include "find_net_form.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include "canvas/picture_export.h"
#include "color_panel.h"
#include "colour/shape_signs.h"
#include "mark_palette.h"
#include "ui_fixture.h"

namespace kerrow::ui::test {

namespace {

class FindNetFormTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    OpenDemo();
    dialog = form->FindNetForm();
  }
  // Runs a Find Net command; `act` works the dialog once it is up; a
  // fallback closes it so that a failing test cannot hang.
  void RunModal(void (TGraphicForm::*command)(), std::function<void()> act) {
    bool reached = false;
    QTimer::singleShot(0, dialog, [&] {
      reached = QApplication::activeModalWidget() == dialog;
      // Offscreen, a queued activation of the main window can land after the
      // dialog's own; a window manager gives a modal dialog the focus.
      dialog->activateWindow();
      QTest::qWait(10);
      act();
    });
    // Tied to the dialog: it dies with the test's window.
    QTimer::singleShot(5000, dialog, [d = dialog] {
      if (d->isVisible()) d->close();
    });
    (form.get()->*command)();
    EXPECT_TRUE(reached);
    EXPECT_FALSE(dialog->isVisible());
  }
  TFindNetForm* dialog = nullptr;
};

TEST_F(FindNetFormTest, IsMadeOnceWithItsControls) {
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->size(), QSize(276, 198));
  EXPECT_EQ(dialog->FindNet_1LabEdit->geometry(), QRect(32, 18, 207, 21));
  EXPECT_EQ(dialog->FindNet_2LabEdit->geometry(), QRect(32, 62, 207, 21));
  EXPECT_EQ(dialog->FindNet_3LabEdit->geometry(), QRect(32, 106, 207, 21));
  EXPECT_EQ(dialog->FindButton->geometry(), QRect(98, 142, 75, 25));
  EXPECT_EQ(dialog->FindNet_1LabEdit->palette().color(QPalette::Text), QColor(255, 0, 0));
  EXPECT_EQ(dialog->FindNet_2LabEdit->palette().color(QPalette::Text), QColor(0, 255, 0));
  EXPECT_EQ(dialog->FindNet_3LabEdit->palette().color(QPalette::Text), QColor(255, 128, 64));
  EXPECT_EQ(dialog->FindNet_3Label->palette().color(QPalette::WindowText), QColor(255, 143, 127));
  EXPECT_EQ(dialog->FindNet_1Label->text(), "1 :");
  EXPECT_TRUE(dialog->isModal());
}

TEST_F(FindNetFormTest, NetNameModeCaptionColourEnterAndSearch) {
  RunModal(&TGraphicForm::FindNetByNetNameItemClick, [&] {
    EXPECT_EQ(dialog->windowTitle(), "Find Net (By Net Name)");
    EXPECT_EQ(dialog->FindButton->text(), "Find");
    EXPECT_EQ(dialog->FindNetPanel->palette().color(QPalette::Window), QColor(166, 202, 240));
    EXPECT_EQ(dialog->focusWidget(), dialog->FindNet_1LabEdit);
    QTest::keyClicks(static_cast<QWidget*>(nullptr), "gnd");
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog->FindNet_2LabEdit);
    QTest::keyClicks(static_cast<QWidget*>(nullptr), " vcc ");
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog->FindNet_3LabEdit);
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Enter);  // runs the search
  });
  EXPECT_EQ(S().View.MapLive_i, 6);
  EXPECT_TRUE(form->ShowPinNailMapItem->isChecked());
  EXPECT_FLOAT_EQ(S().View.Rate_f, 1.0f);
  // GND: U1.1 (nail 12), R1.2 (0), C1.1 (9): entry 0 ends with 9.
  EXPECT_EQ(S().Search.OpenNetList[0], 9);
  // VCC: U1.2 (7), C1.2 (0).
  EXPECT_EQ(S().Search.OpenNetList[1], 0);
  // The empty third entry matches pins with an empty net name: none here.
  EXPECT_EQ(S().Search.OpenNetList[2], 0);
  ASSERT_EQ(S().Search.NetMarkCount, 5);
  EXPECT_EQ(S().Search.NetMarkList[0].PinIndex, 0);
  EXPECT_EQ(S().Search.NetMarkList[0].Entry, 0);
  EXPECT_EQ(S().Search.NetMarkList[3].PinIndex, 1);
  EXPECT_EQ(S().Search.NetMarkList[3].Entry, 1);
  EXPECT_EQ(S().Search.NetMarkPartNames[3], "U1");
  EXPECT_EQ(Panel(2), "9 , GND");
}

TEST_F(FindNetFormTest, NailNumberModeAndAPinInTwoEntries) {
  RunModal(&TGraphicForm::FindNetByNailNumberItemClick, [&] {
    EXPECT_EQ(dialog->windowTitle(), "Find Net (By Nail Number)");
    EXPECT_EQ(dialog->FindNetPanel->palette().color(QPalette::Window), QColor(192, 220, 192));
    dialog->FindNet_1LabEdit->setText("12");
    dialog->FindNet_2LabEdit->setText("-5");
    dialog->FindNet_3LabEdit->setText("12");
    dialog->FindButton->click();
  });
  EXPECT_EQ(S().Search.OpenNetList[0], 12);
  EXPECT_EQ(S().Search.OpenNetList[1], -5);
  EXPECT_EQ(S().Search.OpenNetList[2], 12);
  ASSERT_EQ(S().Search.NetMarkCount, 2);  // pin U1.1 once per entry
  EXPECT_EQ(S().Search.NetMarkList[0].Entry, 0);
  EXPECT_EQ(S().Search.NetMarkList[1].Entry, 2);
  EXPECT_EQ(S().Search.NetMarkList[1].PinIndex, 0);
  EXPECT_TRUE(S().Board.Nails[0].Selected);
}

TEST_F(FindNetFormTest, EscClosesWithoutSearching) {
  S().Board.Pins[0].Selected = true;
  RunModal(&TGraphicForm::FindNetByNetNameItemClick, [&] {
    QTest::keyClicks(static_cast<QWidget*>(nullptr), "GND");
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Escape);
  });
  EXPECT_TRUE(S().Board.Pins[0].Selected);
  EXPECT_EQ(S().Search.NetMarkCount, 0);
  EXPECT_EQ(S().View.MapLive_i, 2);
}

TEST_F(FindNetFormTest, FindClearsEarlierMarksEvenWhenNothingIsFound) {
  S().Board.Pins[6].Selected = true;
  RunModal(&TGraphicForm::FindNetByNailNumberItemClick, [&] {
    dialog->FindNet_1LabEdit->setText("abc");
    dialog->FindButtonClick();
  });
  EXPECT_FALSE(S().Board.Pins[6].Selected);
  EXPECT_EQ(S().Search.NetMarkCount, 0);
  EXPECT_EQ(S().View.MapLive_i, 6);
}

// A net typed and not found was told nowhere (the status bar named the
// nets found): the dialog's own line names the entries that found nothing,
// and the status bar keeps its texts.
TEST_F(FindNetFormTest, TypedNetsThatFindNothingAreNamedInTheDialogsLine) {
  EXPECT_EQ(dialog->NotFoundLine->text(), "");
  form->RunFindNet(kTextFindNetByNetName, "gnd", "", " n00042 ");
  EXPECT_EQ(dialog->NotFoundLine->text(), "Not Find:  3 : n00042");
  EXPECT_EQ(Panel(2), "9 , GND");
  form->RunFindNet(kTextFindNetByNailNumber, "12", "-5", "abc");
  EXPECT_EQ(dialog->NotFoundLine->text(), "Not Find:  2 : -5  3 : abc");
  // Every typed entry found: the line is empty again, and it is kept for
  // the next opening of the dialog.
  form->RunFindNet(kTextFindNetByNetName, "GND", "VCC", "");
  EXPECT_EQ(dialog->NotFoundLine->text(), "");
  form->RunFindNet(kTextFindNetByNetName, "NOPE", "", "");
  RunModal(&TGraphicForm::FindNetByNetNameItemClick, [&] {
    EXPECT_EQ(dialog->NotFoundLine->text(), "Not Find:  1 : NOPE");
    EXPECT_TRUE(dialog->NotFoundLine->isVisible());
    dialog->close();
  });
}

TEST(FindNetWithoutBoardTest, OpeningWithoutABoardDoesNothing) {
  TGraphicForm form;
  form.FindNetByNetNameItemClick();
  EXPECT_FALSE(form.FindNetForm()->isVisible());
}

TEST_F(FindNetFormTest, TheNetMarkListNeverOverruns) {
  // Every pin on one net, more pins than the list holds.
  BoardData& b = S().Board;
  b.PinCount = 12000;
  for (int i = 0; i < b.PinCount; ++i) {
    PinRecord& p = b.Pins[static_cast<size_t>(i)];
    p.PartName = "P" + std::to_string(i / 4) + "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    p.Side = "(T)";
    p.NetName = "BIG";
    p.PinNumber = i % 4 + 1;
    p.NailNumber = 0;
  }
  form->RunFindNet(kTextFindNetByNetName, "big", "big", "");
  EXPECT_EQ(S().Search.NetMarkCount, kNetMarkCapacity);
  EXPECT_EQ(dialog->OverflowCount, 24000 - kNetMarkCapacity);
  EXPECT_EQ(S().Search.NetMarkPartNames[0].size(), static_cast<size_t>(kSearchNameMax));
}

// Setup > Colour-blind safe: the set and its shapes are kept with the
// settings, the found-part frame follows the set, and Find Net's fields,
// marks and caption show the set's colours; choosing the default again
// brings back every colour and text as it was.
TEST_F(FindNetFormTest, ColourBlindSafeSetFromTheSetupMenu) {
  ASSERT_FALSE(form->ColourBlindSafeItem->isChecked());
  ASSERT_EQ(form->ColourBlindSafeItem->text(), "Colour-blind safe");
  form->ColourBlindSafeItem->trigger();
  EXPECT_EQ(S().Marks.Set, MarkSet::ColourBlindSafe);
  EXPECT_TRUE(form->ShapesOnMarksItem->isChecked());
  const MarkOptions stored = colour::LoadMarkOptions(kColorSettingsKey);
  EXPECT_EQ(stored.Set, MarkSet::ColourBlindSafe);
  EXPECT_TRUE(stored.Shapes);
  ColorSettings colors;
  LoadColorSettings(colors);
  EXPECT_EQ(colors.SearchDeviceBodyColor,
            DefaultColors(MarkSet::ColourBlindSafe).SearchDeviceBodyColor);

  const MarkColors& m = MarkColorsOf(MarkSet::ColourBlindSafe);
  RunModal(&TGraphicForm::FindNetByNetNameItemClick, [&] {
    EXPECT_EQ(dialog->FindNet_1LabEdit->palette().color(QPalette::Text), ToQColor(m.Net[0]));
    EXPECT_EQ(dialog->FindNet_3LabEdit->palette().color(QPalette::Base), QColor(Qt::black));
    EXPECT_TRUE(dialog->FindNet_2Label->text().startsWith("2 "));
    EXPECT_NE(dialog->FindNet_2Label->text(), "2 :");
    dialog->SetEntries("GND", "VCC", "NC");
    dialog->FindButtonClick();
  });
  const QPoint gnd = PinPoint(*form, 0);  // U1.1 on GND
  EXPECT_TRUE(ColourNear(*form, gnd.x(), gnd.y(), 4, m.Net[0]));
  EXPECT_FALSE(ColourNear(*form, gnd.x(), gnd.y(), 4, platform::colors::Red));
  const canvas::PictureCaption caption = form->CurrentCaption();
  ASSERT_FALSE(caption.Keys.empty());
  EXPECT_EQ(caption.Keys[0].Color, m.Net[0]);
  // The caption shows each net's shape beside its colour.
  const QString ring = QString::fromUtf8(colour::ShapeSign(colour::MarkShape::Ring));
  EXPECT_EQ(caption.Keys[0].Sign, ring);
  EXPECT_FALSE(caption.Keys[0].Text.contains(ring)) << caption.Keys[0].Text.toStdString();

  form->ColourBlindSafeItem->trigger();
  EXPECT_EQ(S().Marks.Set, MarkSet::Default);
  EXPECT_FALSE(S().Marks.Shapes);
  EXPECT_EQ(S().Colors.SearchDeviceBodyColor, ColorSettings{}.SearchDeviceBodyColor);
  EXPECT_TRUE(ColourNear(*form, gnd.x(), gnd.y(), 4, platform::colors::Red));
  EXPECT_TRUE(form->CurrentCaption().Keys[0].Sign.isEmpty());
  RunModal(&TGraphicForm::FindNetByNetNameItemClick, [&] {
    EXPECT_EQ(dialog->FindNet_2Label->text(), "2 :");
    EXPECT_EQ(dialog->FindNet_3Label->palette().color(QPalette::WindowText), QColor(255, 143, 127));
    dialog->close();
  });
  QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                "/Kerrow/Kerrow.ini");
}

}  // namespace
}  // namespace kerrow::ui::test
