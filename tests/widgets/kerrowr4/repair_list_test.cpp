// The repair list in KerrowR4's window: opened with its key, stepped with F3
// and Shift+F3 onto KerrowR4's marks and sides, done ticks kept beside the
// report and found again, the caption of an export, and KerrowR4's own keys
// untouched by the list's.
#include <QDockWidget>
#include <QFileInfo>

#include "brd_mark_palette.h"
#include "brd_repair_board.h"
#include "brd_view.h"
#include "canvas/picture_export.h"
#include "colour/locator_setting.h"
#include "repair_dock.h"
#include "repair_session.h"
#include "ui_fixture.h"

namespace kerrowr4_ui_test {
namespace {

class R4RepairTest : public R4UiTest {
 protected:
  void SetUp() override {
    R4UiTest::SetUp();
    kerrowr4::ui::BrdRepairBoard& board = form->RepairBoard();
    board.MessageSeam = [this](const QString& text) { messages << text; };
    board.OpenSeam = [this](const QString&, const QString&) { return QString::fromStdString(report); };
    board.ConfirmSeam = [](const QString&) { return true; };
  }
  kerrow::ui::RepairSession& Repair() { return *form->Repair; }

  // A pin, a part on the bottom, a net and a nail, lower case among them.
  std::string report;
  QStringList messages;
};

TEST_F(R4RepairTest, StepsThroughAListAndKeepsItsDoneTicks) {
  OpenSmallBoard();
  report = Write("ict.txt", "u1.2 open\nR2 missing\nnet sig short\n#7 no contact\n");
  Key(Qt::Key_T, Qt::ControlModifier);
  ASSERT_EQ(Repair().List().Size(), 4);
  EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
  EXPECT_TRUE(Repair().RepairPanel->isVisible());

  Key(Qt::Key_F3);
  EXPECT_EQ(Repair().Shown(), 0);
  EXPECT_EQ(Panel(3), "u1.2 open");
  EXPECT_EQ(View().ViewSide, kerrowr4::kSideTop);
  EXPECT_TRUE(Board().Pins[1].Selected);

  Key(Qt::Key_F3);
  EXPECT_EQ(Repair().Shown(), 1);
  EXPECT_EQ(View().ViewSide, kerrowr4::kSideBottom);  // R2 lies on the bottom
  EXPECT_TRUE(Board().Parts[1].Selected);
  EXPECT_FALSE(Board().Pins[1].Selected);  // the item before's marks went

  Key(Qt::Key_K, Qt::ControlModifier);
  EXPECT_TRUE(Repair().List().Done(1));
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(report + ".krwdone")));

  Key(Qt::Key_F3);
  EXPECT_EQ(Repair().Shown(), 2);
  Key(Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(Repair().Shown(), 0);  // item 1 is done: stepped over

  // The caption of an export names the item and its net's colour.
  Key(Qt::Key_F3);
  ASSERT_EQ(Repair().Shown(), 2);
  const canvas::PictureCaption caption = form->CurrentCaption();
  EXPECT_TRUE(caption.Lines.contains("net sig short")) << caption.Lines.join('|').toStdString();
  ASSERT_EQ(caption.Keys.size(), 1u);
  EXPECT_EQ(caption.Keys[0].Text, "Net 1: SIG");
  EXPECT_EQ(caption.Keys[0].Color, kerrowr4::MarkColor(1));
  EXPECT_TRUE(caption.Keys[0].Sign.isEmpty());
  // In the colour-blind safe set the key takes that set's colour and shape.
  form->ColourBlindSafe1->trigger();
  const canvas::PictureCaption safe = form->CurrentCaption();
  ASSERT_EQ(safe.Keys.size(), 1u);
  EXPECT_EQ(safe.Keys[0].Color, kerrowr4::MarkColor(1, colour::MarkSet::ColourBlindSafe));
  EXPECT_FALSE(safe.Keys[0].Sign.isEmpty());
  form->ColourBlindSafe1->trigger();

  // Closing the board closes the list; opened again, its ticks come back.
  form->Close1Click();
  EXPECT_FALSE(Repair().List().Loaded());
  EXPECT_FALSE(Repair().RepairPanel->isVisible());
  OpenSmallBoard();
  form->OpenRepairListWhenOpen(QString::fromStdString(report), 4);
  ASSERT_TRUE(Repair().List().Loaded());
  EXPECT_TRUE(Repair().List().Done(1));
  EXPECT_FALSE(Repair().List().Done(0));
  EXPECT_EQ(Repair().Shown(), 3);
  EXPECT_TRUE(Board().Nails[2].Selected);  // $7
}

TEST_F(R4RepairTest, KerrowR4sOwnKeysKeepTheirCommands) {
  OpenSmallBoard();
  report = Write("ict.txt", "U1.1\n");
  Key(Qt::Key_T, Qt::ControlModifier);
  ASSERT_TRUE(Repair().List().Loaded());
  // Ctrl+R still turns the board (Kerrow opens a list with it).
  const int step = View().RotateStep;
  Key(Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(View().RotateStep, (step + 1) % 4);
  // Esc with a list loaded still only leaves pan mode.
  Key(Qt::Key_A);
  EXPECT_TRUE(View().PanMode);
  Key(Qt::Key_Escape);
  EXPECT_FALSE(View().PanMode);
  EXPECT_TRUE(form->isVisible());
}

TEST_F(R4RepairTest, NoBoardNoList) {
  report = Write("ict.txt", "U1.1\n");
  Key(Qt::Key_T, Qt::ControlModifier);
  EXPECT_FALSE(Repair().List().Loaded());
  ASSERT_EQ(messages.size(), 1);
  // Without a list F3 does nothing.
  OpenSmallBoard();
  Key(Qt::Key_F3);
  EXPECT_EQ(Repair().Shown(), -1);
  EXPECT_EQ(Panel(3), " ");
}

// KerrowR4's View > Locator wrote its choice under Kerrow's key: switching
// the locator off here switched it off in Kerrow, and Kerrow's choice came
// back into KerrowR4 on its next start.
TEST_F(R4RepairTest, LocatorChoiceKeptUnderKerrowR4sOwnKey) {
  const std::string kerrowKey = "Software\\Kerrow\\Config";
  ASSERT_TRUE(Repair().LocatorItem->isChecked());
  Repair().LocatorItem->trigger();
  EXPECT_FALSE(colour::LoadLocatorSetting(kerrowr4::kBrdSettingsKey));
  EXPECT_TRUE(colour::LoadLocatorSetting(kerrowKey));
  kerrowr4::ui::TForm1 second;
  EXPECT_FALSE(second.Repair->LocatorItem->isChecked());
  // Kerrow's choice off does not reach KerrowR4.
  ASSERT_EQ(colour::SaveLocatorSetting(false, kerrowKey), "");
  Repair().LocatorItem->trigger();
  EXPECT_TRUE(colour::LoadLocatorSetting(kerrowr4::kBrdSettingsKey));
  kerrowr4::ui::TForm1 third;
  EXPECT_TRUE(third.Repair->LocatorItem->isChecked());
  ASSERT_EQ(colour::SaveLocatorSetting(true, kerrowKey), "");
}

}  // namespace
}  // namespace kerrowr4_ui_test
