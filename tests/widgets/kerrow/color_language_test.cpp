// The colour panel and language switching on the real
// window.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "color_panel.h"
#include "find_net_form.h"
#include "platform/safe_save.h"
#include "platform/settings_store.h"
#include "ui_fixture.h"

namespace kerrow::ui::test {

namespace {

using ColorPanelTest = WindowTest;
using LanguageTest = WindowTest;

ColorSettings StoredColors() {
  ColorSettings c;
  c.NailColorTop = 1;  // overwritten by whatever is stored
  LoadColorSettings(c);
  return c;
}

TEST_F(ColorPanelTest, LayoutOfTheElevenRows) {
  TColorPanel* p = form->SetColorPanel;
  EXPECT_EQ(p->geometry(), QRect(218, 78, 295, 277));
  for (int row = 0; row < kColorCount; ++row) {
    SCOPED_TRACE(row);
    const int y = 12 + 22 * row;
    EXPECT_EQ(p->DefaultButtons[static_cast<size_t>(row)]->geometry(), QRect(12, y, 45, 15));
    EXPECT_EQ(p->SetButtons[static_cast<size_t>(row)]->geometry(), QRect(96, y, 30, 15));
    EXPECT_EQ(p->CaptionLabels[static_cast<size_t>(row)]->x(), 130);
  }
  EXPECT_EQ(p->CaptionLabels[0]->text(), "Nail Color_Top");
  EXPECT_EQ(p->CaptionLabels[10]->text(), "Search Device Text Color");
  EXPECT_EQ(p->SwatchLabels[0]->objectName(), "SetNailColorTopLabel");
  EXPECT_EQ(p->DefaultAllButton->geometry(), QRect(12, 254, 100, 15));
  EXPECT_EQ(p->OkButton->geometry(), QRect(170, 254, 75, 15));
}

TEST_F(ColorPanelTest, DefaultAllThenHidingThroughSetColorSavesTheDefaults) {
  S().Colors.NailColorTop = 0x123456;
  S().Colors.SearchDeviceTextColor = 0x654321;
  form->SetColorItem->trigger();
  EXPECT_TRUE(form->SetColorPanel->isVisible());
  EXPECT_EQ(form->SetColorPanel->SwatchLabels[0]->palette().color(QPalette::Window),
            QColor(0x56, 0x34, 0x12));
  form->SetColorPanel->DefaultAllButton->click();
  EXPECT_EQ(S().Colors.NailColorTop, 0xFF00FFu);
  form->SetColorItem->trigger();
  EXPECT_FALSE(form->SetColorPanel->isVisible());
  const ColorSettings stored = StoredColors();
  EXPECT_EQ(stored.NailColorTop, 0xFF00FFu);
  EXPECT_EQ(stored.SearchDeviceTextColor, 0x00FFFFu);
}

TEST_F(ColorPanelTest, ACancelledColourDialogChangesNothing) {
  form->SetColorItemClick();
  const ColorSettings before = S().Colors;
  form->SetColorPanel->SetButtons[2]->click();  // no answer queued: Cancel
  EXPECT_EQ(S().Colors.DeviceBodyColorTop, before.DeviceBodyColorTop);
  EXPECT_EQ(colorStarts, std::vector<platform::WinColor>{platform::colors::Black});
}

TEST_F(ColorPanelTest, TheColourDialogRemembersItsLastColour) {
  form->SetColorItemClick();
  colorAnswers.push_back(0x0000FFu);
  form->SetColorPanel->SetNailColorTopButtonClick();
  EXPECT_EQ(S().Colors.NailColorTop, 0x0000FFu);
  form->SetColorPanel->SetDevicePinColorTopButtonClick();  // cancelled
  EXPECT_EQ(colorStarts, (std::vector<platform::WinColor>{0, 0x0000FFu}));
  form->SetColorPanel->DefaultNailColorTopButtonClick();
  EXPECT_EQ(S().Colors.NailColorTop, 0xFF00FFu);
}

TEST_F(ColorPanelTest, AChangedColourShowsInTheNextDrawing) {
  OpenDemo();
  const QPoint pin = PinPoint(*form, 0);
  form->SetColorItemClick();
  colorAnswers.push_back(0x00FF00u);  // lime pins
  form->SetColorPanel->SetDevicePinColorTopButtonClick();
  form->MirrorTBClick();
  form->MirrorTBClick();
  EXPECT_TRUE(ColourNear(*form, pin.x(), pin.y(), 12, 0x00FF00u));
  EXPECT_FALSE(ColourNear(*form, pin.x(), pin.y(), 12, 0xFF0000u));
  form->SetColorPanel->OkButton->click();
  EXPECT_FALSE(form->SetColorPanel->isVisible());
  EXPECT_EQ(StoredColors().DevicePinColorTop, 0x00FF00u);
}

TEST_F(ColorPanelTest, ASaveThatFailsShowsTheErrorAndKeepsThePanelOpen) {
  form->SetColorItemClick();
  colorAnswers.push_back(0x112233u);
  form->SetColorPanel->SetSelectTextColorButtonClick();
  platform::SetSaveFaultHook([](platform::SaveStage s) { return s == platform::SaveStage::Write; });
  form->SetColorItemClick();  // hiding saves
  platform::SetSaveFaultHook({});
  EXPECT_TRUE(form->SetColorPanel->isVisible());
  ASSERT_EQ(messages.size(), 1);
  EXPECT_FALSE(messages[0].isEmpty());
  EXPECT_EQ(S().Colors.SelectTextColor, 0x112233u);
  EXPECT_NE(StoredColors().SelectTextColor, 0x112233u);
}

TEST(ColorStartTest, AColourThatIsNotAnIntegerIsToldOnceAfterTheWindowIsUp) {
  ColorSettings colors;
  const std::vector<std::string> load = {"Set Nail Color Top is not an integer"};
  TGraphicForm form(colors, load);
  QStringList messages;
  form.Seams().Message = [&](const QString& t) { messages << t; };
  form.show();
  QTest::qWait(20);
  form.hide();
  form.show();
  QTest::qWait(20);
  EXPECT_EQ(messages, QStringList{"Set Nail Color Top is not an integer"});
}

TEST_F(LanguageTest, ChineseChangesCaptionMenusHintsAndPanelsAndEnglishRestoresThem) {
  const QString board = OpenDemo();
  form->MirrorTBClick();
  form->RotateTBClick();
  for (int i = 0; i < 5; ++i) form->IncreaseTBClick();
  EXPECT_EQ(Panel(1), "Mirror,Rotate 90,Rate=1.5");
  const QString englishCaption = form->windowTitle();

  form->ChineseItem->trigger();
  EXPECT_TRUE(form->ChineseItem->isChecked());
  EXPECT_FALSE(form->EnglishItem->isChecked());
  EXPECT_EQ(S().Texts.CurrentLanguage, kLanguageChinese);
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("澄岳 Kerrow    ") + board);
  EXPECT_EQ(form->FileMenuItem->title(), QString::fromUtf8("檔案"));
  EXPECT_EQ(form->OpenItem->text(), QString::fromUtf8("開啟"));
  EXPECT_EQ(form->OpenTB->toolTip(), QString::fromUtf8("開啟(Alt+O)"));
  EXPECT_EQ(form->MoveRightTB->toolTip(), QString::fromUtf8("右移(Right)"));
  EXPECT_EQ(Panel(0), QString::fromUtf8("上視圖 (Pin Map)"));
  EXPECT_EQ(Panel(1), QString::fromUtf8("左右鏡射,旋轉 90,比率=1.5"));
  // Chinese glyphs are drawn, not boxes: the menu title renders wider than
  // one replacement character per letter would be zero.
  EXPECT_GT(QFontMetrics(form->font()).horizontalAdvance(QString::fromUtf8("檔案")), 10);
  EXPECT_TRUE(QFontMetrics(form->font()).inFont(QChar(0x6A94)));  // 檔

  form->ChineseItemClick();  // already Chinese: the caption stays
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("澄岳 Kerrow    ") + board);

  form->EnglishItem->trigger();
  EXPECT_EQ(form->windowTitle(), englishCaption);
  EXPECT_EQ(form->FileMenuItem->title(), "File");
  EXPECT_EQ(form->OpenTB->toolTip(), "Open(Alt+O)");
  EXPECT_EQ(Panel(0), "Top View (Pin Map)");
  EXPECT_EQ(Panel(1), "Mirror,Rotate 90,Rate=1.5");
}

// Every menu, item and tool-button hint has a caption from the start and
// follows each switch: one left out of the switch keeps the other language.
TEST_F(LanguageTest, EveryMenuItemAndHintHasACaptionInEachLanguage) {
  auto captions = [this] {
    QStringList all;
    for (QAction* menu : form->menuBar()->actions()) {
      all << menu->text();
      for (QAction* item : menu->menu()->actions()) all << item->text();
    }
    for (QToolButton* b : form->ToolBar->findChildren<QToolButton*>())
      if (b->objectName().endsWith("TB")) all << b->toolTip();
    return all;
  };
  const QStringList english = captions();
  // Menus, their items (32 of the old menus; the repair list and the locator
  // add seven, export and print four, the repair record's Done-as menu and
  // failure map two, proposed probes one, the mark set and shapes two) and
  // hints.
  ASSERT_EQ(english.size(), 6 + 32 + 7 + 4 + 2 + 1 + 2 + 15);
  for (const QString& c : english) EXPECT_FALSE(c.trimmed().isEmpty());

  form->ChineseItem->trigger();
  const QStringList chinese = captions();
  ASSERT_EQ(chinese.size(), english.size());
  for (qsizetype i = 0; i < english.size(); ++i)
    EXPECT_NE(chinese[i], english[i]) << english[i].toStdString();

  form->EnglishItem->trigger();
  EXPECT_EQ(captions(), english);
}

TEST_F(LanguageTest, PanelsWithoutABoardStayEmptyAndBottomIsRewritten) {
  form->ChineseItemClick();
  EXPECT_EQ(Panel(0), "");
  EXPECT_EQ(Panel(1), "");
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("澄岳 Kerrow"));
  form->EnglishItemClick();
  EXPECT_EQ(form->windowTitle(), "Tavira Kerrow");
  OpenDemo();
  form->BottomTBClick();
  form->FlipTBClick();
  form->ShowPinNailMapItemClick();
  form->ChineseItemClick();
  EXPECT_EQ(Panel(0), QString::fromUtf8("下視圖 (Pin+Nail Map)"));
  EXPECT_EQ(Panel(1), QString::fromUtf8("左右鏡射,上下翻轉,旋轉 0,比率=1"));
  form->EnglishItemClick();
  EXPECT_EQ(Panel(0), "Bottom View (Pin+Nail Map)");
  EXPECT_EQ(Panel(1), "Mirror,Flip,Rotate 0,Rate=1");
}

TEST_F(LanguageTest, TheTextsFollowIntoTheDialogsAndTheLoadingWindow) {
  form->ChineseItemClick();
  QStringList captions;
  form->OnLoadingWindowShown = [&](TLogoForm* logo) {
    captions << reinterpret_cast<QWidget*>(logo)->windowTitle();
  };
  OpenDemo();
  EXPECT_EQ(captions.first(), QString::fromUtf8("讀取 For 資料"));
  inputAnswers.push_back(std::nullopt);
  form->FindComponentPartItemClick();
  EXPECT_EQ(inputTitles.last(), QString::fromUtf8("尋找零件位置"));
  EXPECT_EQ(inputPrompts.last(), QString::fromUtf8("輸入零件名稱"));
  inputAnswers.push_back(QString("X9"));
  form->FindComponentPartItemClick();
  EXPECT_EQ(Panel(2), QString::fromUtf8("查無此點(零件)"));
  form->RunFindNet(kTextFindNetByNetName, "GND", "", "");
  EXPECT_EQ(form->FindNetForm()->windowTitle(),
            QString::fromUtf8("尋找相連之零件及針點 (By Net Name)"));
  EXPECT_EQ(form->FindNetForm()->FindButton->text(), QString::fromUtf8("尋找"));
  EXPECT_EQ(S().Search.NetMarkCount, 3);
}

}  // namespace
}  // namespace kerrow::ui::test
