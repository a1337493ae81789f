// What an operator meets first: status texts that fit their panels, captions
// with room in their title bars, title bars without minimise or maximise,
// colour swatches that show on the white panel, standard buttons in the
// chosen language, and the folder the open dialog starts in.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "board_renderer.h"
#include "color_panel.h"
#include "find_net_form.h"
#include "logo_form.h"
#include "modal_dialogs.h"
#include "widgets/platform/window_border.h"
#include "status_panels.h"
#include "ui_fixture.h"
#include "window_dialogs.h"

namespace kerrow::ui::test {

namespace {

using ReadableWindowsTest = WindowTest;

// Panel 0 showed "Bottom View (Pin+Nail Ma": every text of panels 0 and 1,
// in both languages, must fit its panel in the panel's own font.
TEST_F(ReadableWindowsTest, StatusTextsFitTheirPanelsInBothLanguages) {
  StatusPanels* bar = form->StatusBar;
  EXPECT_EQ(bar->Panel(0)->x(), 0);
  EXPECT_EQ(bar->Panel(1)->x(), 162);
  EXPECT_EQ(bar->Panel(2)->x(), 384);
  KerrowState& s = S();
  for (int language : {kLanguageEnglish, kLanguageChinese}) {
    SetLanguageTexts(s.Texts, language);
    for (int panel : {0, 1}) {
      QLabel* label = bar->Panel(panel);
      const QFontMetrics metrics(label->font());
      // A framed label with a negative indent indents by half an "x".
      const int indent = label->indent() >= 0      ? label->indent()
                         : label->frameWidth() > 0 ? metrics.horizontalAdvance('x') / 2
                                                   : 0;
      const int room = label->contentsRect().width() - indent;
      auto fits = [&](const QString& text) {
        EXPECT_LE(metrics.horizontalAdvance(text), room)
            << "panel " << panel << ": " << text.toStdString();
      };
      if (panel == 0) {
        for (bool top : {true, false})
          for (int map : {0, 1, 2, 3, 4, 6}) {
            s.View.MapLive_i = map;
            fits(SideAndMapText(s, top));
          }
        continue;
      }
      for (int modifiers = 0; modifiers < 4; ++modifiers)
        for (int turns = 0; turns < 4; ++turns)
          for (int tenths = 1; tenths <= 99; ++tenths) {
            s.View.Mirror_fg = modifiers & 1;
            s.View.Flip_fg = modifiers & 2;
            s.View.Rotate_i = turns;
            s.View.Rate_f = static_cast<float>(tenths) / 10.0f;
            fits(ViewModifierText(s));
          }
    }
  }
  EXPECT_GE(QFontInfo(bar->Panel(0)->font()).pixelSize(), 8);
}

// The Chinese Find Net captions were cut: the dialog widens for them and
// keeps its controls centred, and returns to its design width in English.
TEST_F(ReadableWindowsTest, FindNetCaptionsHaveRoomAndNoMinimiseOrMaximise) {
  OpenDemo();
  TFindNetForm* dialog = form->FindNetForm();
  const Qt::WindowFlags flags = dialog->windowFlags();
  EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
  EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
  EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  for (bool chinese : {true, false}) {
    chinese ? form->ChineseItemClick() : form->EnglishItemClick();
    for (void (TGraphicForm::*command)() :
         {&TGraphicForm::FindNetByNetNameItemClick, &TGraphicForm::FindNetByNailNumberItemClick}) {
      QString caption;
      int width = 0, editX = 0;
      WhenModalOpens([&](QWidget* w) {
        caption = w->windowTitle();
        width = w->width();
        editX = dialog->FindNet_1LabEdit->x();
        QTest::keyClick(w, Qt::Key_Escape);
      });
      (form.get()->*command)();
      SCOPED_TRACE(caption.toStdString());
      EXPECT_GE(width, platform::TitleBarWidth(caption));
      EXPECT_GE(width, TFindNetForm::kDesignWidth);
      EXPECT_EQ(editX, 32 + (width - TFindNetForm::kDesignWidth) / 2);
      if (!chinese) {
        EXPECT_EQ(width, TFindNetForm::kDesignWidth);
      }
    }
  }
}

TEST_F(ReadableWindowsTest, TheLoadingWindowHasACaptionAndNoButtons) {
  std::vector<Qt::WindowFlags> seen;
  form->OnLoadingWindowShown = [&](TLogoForm* logo) { seen.push_back(logo->windowFlags()); };
  OpenDemo();
  ASSERT_EQ(seen.size(), 3u);
  for (Qt::WindowFlags f : seen) {
    EXPECT_TRUE(f & Qt::CustomizeWindowHint);
    EXPECT_TRUE(f & Qt::WindowTitleHint);
    EXPECT_TRUE(f & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(
        f & (Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint));
  }
}

// White colours were white squares on the white panel: every swatch has a
// frame in another colour around its own.
TEST_F(ReadableWindowsTest, WhiteSwatchesShowAFrame) {
  form->SetColorItemClick();
  TColorPanel* panel = form->SetColorPanel;
  ASSERT_TRUE(panel->isVisible());
  for (QLabel* swatch : panel->SwatchLabels) {
    const QColor colour = swatch->palette().color(QPalette::Window);
    const QImage image = swatch->grab().toImage();
    SCOPED_TRACE(swatch->objectName().toStdString());
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), colour);
    for (QPoint edge : {QPoint(0, 0), QPoint(image.width() - 1, image.height() / 2),
                        QPoint(image.width() / 2, image.height() - 1)})
      EXPECT_NE(image.pixelColor(edge), QColor(Qt::white));
  }
  EXPECT_EQ(panel->SwatchLabels[8]->palette().color(QPalette::Window), QColor(Qt::white));
}

TEST(OpenDialogStartFolder, LastBoardsFolderElseHome) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString gone = dir.filePath("gone");
  ASSERT_TRUE(QDir().mkpath(gone));
  const QString goneBoard = gone + "/old.krw";
  ASSERT_TRUE(QDir(gone).removeRecursively());
  const struct {
    QString lastPath;
    QString folder;
  } cases[] = {{"", QDir::homePath()},
               {dir.filePath("board.krw"), QDir(dir.path()).absolutePath()},
               {goneBoard, QDir::homePath()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lastPath.toStdString());
    EXPECT_EQ(OpenDialogStartFolder(c.lastPath), c.folder);
  }
}

// A window with the real dialogs: in Chinese the standard buttons said OK
// and Cancel; the open dialog started in the working folder.
TEST(RealDialogs, ButtonsFollowTheLanguageAndOpenStartsAtTheLastBoard) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString board = WriteBoard(dir.filePath("demo.krw"), kDemoBoardPlain);
  TGraphicForm form;
  form.MouseTimer->stop();
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

  const struct {
    bool chinese;
    const char* ok;
    const char* open;
    const char* cancel;
  } languages[] = {{false, "OK", "Open", "Cancel"}, {true, u8"確定", u8"開啟", u8"取消"}};
  for (const auto& l : languages) {
    SCOPED_TRACE(l.ok);
    l.chinese ? form.ChineseItemClick() : form.EnglishItemClick();
    QString ok;
    WhenModalOpens([&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      ASSERT_TRUE(box);
      ok = box->button(QMessageBox::Ok)->text();
      box->button(QMessageBox::Ok)->click();
    });
    form.FindNailByNailNumberItemClick();  // no board: "No Nails Data !!"
    EXPECT_EQ(ok, QString::fromUtf8(l.ok));

    QString accept, reject, folder;
    Qt::WindowFlags border;
    WhenModalOpens([&](QWidget* w) {
      auto* files = qobject_cast<QFileDialog*>(w);
      ASSERT_TRUE(files);
      accept = files->labelText(QFileDialog::Accept);
      reject = files->labelText(QFileDialog::Reject);
      folder = files->directory().absolutePath();
      border = files->windowFlags();
      files->reject();
    });
    form.OpenTBClick();
    EXPECT_EQ(accept, QString::fromUtf8(l.open));
    EXPECT_EQ(reject, QString::fromUtf8(l.cancel));
    EXPECT_EQ(folder, QDir::homePath());
    EXPECT_TRUE(border & Qt::CustomizeWindowHint);
    EXPECT_FALSE(border & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  }

  form.ShowLoadingWindows = false;
  ASSERT_TRUE(form.OpenBoardFile(board));
  QString folder;
  WhenModalOpens([&](QWidget* w) {
    folder = qobject_cast<QFileDialog*>(w)->directory().absolutePath();
    qobject_cast<QFileDialog*>(w)->reject();
  });
  form.OpenTBClick();
  EXPECT_EQ(folder, QDir(dir.path()).absolutePath());
}

}  // namespace

}  // namespace kerrow::ui::test
