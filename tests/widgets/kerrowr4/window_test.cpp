// TForm1: start state, File > Open through the dialog and the seam, a
// rejected file, Close, the command-line open and a dropped file.
#include <QFile>
#include <QFileDialog>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QStatusBar>
#include <QUrl>

#include "brd_mark_palette.h"
#include "form_set_default_size.h"
#include "memo.h"
#include "test_paths.h"
#include "ui_fixture.h"

using namespace kerrowr4_ui_test;

namespace {

// Masks off the alpha byte, so a pixel counts as black when its red, green and blue are all zero,
// whatever its alpha. It returns at the first pixel that is not black, and returns true for an
// image with no pixels.
bool AllBlack(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) != 0) return false;
  return true;
}

}  // namespace

// With no board loaded the caption is "QUARMAX KerrowR4". After a load, a rejected file or a Close
// it reads "QUARMAX KW7300…" instead (see the later tests), so this start caption is only seen
// before the first open.
TEST_F(R4UiTest, StartStateHasTheDesignCaptionAndDisabledBoardCommands) {
  EXPECT_EQ(form->windowTitle(), "QUARMAX KerrowR4");
  EXPECT_TRUE(form->Open1->isEnabled());
  EXPECT_TRUE(form->exit1->isEnabled());
  EXPECT_FALSE(form->Close1->isEnabled());
  EXPECT_FALSE(form->View1->menuAction()->isEnabled());
  // The five search commands stay disabled until a board loads. SCOPED_TRACE puts the failing
  // action's text into the message.
  for (QAction* a : {form->Open2, form->Short1, form->Comp1, form->Net1, form->Part1}) {
    SCOPED_TRACE(a->text().toStdString());
    EXPECT_FALSE(a->isEnabled());
  }
  EXPECT_TRUE(form->Help1->menuAction()->isEnabled());
  // Both toggles start unchecked, but they are checkable, so the first trigger checks them.
  EXPECT_FALSE(form->ShowAllPartsName1->isChecked());
  EXPECT_FALSE(form->ShowAllNailNumber1->isChecked());
  EXPECT_TRUE(form->ShowAllPartsName1->isCheckable());
  EXPECT_FALSE(form->Core().Loaded());
}

TEST_F(R4UiTest, MenuBarHoldsFileViewTheFiveSearchesAndHelpInOrder) {
  QStringList texts;
  for (QAction* a : form->menuBar()->actions()) texts << a->text();
  EXPECT_EQ(texts, QStringList({"File", "View", "Open", "Short", "Comp", "Net", "Device", "Help"}));
  QStringList file;
  // Separators are written as "-" so their positions in File are part of the expected list.
  for (QAction* a : form->File1->actions()) file << (a->isSeparator() ? "-" : a->text());
  EXPECT_EQ(file, QStringList({"Open", "Close", "-", "Open Repair List...", "Paste Repair List",
                               "-", "Export Picture...", "Print...", "Export in Paper Colors",
                               "Caption on PNG Exports", "-", "Exit"}));
  QStringList view;
  // Unlike File, View's texts are taken raw, so every empty string in the expected list must line
  // up with an entry that has no text.
  for (QAction* a : form->View1->actions()) view << a->text();
  EXPECT_EQ(view,
            QStringList({"Pan", "Clear all Selected", "All Parts Name", "All Nail Number",
                         "Set Default Size", "", "Fit", "", "Colour-blind safe", "Shapes on marks",
                         "", "Repair List", "Next Repair Item", "Previous Repair Item",
                         "Repair Item Done", "Locator", "Done as \u2026", "Failure Map"}));
  QStringList help;
  for (QAction* a : form->Help1->actions()) help << a->text();
  EXPECT_EQ(help, QStringList({"Content", "About"}));
}

TEST_F(R4UiTest, LayoutMemoPanelStatusPanelsAndPaintBox) {
  // This height of 57 is also the offset used at 742: the paint box must start exactly at the
  // bottom edge of Panel1.
  EXPECT_EQ(form->Panel1->height(), 57);
  EXPECT_TRUE(form->Memo1->isReadOnly());
  EXPECT_EQ(form->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(form->Memo1->palette().color(QPalette::Base), QColor(0, 0, 0));
  EXPECT_EQ(form->Memo1->palette().color(QPalette::Text), QColor(255, 0, 255));
  EXPECT_EQ(form->Panels[0]->width(), 100);
  EXPECT_EQ(form->Panels[1]->width(), 100);
  EXPECT_EQ(form->Panels[2]->width(), 100);
  EXPECT_GE(form->Panels[3]->width(), 50);
  // The last panel reaches to the window's right edge (less the size grip).
  const QRect last = form->Panels[3]->geometry();
  // The 40-pixel slack leaves room for the size grip at the bar's right end.
  EXPECT_GT(last.right(), form->StatusBar1->width() - 40);
  // The paint box fills the rest between the memo panel and the status bar.
  EXPECT_EQ(form->PaintBox1->mapTo(form.get(), QPoint(0, 0)).y(),
            form->Panel1->mapTo(form.get(), QPoint(0, 57)).y());
  EXPECT_EQ(form->PaintBox1->width(), form->width());
  // The core's idea of the paint box size must follow the widget's, or drawing and hit tests would
  // use a stale size.
  EXPECT_EQ(form->Core().PaintBoxWidth(), form->PaintBox1->width());
  EXPECT_EQ(form->Core().PaintBoxHeight(), form->PaintBox1->height());
}

TEST_F(R4UiTest, KeysAndClicksDoNothingWithoutABoard) {
  const struct {
    Qt::Key key;
  } keys[] = {{Qt::Key_Return}, {Qt::Key_Space}, {Qt::Key_O},   {Qt::Key_A},
              {Qt::Key_Delete}, {Qt::Key_W},     {Qt::Key_Left}};
  for (const auto& k : keys) {
    // A fresh script per key: if a key opened a dialog, the script would count it in Seen() and
    // reject it instead of hanging the test.
    ModalScript script({Reject});
    script.Run([&] { Key(k.key); });
    EXPECT_EQ(script.Seen(), 0);
  }
  QTest::mouseClick(form->PaintBox1, Qt::LeftButton, {}, QPoint(50, 50));
  QTest::mouseClick(form->PaintBox1, Qt::RightButton, {}, QPoint(50, 50));
  EXPECT_TRUE(MemoLines().isEmpty());
  EXPECT_FALSE(View().PanMode);
  EXPECT_FALSE(View().DragZoom);
  // Pointer movement is stored always.
  QTest::mouseMove(form->PaintBox1, QPoint(33, 44));
  // The pointer move arrives as a real event, a moment later on X11.
  for (int i = 0; i < 100 && View().MousePoint.X != 33; ++i) QTest::qWait(10);
  EXPECT_EQ(View().MousePoint.X, 33);
  EXPECT_EQ(View().MousePoint.Y, 44);
}

TEST_F(R4UiTest, OpenThroughTheRealDialogAnsweredByTheTest) {
  const std::string path = Write("board.brd", SmallBoard());
  form->SetOpenDialog(&kerrowr4::ui::ShowOpenDialog);
  QStringList filters;
  QString startDir;
  // A failed ASSERT inside this answer ends only the lambda. The checks after Run then fail on the
  // still empty filters and folder.
  ModalScript script({[&](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(d, nullptr);
    filters = d->nameFilters();
    startDir = d->directory().absolutePath();
    // Typed into the file name edit and confirmed with Enter, as a user would.
    auto* name = d->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->text().isEmpty());
    name->setText(QString::fromStdString(path));
    QTest::keyClick(name, Qt::Key_Return);
  }});
  script.Run([&] { form->Open1Click(); });
  EXPECT_EQ(script.Seen(), 1);
  EXPECT_EQ(filters, QStringList({"BoardFile(*.brd)"}));
  // With no board opened before, the dialog starts in the home folder. Compare the next test,
  // where it starts in the last board's folder.
  EXPECT_EQ(startDir, QDir::home().absolutePath());
  ASSERT_TRUE(form->Core().Loaded());
  EXPECT_EQ(MemoLines(),
            QStringList({QString::fromStdString("Load file " + path + " ........."), "OK."}));
  // The caption is a fixed prefix with its run of spaces, then the full path.
  EXPECT_EQ(form->windowTitle(), QString::fromStdString("QUARMAX KW7300            " + path));
  EXPECT_FALSE(form->Open1->isEnabled());
  EXPECT_TRUE(form->Close1->isEnabled());
  EXPECT_TRUE(form->View1->menuAction()->isEnabled());
  for (QAction* a : {form->Open2, form->Short1, form->Comp1, form->Net1, form->Part1})
    EXPECT_TRUE(a->isEnabled());
  EXPECT_EQ(Panel(0), "TOP");
  // A missing .con file is created holding 2, and the edit shows it.
  EXPECT_EQ(Read("board.con"), "2");
  EXPECT_EQ(form->FormSetDefaultSize->EditDefaultSize->text(), "2");
  // The board is drawn: the paint box is no longer all black.
  EXPECT_FALSE(AllBlack(form->PaintBox1->Image()));
}

TEST_F(R4UiTest, TheNextOpenDialogStartsInTheLastBoardsFolder) {
  const std::string path = OpenSmallBoard();
  form->Close1Click();
  QString start;
  // The seam receives the folder to start in. Returning an empty string cancels, so no board is
  // opened here.
  form->SetOpenDialog([&](QWidget*, const QString& folder) {
    start = folder;
    return QString();
  });
  form->Open1Click();
  EXPECT_EQ(start, dir.path());
}

TEST_F(R4UiTest, CancelledDialogLeavesAMemoLineAndNoBoard) {
  // An empty path from the seam is the cancel case: one memo line, and everything stays as at
  // start.
  form->SetOpenDialog([](QWidget*, const QString&) { return QString(); });
  form->Open1Click();
  EXPECT_EQ(MemoLines(), QStringList({"Can not open board file !!"}));
  EXPECT_FALSE(form->Core().Loaded());
  EXPECT_TRUE(form->Open1->isEnabled());
  EXPECT_EQ(form->windowTitle(), "QUARMAX KerrowR4");
}

TEST_F(R4UiTest, RejectedFileKeepsItsPathInTheCaptionAndDrawsNothing) {
  const std::string path = Write("bad.brd", "12345\nBRDOUT: 4 1000 800\n0 0\n1 1\n2 2\n3 3\n");
  OpenThroughSeam(path);
  EXPECT_EQ(MemoLines(), QStringList({QString::fromStdString("Load file " + path + " ........."),
                                      QString::fromStdString("Specified file " + path +
                                                             " is not a Kerrow Brd File.")}));
  // The caption takes the path even though the file is refused. Core stays unloaded, the four
  // panels hold a single space and nothing is drawn.
  EXPECT_EQ(form->windowTitle(), QString::fromStdString("QUARMAX KW7300            " + path));
  EXPECT_FALSE(form->Core().Loaded());
  EXPECT_TRUE(form->Open1->isEnabled());
  EXPECT_FALSE(form->Close1->isEnabled());
  EXPECT_TRUE(AllBlack(form->PaintBox1->Image()));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Panel(i), " ");
}

TEST_F(R4UiTest, CloseForgetsTheBoard) {
  OpenSmallBoard();
  form->Close1Click();
  EXPECT_FALSE(form->Core().Loaded());
  // Close sets the caption without the path. That is not the start caption checked at 690.
  EXPECT_EQ(form->windowTitle(), "QUARMAX KW7300");
  EXPECT_TRUE(MemoLines().isEmpty());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Panel(i), " ");
  EXPECT_TRUE(form->Open1->isEnabled());
  EXPECT_FALSE(form->Close1->isEnabled());
  EXPECT_FALSE(form->View1->menuAction()->isEnabled());
  EXPECT_FALSE(form->Open2->isEnabled());
  EXPECT_TRUE(AllBlack(form->PaintBox1->Image()));
}

TEST_F(R4UiTest, ExitClosesTheWindow) {
  form->exit1Click();
  EXPECT_FALSE(form->isVisible());
}

// A plain TEST with its own form, so OpenWhenShown can be called before show(). The check at 873
// proves the open waits for the window to be shown.
TEST(R4UiStartup, CommandLineBoardOpensOnceTheWindowIsShown) {
  QTemporaryDir dir;
  const QString path = dir.filePath("cmd.brd");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray::fromStdString(SmallBoard()));
  f.close();
  kerrowr4::ui::TForm1 form;
  form.resize(640, 480);
  form.OpenWhenShown(path);
  EXPECT_FALSE(form.Core().Loaded());
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  // Polls for up to 3 s, since the open runs after show() has returned.
  QTRY_VERIFY_WITH_TIMEOUT(form.Core().Loaded(), 3000);
  // Centred in the shown paint box: the view was laid out at its real size.
  const auto& v = form.Core().View();
  // The horizontal offset is 500 × Scale minus half the paint box width. For example, with Scale 1
  // and a 640-pixel paint box it is 500 − 320 = 180. That only holds if the view was laid out
  // after the box had its real width.
  EXPECT_EQ(v.XOffset, static_cast<int>(500 * v.Scale - form.PaintBox1->width() / 2));
  EXPECT_EQ(form.windowTitle(), "QUARMAX KW7300            " + path);
}

TEST_F(R4UiTest, DroppedFileClosesTheCurrentBoardAndOpensIt) {
  OpenSmallBoard();
  const std::string other = Write("other.brd", SmallBoard());
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(other))});
  const QPoint at = form->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  // Starts the event unaccepted, so isAccepted() afterwards can only mean the window's handler
  // accepted it.
  enter.setAccepted(false);
  QApplication::sendEvent(form.get(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form.get(), &drop);
  // Polls up to 3 s for the new caption, since the drop's Close and open may finish after
  // sendEvent has returned.
  QTRY_COMPARE_WITH_TIMEOUT(form->windowTitle(),
                            QString::fromStdString("QUARMAX KW7300            " + other), 3000);
  EXPECT_TRUE(form->Core().Loaded());
  // Close cleared the memo; the open added its two lines.
  EXPECT_EQ(MemoLines(),
            QStringList({QString::fromStdString("Load file " + other + " ........."), "OK."}));
}

TEST_F(R4UiTest, OtherFilesAreNotTakenByDrop) {
  const std::string txt = Write("notes.txt", "hello");
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(txt))});
  QDragEnterEvent enter(form->rect().center(), Qt::CopyAction, &mime, Qt::LeftButton,
                        Qt::NoModifier);
  enter.setAccepted(false);
  QApplication::sendEvent(form.get(), &enter);
  // The same drag with a .txt file is left unaccepted, so no drop would follow.
  EXPECT_FALSE(enter.isAccepted());
}

TEST(R4UiText, MemoTextsReadByTheBoardTextRuleAndEntriesGoInAsUtf8) {
  // Bytes that form valid UTF-8 are read as UTF-8.
  EXPECT_EQ(kerrowr4::ui::TextFromBytes("Load file /tmp/b\xC3\xA4r.brd"),
            QString::fromUtf8("Load file /tmp/b\xC3\xA4r.brd"));
  // The literal is split into "U\xC4" and "1" so the hex escape stops at C4. The byte 0xC4
  // followed by '1' is not valid UTF-8, so those bytes are read as Latin-1 instead.
  EXPECT_EQ(kerrowr4::ui::TextFromBytes("U\xC4"
                                        "1"),
            QString::fromLatin1("U\xC4"
                                "1"));
  // Typed text the Latin-1 way lost every character beyond it ("??").
  EXPECT_EQ(kerrowr4::ui::BytesFromEntry(QString::fromUtf8("\xE9\x9B\xBB\xE6\xBA\x90")),
            "\xE9\x9B\xBB\xE6\xBA\x90");
}

TEST_F(R4UiTest, TheBundledSampleBoardOpensAndDraws) {
  // Skips rather than fails when the samples folder has no demo.brd. Both files are copied first,
  // since an open can write a .con file beside its board, as at 803.
  const QString samples = QString::fromStdString(SamplesDir());
  if (!QFile::exists(samples + "/demo.brd")) GTEST_SKIP() << "no samples/demo.brd";
  // A copy, so that nothing is ever written beside the bundled sample.
  for (const char* name : {"demo.brd", "demo.con"})
    QFile::copy(samples + "/" + name, dir.filePath(name));
  OpenThroughSeam(Path("demo.brd"));
  ASSERT_TRUE(form->Core().Loaded());
  // Only the last memo line is checked; the first holds the temporary path.
  EXPECT_EQ(MemoLines().last(), "OK.");
  EXPECT_GT(Board().PartCount(), 0);
  EXPECT_FALSE(AllBlack(form->PaintBox1->Image()));
}

// View > Colour-blind safe: the set and its shapes kept in the settings,
// the marks of the next search in the set's colours, the dialog's labels
// with their shapes.
TEST_F(R4UiTest, ColourBlindSafeFromTheViewMenu) {
  OpenSmallBoard();
  ASSERT_EQ(form->ColourBlindSafe1->text(), "Colour-blind safe");
  // One trigger switches both the set and the shapes on, and the set is written under KerrowR4's
  // settings key.
  form->ColourBlindSafe1->trigger();
  EXPECT_EQ(View().MarkSet, colour::MarkSet::ColourBlindSafe);
  EXPECT_TRUE(View().ShapesOnMarks);
  EXPECT_TRUE(form->ShapesOnMarks1->isChecked());
  EXPECT_EQ(colour::LoadMarkOptions(kerrowr4::kBrdSettingsKey).Set,
            colour::MarkSet::ColourBlindSafe);
  // Shapes can be turned off on their own while the set stays colour-blind safe.
  form->ShapesOnMarks1->trigger();
  EXPECT_FALSE(View().ShapesOnMarks);
  EXPECT_FALSE(colour::LoadMarkOptions(kerrowr4::kBrdSettingsKey).Shapes);
  // The second trigger returns the set to Default, both in the view and in the stored options.
  form->ColourBlindSafe1->trigger();
  EXPECT_EQ(View().MarkSet, colour::MarkSet::Default);
  EXPECT_EQ(colour::LoadMarkOptions(kerrowr4::kBrdSettingsKey).Set, colour::MarkSet::Default);
  // Cleanup runs only if no ASSERT above failed. A failing EXPECT does not return, so it still
  // reaches this line.
  QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                "/Kerrow/Kerrow.ini");
}
