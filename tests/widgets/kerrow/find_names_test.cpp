// Finds that show themselves: a pin found by its pin name, Find Net naming
// the nets it marked, and the find boxes offering every board name that
// contains the typed text, in natural order.
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "find_completions.h"
#include "find_keys.h"
#include "find_net_form.h"
#include "ui_fixture.h"

namespace kerrow::ui::test {

namespace {

class FindNamesTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    OpenDemo();
  }
};

// The text after the dot was read as a whole number or pin 0: U1.A15 on a
// ball-grid part found nothing but the part.
TEST_F(FindNamesTest, PinFindTakesAPinName) {
  const struct {
    const char* typed;
    std::int32_t pinNumber;
    int markedPin;  // -1: none
    bool top;
    const char* panel;
  } cases[] = {
      {"u1.b", 2, 1, true, "U1.B"},      // pin names compare without letter case
      {"R1.a", 1, 3, false, "R1.A"},     // the part's own pin, on its side
      {"U1. c ", 3, 2, true, "U1. C "},  // blanks around the name
      {"U1.Z", 0, -1, true, "U1.Z"},     // no such name: pin 0, the part framed
      {"U1.2", 2, 1, true, "U1.2"},      // a number stays a number
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    form->ClearSelectItemClick();
    inputAnswers.push_back(QString(c.typed));
    form->FindComponentPinItemClick();
    EXPECT_EQ(S().Search.PinSearchNumber, c.pinNumber);
    for (int i = 0; i < S().Board.PinCount; ++i)
      EXPECT_EQ(S().Board.Pins[static_cast<size_t>(i)].Selected, i == c.markedPin) << "pin " << i;
    EXPECT_EQ(S().View.Top_fg, c.top);
    EXPECT_EQ(Panel(2), c.panel);
  }
}

TEST(FindKeysPinName, OnlyTextThatIsNoWholeNumberIsAName) {
  EXPECT_EQ(SplitPinKey("U1.A15").PinName, "A15");
  EXPECT_EQ(SplitPinKey("u1.a15").PinName, "A15");
  EXPECT_EQ(SplitPinKey("U1.+7").PinName, "");
  EXPECT_EQ(SplitPinKey("U1.+7").PinNumber, 7);
  EXPECT_EQ(SplitPinKey("U1.0").PinName, "");
  EXPECT_EQ(SplitPinKey("U1.99999999999").PinName, "99999999999");
  EXPECT_EQ(SplitPinKey("U1.99999999999").PinNumber, 0);
}

// Find Net said "Not Find" while it had marked the net's pins, whenever the
// net's nail was not shown: on the other side, or none of the board's (N1's
// nail 44 here).
TEST_F(FindNamesTest, FindNetNamesTheNetsItMarkedInsteadOfNotFind) {
  const char kBoard[] =
      "nets\n<<format.asc>>\nX Y Radius\n0 0 0\n900 600 0\n<<nails.asc>>\nNail X Y\n"
      "$12 300 300 0 0 (T) #1 N3\nend\n<<pins.asc>>\n"
      "Part U1 (T)\n1 A 100 100 0 N1 44,\n2 B 200 200 0 N2 0,\n3 C 300 300 0 N3 12,\n";
  OpenThroughDialog(WriteBoard(dir.filePath("nets.krw"), kBoard));
  const struct {
    int mode;
    const char *e1, *e3;
    int items;
    const char* panel;
  } cases[] = {
      {kTextFindNetByNetName, "n1", "", 1, "N1"},
      {kTextFindNetByNetName, "n2", "", 1, "N2"},  // no nail: the marks pass never ran
      {kTextFindNetByNetName, "n1", "n2", 2, "N1, N2"},
      {kTextFindNetByNetName, "n3", "", 1, "12 , N3"},  // a nail found keeps its text
      {kTextFindNetByNailNumber, "44", "", 1, "N1"},
      {kTextFindNetByNailNumber, "77", "", 0, "Not Find"},  // nothing marked
      {kTextFindNetByNetName, "nosuch", "", 0, ""},         // no nail looked for
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.e1) + "," + c.e3);
    form->RunFindNet(c.mode, c.e1, "", c.e3);
    EXPECT_EQ(S().Search.NetMarkCount, c.items);
    EXPECT_EQ(Panel(2), c.panel);
  }
  // Chinese speaks the same names.
  form->ChineseItemClick();
  form->RunFindNet(kTextFindNetByNetName, "n1", "", "");
  EXPECT_EQ(Panel(2), "N1");
}

TEST(NaturalOrder, NumbersCountAndLetterCaseWaits) {
  const struct {
    const char* a;
    const char* b;
    bool less;
  } cases[] = {
      {"R2", "R10", true},      {"R10", "R2", false},
      {"r2", "R10", true},      {"U1.A2", "U1.A10", true},
      {"U1.9", "U1.A1", true},  {"C1", "R1", true},
      {"R1", "R1", false},      {"R01", "R1", true},
      {"R1", "R01", false},     {"R", "R1", true},
      {"TP104", "TP99", false}, {"GND", "gnd", true},
      {"N00006", "N7", true},   {"99999999999999999999", "100000000000000000000", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " < " + c.b);
    EXPECT_EQ(NaturalLess(c.a, c.b), c.less);
  }
}

TEST_F(FindNamesTest, EveryFindBoxOffersTheBoardsNamesInNaturalOrder) {
  const BoardData& b = S().Board;
  EXPECT_EQ(NailNumberCompletions(b), (QStringList{"3", "5", "7", "9", "12"}));
  EXPECT_EQ(NailNetCompletions(b), (QStringList{"GND", "SIG", "TP", "VCC"}));
  EXPECT_EQ(PinNetCompletions(b), (QStringList{"GND", "NC", "SIG", "VCC"}));
  EXPECT_EQ(PartCompletions(b), (QStringList{"C1", "R1", "U1"}));
  EXPECT_EQ(PinCompletions(b),
            (QStringList{"C1", "R1", "U1", "C1.1", "C1.2", "C1.A", "C1.B", "R1.1", "R1.2", "R1.A",
                         "R1.B", "U1.1", "U1.2", "U1.3", "U1.A", "U1.B", "U1.C"}));

  // The window hands them to its input boxes.
  QStringList offered;
  form->Seams().InputBox = [&](const QString&, const QString&, const QString&,
                               const QStringList& completions) -> std::optional<QString> {
    offered = completions;
    return std::nullopt;
  };
  form->FindNailByNailNumberItemClick();
  EXPECT_EQ(offered, NailNumberCompletions(b));
  form->FindComponentPinItemClick();
  EXPECT_EQ(offered, PinCompletions(b));
}

class FindNetFieldsTest : public FindNamesTest {
 protected:
  // Runs a Find Net command with `act` working the dialog once it is up; a
  // fallback closes it so a failing test cannot hang.
  void RunModal(void (TGraphicForm::*command)(), const std::function<void()>& act) {
    TFindNetForm* dialog = form->FindNetForm();
    QTimer::singleShot(0, dialog, [&] {
      dialog->activateWindow();
      QTest::qWait(10);
      act();
    });
    QTimer::singleShot(5000, dialog, [dialog] {
      if (dialog->isVisible()) dialog->close();
    });
    (form.get()->*command)();
  }
};

TEST_F(FindNetFieldsTest, EnterInAnyFieldRunsFind) {
  TFindNetForm* dialog = form->FindNetForm();
  QLineEdit* const fields[] = {dialog->FindNet_1LabEdit, dialog->FindNet_2LabEdit,
                               dialog->FindNet_3LabEdit};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    RunModal(&TGraphicForm::FindNetByNetNameItemClick, [&] {
      fields[k]->setFocus();
      // Blanks around the net: no name contains the text, so no list shows
      // and Enter reaches the field itself.
      QTest::keyClicks(static_cast<QWidget*>(nullptr), " gnd ");
      EXPECT_FALSE(fields[k]->completer()->popup()->isVisible());
      QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
    });
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_EQ(S().Search.NetMarkCount, 3);  // GND: U1.1, R1.2, C1.1
    EXPECT_EQ(S().Search.NetMarkList[0].Entry, k);
  }
}

TEST_F(FindNetFieldsTest, TheFieldsOfferNamesThatContainTheTypedText) {
  TFindNetForm* dialog = form->FindNetForm();
  int byName = -1, byNail = -1;
  bool listShown = false;
  QString picked;
  RunModal(&TGraphicForm::FindNetByNetNameItemClick, [&] {
    dialog->FindNet_2LabEdit->setFocus();
    QTest::keyClicks(static_cast<QWidget*>(nullptr), "n");  // GND and NC
    QCompleter* completer = dialog->FindNet_2LabEdit->completer();
    byName = completer->completionCount();
    listShown = completer->popup()->isVisible();
    // One Enter takes the entry moved to and searches.
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Down);
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
    picked = dialog->FindNet_2LabEdit->text();
  });
  EXPECT_EQ(byName, 2);
  EXPECT_TRUE(listShown);
  EXPECT_EQ(picked, "GND");
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(S().Search.NetMarkCount, 3);

  RunModal(&TGraphicForm::FindNetByNailNumberItemClick, [&] {
    QTest::keyClicks(static_cast<QWidget*>(nullptr), "2");  // nail 12 only
    byNail = dialog->FindNet_1LabEdit->completer()->completionCount();
    dialog->close();
  });
  EXPECT_EQ(byNail, 1);
}

}  // namespace
}  // namespace kerrow::ui::test
