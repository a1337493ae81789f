// The repair list in the window: loading, the panel's texts and count, done
// marks kept across a reload, showing items by click and keys, the
// picture's area, the locator after items and finds, bad reports.
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QClipboard>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QMimeData>
#include <QTableView>
#include <QTest>
#include <QUrl>

#include "canvas/picture_export.h"
#include "colour/locator_setting.h"
#include "image_widget.h"
#include "locator_fade.h"
#include "platform/safe_save.h"
#include "repair_dock.h"
#include "repair_session.h"
#include "search_marks.h"
#include "ui_fixture.h"

namespace kerrow::ui::test {

namespace {

// Items on the fixture board: a pin, two nails on both sides, a bottom part,
// a net, nothing, and a pin with a net and a nail.
const char kReport[] =
    "# tester report, board 42\n"
    "OPEN U1.2\n"
    "SHORT nails 12 5\n"
    "\n"
    "R1 value low\n"
    "GND short\n"
    "XYZ nothing here\n"
    "C1.1 VCC #3\n";

class RepairListTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    OpenDemo();
    report = WriteText("report.txt", kReport);
    // Each test starts with the locator on, whatever an earlier one saved.
    form->Repair().Locator->SetEnabled(true);
    form->Repair().LocatorItem->setChecked(true);
  }

  QString WriteText(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
  }
  QAbstractItemModel* Model() { return form->Repair().RepairPanel->List()->model(); }
  QString Cell(int row, int column) { return Model()->index(row, column).data().toString(); }
  bool DoneBox(int row) {
    return Model()->index(row, kRepairDone).data(Qt::CheckStateRole).toInt() == Qt::Checked;
  }
  // Layout and resize events delivered.
  void Settle() {
    for (int i = 0; i < 5; ++i) QTest::qWait(10);
  }

  QString report;
};

TEST_F(RepairListTest, LoadingShowsThePanelWithEveryItem) {
  EXPECT_FALSE(form->Repair().RepairPanel->isVisible());
  EXPECT_FALSE(form->Repair().RepairListItem->isEnabled());
  // File > Open Repair List by its key; the dialog answers the report.
  openAnswers.push_back(report);
  QTest::keyClick(form.get(), Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(openDialogCalls, 2);    // the board's, then the report's
  EXPECT_EQ(S().View.Rotate_i, 0);  // R without Ctrl would have turned the board
  EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
  EXPECT_TRUE(form->Repair().RepairListItem->isChecked());
  EXPECT_TRUE(form->Repair().RepairPanel->isVisible());
  EXPECT_EQ(form->Repair().RepairPanel->windowTitle(), "report.txt: 0 of 6 done");
  ASSERT_EQ(Model()->rowCount(), 6);
  struct Row {
    int row;
    const char *line, *text, *found, *side;
  };
  const Row rows[] = {
      {0, "2", "OPEN U1.2", "pin U1.2 (B)", "Top"},
      {1, "3", "SHORT nails 12 5", "nail 12, nail 5", "Top"},
      {2, "5", "R1 value low", "part R1", "Bottom"},
      {3, "6", "GND short", "net GND", "Top"},
      {4, "7", "XYZ nothing here", "not on this board", ""},
      {5, "8", "C1.1 VCC #3", "pin C1.1 (A), net VCC, nail 3", "Top"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(Cell(r.row, kRepairLine), r.line);
    EXPECT_EQ(Cell(r.row, kRepairText), r.text);
    EXPECT_EQ(Cell(r.row, kRepairFound), r.found);
    EXPECT_EQ(Cell(r.row, kRepairSide), r.side);
    EXPECT_FALSE(DoneBox(r.row));
  }
}

TEST_F(RepairListTest, ShowingAnItemMarksTurnsAndZooms) {
  ASSERT_TRUE(form->Repair().LoadList(report));
  Settle();
  struct Case {
    int item;
    bool top;
    int map;
    bool zoomed;                   // a net spans the fixture board: it stays at the fit
    std::vector<int> pins, nails;  // rows Selected
    QPoint (*element)(TGraphicForm&);
    platform::WinColor cross;  // beside the element, at d pixels
  };
  const Case cases[] = {
      {0, true, 3, true, {1}, {}, [](TGraphicForm& f) { return PinPoint(f, 1); }, 0xFF00FF},
      {1, true, 4, true, {}, {0, 2}, [](TGraphicForm& f) { return NailPoint(f, 0); }, 0x00FF00},
      {2, false, 3, true, {}, {}, nullptr, 0},
      {3, true, 6, false, {}, {0, 3}, [](TGraphicForm& f) { return PinPoint(f, 0); }, 0x0000FF},
      {5, true, 6, false, {5}, {1, 4}, [](TGraphicForm& f) { return PinPoint(f, 5); }, 0xFF00FF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    form->Repair().ShowItem(c.item);
    KerrowState& s = S();
    EXPECT_EQ(form->Repair().Shown(), c.item);
    EXPECT_EQ(s.View.Top_fg, c.top);
    EXPECT_EQ(s.View.MapLive_i, c.map);
    EXPECT_EQ(s.View.Rate_f > 1.0f, c.zoomed);
    EXPECT_EQ(Panel(2), Cell(c.item, kRepairText));
    for (int p : c.pins) EXPECT_TRUE(s.Board.Pins[static_cast<size_t>(p)].Selected) << p;
    for (int n : c.nails) EXPECT_TRUE(s.Board.Nails[static_cast<size_t>(n)].Selected) << n;
    EXPECT_EQ(form->Repair().RepairPanel->CurrentItem(), c.item);
    if (c.element) {
      const QPoint at = c.element(*form);
      EXPECT_TRUE(form->Image->rect().contains(at));
      const int d = static_cast<int>(s.View.Rate_f) + 2;
      EXPECT_TRUE(ColourNear(*form, at.x() + d, at.y(), 0, c.cross));
    }
  }
  // The part: framed in the found-part colour, centred in the picture.
  form->Repair().ShowItem(2);
  const PartRecord& r1 = S().Board.Parts[1];
  const int cx = (r1.PixelX1 + r1.PixelX2) / 2, cy = (r1.PixelY1 + r1.PixelY2) / 2;
  EXPECT_NEAR(cx, form->Image->width() / 2, 2);
  EXPECT_NEAR(cy, form->Image->height() / 2, 2);
  const int d = static_cast<int>(S().View.Rate_f) + 2;
  EXPECT_EQ(PixelAt(*form, cx, std::min(r1.PixelY1, r1.PixelY2) - d),
            S().Colors.SearchDeviceBodyColor);
  // Not on the board: the picture stayed zoomed on the item before, with
  // nothing said but the item's text. Now nothing is marked, the board is
  // fitted and the status bar says so.
  form->Repair().ShowItem(4);
  EXPECT_FLOAT_EQ(S().View.Rate_f, 1.0f);
  EXPECT_FALSE(S().Search.Repair.Shown);
  EXPECT_FALSE(form->Repair().Locator->Active());
  EXPECT_EQ(Panel(2), "XYZ nothing here: not on this board");
}

// An exported or printed picture of an item says which colour is which of
// its nets, as it does for Find Net; an item without nets adds no key.
TEST_F(RepairListTest, TheCaptionNamesTheNetsOfTheItemShown) {
  ASSERT_TRUE(form->Repair().LoadList(report));
  form->Repair().ShowItem(5);
  canvas::PictureCaption caption = form->CurrentCaption();
  ASSERT_EQ(caption.Keys.size(), 1u);
  EXPECT_EQ(caption.Keys[0].Color, NetEntryColor(0));
  EXPECT_EQ(caption.Keys[0].Text, "Net 1: VCC");
  form->Repair().ShowItem(2);
  EXPECT_TRUE(form->CurrentCaption().Keys.empty());
}

TEST_F(RepairListTest, KeysStepMarkAndShow) {
  ASSERT_TRUE(form->Repair().LoadList(report));
  Settle();
  QTest::keyClick(form.get(), Qt::Key_F3);
  EXPECT_EQ(form->Repair().Shown(), 0);
  QTest::keyClick(form.get(), Qt::Key_F3);
  QTest::keyClick(form.get(), Qt::Key_F3);
  EXPECT_EQ(form->Repair().Shown(), 2);
  QTest::keyClick(form.get(), Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(form->Repair().Shown(), 1);
  QTest::keyClick(form.get(), Qt::Key_D, Qt::ControlModifier);
  EXPECT_TRUE(DoneBox(1));
  EXPECT_EQ(form->Repair().RepairPanel->windowTitle(), "report.txt: 1 of 6 done");

  // In the list: Enter shows the current item, Space ticks it, a click shows.
  QTableView* list = form->Repair().RepairPanel->List();
  list->setFocus();
  list->setCurrentIndex(Model()->index(3, kRepairText));
  QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
  EXPECT_EQ(form->Repair().Shown(), 3);
  QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Space);
  EXPECT_TRUE(DoneBox(3));
  EXPECT_EQ(form->Repair().Shown(), 3);
  const QRect cell = list->visualRect(Model()->index(5, kRepairText));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(form->Repair().Shown(), 5);
}

// F3 and Shift+F3 stepped onto done items and stopped at the ends; they now
// go to the next item still to do, wrapping, and say when it is the last.
TEST_F(RepairListTest, StepsSkipDoneItemsAndWrap) {
  ASSERT_TRUE(form->Repair().LoadList(report));
  for (int i : {1, 2, 4}) form->Repair().SetDone(i, true);
  const struct {
    Qt::KeyboardModifiers shift;
    int shown;
    bool last;
  } steps[] = {
      {Qt::NoModifier, 0, false}, {Qt::NoModifier, 3, false}, {Qt::NoModifier, 5, true},
      {Qt::NoModifier, 0, false}, {Qt::ShiftModifier, 5, false}, {Qt::ShiftModifier, 3, false},
      {Qt::ShiftModifier, 0, true},
  };
  for (const auto& step : steps) {
    QTest::keyClick(form.get(), Qt::Key_F3, step.shift);
    EXPECT_EQ(form->Repair().Shown(), step.shown);
    EXPECT_EQ(Panel(2).endsWith("(last item)"), step.last) << Panel(2).toStdString();
  }
  for (int i : {0, 3, 5}) form->Repair().SetDone(i, true);
  QTest::keyClick(form.get(), Qt::Key_F3);
  EXPECT_EQ(form->Repair().Shown(), 0);
  EXPECT_EQ(Panel(2), "all done");
}

// A missing name was dropped silently: "SHORT U1.1 to U9.2" showed U1.1.
TEST_F(RepairListTest, MissingNamesAreShownAndColoured) {
  ASSERT_TRUE(form->Repair().LoadText("SHORT U1.1 to U9.2\nR99 missing\nR1/R7 open\n"));
  EXPECT_EQ(Cell(0, kRepairFound), "pin U1.1 (A); missing: U9.2");
  EXPECT_EQ(Cell(1, kRepairFound), "not on this board");
  EXPECT_EQ(Cell(2, kRepairFound), "part R1; missing: R7");
  EXPECT_TRUE(Model()->index(0, kRepairText).data(Qt::BackgroundRole).isValid());
  EXPECT_TRUE(Model()->index(1, kRepairText).data(Qt::BackgroundRole).isValid());
  EXPECT_FALSE(Model()->index(0, kRepairFound).data(Qt::DecorationRole).isNull());
  EXPECT_TRUE(Model()->index(0, kRepairText).data(Qt::ToolTipRole).toString().contains("U9.2"));
  form->Repair().ShowItem(0);
  EXPECT_EQ(Panel(2), "SHORT U1.1 to U9.2   missing: U9.2");
  form->Repair().ShowItem(1);
  EXPECT_EQ(Panel(2), "R99: not on this board");
  EXPECT_EQ(form->Repair().RepairPanel->windowTitle(), "pasted list: 0 of 3 done");
  form->ChineseItemClick();
  form->Repair().ShowItem(1);
  EXPECT_EQ(Panel(2), QString::fromUtf8("R99：不在此板上"));
  // Done rows are greyed.
  const auto ink = [this](int row) {
    return Model()->index(row, kRepairText).data(Qt::ForegroundRole).value<QBrush>().color();
  };
  const QColor before = ink(0);
  form->Repair().SetDone(0, true);
  EXPECT_NE(ink(0), before);
  EXPECT_EQ(ink(0).hsvSaturation(), 0);  // a grey
}

TEST_F(RepairListTest, EscAsksFirstWhileAListIsLoaded) {
  QStringList asked;
  bool answer = false;
  form->Seams().Confirm = [&](const QString& text) {
    asked << text;
    return answer;
  };
  ASSERT_TRUE(form->Repair().LoadList(report));
  // The real key, which is also the Exit item's shortcut.
  QTest::keyClick(form.get(), Qt::Key_Escape);
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0], "Close Kerrow? The repair list's progress is kept.");
  EXPECT_TRUE(form->isVisible());
  answer = true;
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_FALSE(form->isVisible());
  // Without a list Esc closes at once, as it always did.
  form = std::make_unique<TGraphicForm>();
  form->Seams().Confirm = [&](const QString& text) {
    asked << text;
    return false;
  };
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_EQ(asked.size(), 2);
  EXPECT_FALSE(form->isVisible());
}

TEST_F(RepairListTest, DoneMarksSurviveAReloadAndStayOutOfTheReport) {
  ASSERT_TRUE(form->Repair().LoadList(report));
  form->Repair().ShowItem(2);
  form->Repair().RepairItemDoneItemClick();
  form->Repair().ShowItem(5);
  form->Repair().RepairItemDoneItemClick();
  form->Repair().RepairItemDoneItemClick();  // and undone again
  form->Repair().ShowItem(0);
  form->Repair().RepairItemDoneItemClick();
  EXPECT_EQ(form->Repair().RepairPanel->windowTitle(), "report.txt: 2 of 6 done");

  // A new window, as after a restart.
  form = std::make_unique<TGraphicForm>();
  form->Seams().Message = [this](const QString& text) { messages << text; };
  form->Seams().OpenDialog = [this](const QString&, const QString&) {
    return dir.filePath("demo.krw");
  };
  form->OpenTBClick();
  ASSERT_TRUE(form->Repair().LoadList(report));
  EXPECT_EQ(form->Repair().RepairPanel->windowTitle(), "report.txt: 2 of 6 done");
  EXPECT_TRUE(DoneBox(0));
  EXPECT_TRUE(DoneBox(2));
  EXPECT_FALSE(DoneBox(5));
  QFile file(report);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray(kReport));
  EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

// Adding a line to the report dropped every tick, silently; a pasted
// list's ticks were kept nowhere.
TEST_F(RepairListTest, TicksFollowTheirLinesAndPastedListsKeepThem) {
  ASSERT_TRUE(form->Repair().LoadList(report));
  form->Repair().SetDone(2, true);  // "R1 value low"
  form->Repair().SetDone(4, true);  // "XYZ nothing here"
  WriteText("report.txt", QByteArray("U1.1 open\n") + kReport);
  ASSERT_TRUE(form->Repair().LoadList(report));
  EXPECT_EQ(form->Repair().RepairPanel->windowTitle(), "report.txt: 2 of 7 done");
  EXPECT_TRUE(DoneBox(3));
  EXPECT_TRUE(DoneBox(5));
  EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
  // A line whose tick has no line to go to is told.
  WriteText("report.txt", "U1.1 open\nR1 value low\n");
  ASSERT_TRUE(form->Repair().LoadList(report));
  EXPECT_TRUE(DoneBox(1));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0],
            "1 done marks of an earlier version of this report could not be carried over.");

  QApplication::clipboard()->setText("R1 open\nU1.1 short\n");
  form->Repair().PasteRepairListItemClick();
  form->Repair().SetDone(1, true);
  form->Repair().LoadList(report);
  form->Repair().PasteRepairListItemClick();
  EXPECT_EQ(form->Repair().RepairPanel->windowTitle(), "pasted list: 1 of 2 done");
  EXPECT_TRUE(DoneBox(1));
  EXPECT_EQ(QDir(dir.filePath("pasted")).entryList(QDir::Files).size(), 1);
}

TEST_F(RepairListTest, ThePanelTakesAreaAndGivesItBackAndTheItemStaysShown) {
  Settle();
  const int full = form->Image->width();
  ASSERT_TRUE(form->Repair().LoadList(report));
  Settle();
  EXPECT_LT(form->Image->width(), full);
  // The panel left the picture a few hundred pixels of a narrow window: it
  // takes at most a third now, the picture at least half.
  EXPECT_LE(form->Repair().RepairPanel->width(), form->width() / 3);
  EXPECT_GE(form->Image->width(), form->width() / 2);
  form->Repair().ShowItem(0);
  form->Repair().RepairPanel->hide();
  Settle();
  EXPECT_EQ(form->Image->width(), full);
  // The resize cleared the marks; the item is shown again at the new size.
  EXPECT_EQ(S().ImageWidth, full);
  EXPECT_EQ(form->Repair().Shown(), 0);
  EXPECT_TRUE(S().Search.Repair.Shown);
  EXPECT_TRUE(S().Board.Pins[1].Selected);
  const QPoint pin = PinPoint(*form, 1);
  const int d = static_cast<int>(S().View.Rate_f) + 2;
  EXPECT_TRUE(ColourNear(*form, pin.x() + d, pin.y(), 0, 0xFF00FF));
}

TEST_F(RepairListTest, LocatorAfterItemsAndFindsThenFadesOrEndsAtTheNextCommand) {
  ASSERT_TRUE(form->Repair().LoadList(report));
  Settle();
  form->Repair().ShowItem(0);
  LocatorFade* locator = form->Repair().Locator;
  ASSERT_TRUE(locator->Active());
  EXPECT_DOUBLE_EQ(locator->Strength(), 1.0);
  const QPoint pin = PinPoint(*form, 1);
  EXPECT_EQ(locator->Geometry().X, pin.x());
  EXPECT_EQ(locator->Geometry().Y, pin.y());
  // Drawn over the picture, never into it: the screen shows the cross-hair
  // at the left edge, the bitmap does not.
  const QImage screen = form->Image->grab().toImage();
  EXPECT_EQ(screen.pixel(1, pin.y()), qRgb(0, 255, 255));
  EXPECT_NE(form->Image->Bitmap().pixel(1, pin.y()), qRgb(0, 255, 255));
  // It fades away by itself.
  QTRY_VERIFY_WITH_TIMEOUT(!locator->Active(), 3000);

  // After a find that marks something; the next command ends it.
  inputAnswers.push_back(QString("9"));
  form->FindNailByNailNumberItemClick();
  ASSERT_TRUE(locator->Active());
  EXPECT_EQ(locator->Geometry().X, NailPoint(*form, 3).x());
  form->FitTBClick();
  EXPECT_FALSE(locator->Active());
  // Find Net too.
  form->RunFindNet(kTextFindNetByNetName, "VCC", "", "");
  ASSERT_TRUE(locator->Active());
  EXPECT_EQ(locator->Geometry().X, PinPoint(*form, 1).x());  // U1.2, the net's first pin
  // A find that marks nothing shows none.
  inputAnswers.push_back(QString("444"));
  form->FindNailByNailNumberItemClick();
  EXPECT_FALSE(locator->Active());

  // View > Locator off: no locator, and the choice is kept.
  form->Repair().LocatorItem->trigger();
  EXPECT_FALSE(colour::LoadLocatorSetting(kColorSettingsKey));
  form->Repair().ShowItem(0);
  EXPECT_FALSE(locator->Active());
  TGraphicForm second;
  EXPECT_FALSE(second.Repair().LocatorItem->isChecked());
  form->Repair().LocatorItem->trigger();
  EXPECT_TRUE(colour::LoadLocatorSetting(kColorSettingsKey));
}

TEST_F(RepairListTest, BadReportsAreToldAndLeaveTheWindowAsItWas) {
  ASSERT_TRUE(form->Repair().LoadList(report));
  struct Case {
    const char* what;
    QString path;
    const char* says;
  };
  QByteArray binary("PK\x03\x04", 4);
  binary.append(QByteArray(300, '\0'));
  const Case cases[] = {
      {"a folder", dir.path(), "cannot"},
      {"a missing file", dir.filePath("none.txt"), "cannot"},
      {"a binary file", WriteText("image.bin", binary), "text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    EXPECT_FALSE(form->Repair().LoadList(c.path));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(c.says, Qt::CaseInsensitive)) << messages[0].toStdString();
    // The list before is still there and works.
    EXPECT_EQ(Model()->rowCount(), 6);
    form->Repair().ShowItem(0);
    EXPECT_EQ(form->Repair().Shown(), 0);
  }
  // An empty report: told, an empty list.
  messages.clear();
  EXPECT_TRUE(form->Repair().LoadList(WriteText("empty.txt", "")));
  EXPECT_EQ(messages, QStringList{"The repair list has no items."});
  EXPECT_EQ(form->Repair().RepairPanel->windowTitle(), "empty.txt: 0 of 0 done");
  QTest::keyClick(form.get(), Qt::Key_F3);
  EXPECT_EQ(form->Repair().Shown(), -1);
}

TEST_F(RepairListTest, AProgressThatCannotBeSavedIsToldOnceAndTheListGoesOn) {
  ASSERT_TRUE(form->Repair().LoadList(report));
  platform::SetSaveFaultHook(
      [](platform::SaveStage stage) { return stage == platform::SaveStage::Rename; });
  form->Repair().ShowItem(0);
  form->Repair().RepairItemDoneItemClick();
  form->Repair().ShowItem(1);
  form->Repair().RepairItemDoneItemClick();
  platform::SetSaveFaultHook(nullptr);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("Which items are done cannot be saved: "))
      << messages[0].toStdString();
  EXPECT_EQ(form->Repair().RepairPanel->windowTitle(), "report.txt: 2 of 6 done");
  EXPECT_TRUE(DoneBox(0) && DoneBox(1));
  // The next change saves again: both marks reach the file.
  form->Repair().ShowItem(2);
  form->Repair().RepairItemDoneItemClick();
  ASSERT_TRUE(form->Repair().LoadList(report));
  EXPECT_EQ(form->Repair().RepairPanel->windowTitle(), "report.txt: 3 of 6 done");
}

TEST_F(RepairListTest, AnOverlongReportLoadsItsFirstItemsAndSaysSo) {
  QByteArray text;
  for (int i = 0; i < 100005; ++i) text += "U1.1 open\n";
  ASSERT_TRUE(form->Repair().LoadList(WriteText("long.txt", text)));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("Only the first 100000 items")) << messages[0].toStdString();
  EXPECT_EQ(Model()->rowCount(), 100000);
  EXPECT_EQ(form->Repair().RepairPanel->windowTitle(), "long.txt: 0 of 100000 done");
}

// Opening another board kept the list and matched it silently against the
// new board. It closes now, saying so; loaded again, each board has its own
// done marks.
TEST_F(RepairListTest, AnotherBoardClosesTheListAndKeepsItsOwnDoneMarks) {
  ASSERT_TRUE(form->Repair().LoadList(report));
  form->Repair().ShowItem(2);
  form->Repair().RepairItemDoneItemClick();
  const QString first = dir.filePath("demo.krw");
  OpenThroughDialog(WriteBoard(dir.filePath("copy.krw"), kDemoBoardPlain));
  EXPECT_FALSE(form->Repair().List().Loaded());
  EXPECT_EQ(Model()->rowCount(), 0);
  EXPECT_FALSE(form->Repair().RepairPanel->isVisible());
  EXPECT_FALSE(form->Repair().RepairListItem->isEnabled());
  EXPECT_EQ(Panel(2), "The repair list was closed: another board was opened.");
  ASSERT_TRUE(form->Repair().LoadList(report));
  EXPECT_EQ(form->Repair().RepairPanel->windowTitle(), "report.txt: 0 of 6 done");
  OpenThroughDialog(first);
  ASSERT_TRUE(form->Repair().LoadList(report));
  EXPECT_EQ(form->Repair().RepairPanel->windowTitle(), "report.txt: 1 of 6 done");
  EXPECT_TRUE(DoneBox(2));
  EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

TEST(RepairListWithoutBoardTest, AsksForABoardFirst) {
  TGraphicForm form;
  QStringList messages;
  form.Seams().Message = [&](const QString& t) { messages << t; };
  EXPECT_FALSE(form.Repair().LoadList("report.txt"));
  EXPECT_FALSE(form.Repair().LoadText("U1.1"));
  ASSERT_EQ(messages.size(), 2);
  EXPECT_TRUE(messages[0].startsWith("Open a board first"));
  EXPECT_FALSE(form.Repair().RepairPanel->isVisible());
}

TEST_F(RepairListTest, PastedTextAndDroppedFilesLoad) {
  QApplication::clipboard()->setText("R1 open\nU1.1 short\n");
  QTest::keyClick(form.get(), Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(Model()->rowCount(), 2);
  EXPECT_EQ(Cell(1, kRepairFound), "pin U1.1 (A)");
  EXPECT_TRUE(form->Repair().ReportPath().isEmpty());

  auto drop = [this](const QString& path) {
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &enter);
    QDropEvent event(QPointF(100, 100), Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &event);
    QTest::qWait(20);
  };
  drop(report);
  EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
  EXPECT_EQ(Model()->rowCount(), 6);
  EXPECT_EQ(form->Repair().ReportPath(), report);
  // A scrambled board opens as a board whatever its name.
  const QString board = WriteBoard(dir.filePath("fixture.dat"), kDemoBoardPlain);
  drop(board);
  EXPECT_EQ(form->OpenDialogFileName(), board);
  EXPECT_FALSE(form->Repair().List().Loaded());  // another board closes the list
  EXPECT_TRUE(S().View.BoardShown);  // the board stays: a report is no board
}

TEST_F(RepairListTest, BothLanguages) {
  ASSERT_TRUE(form->Repair().LoadList(report));
  form->ChineseItemClick();
  EXPECT_EQ(form->Repair().OpenRepairListItem->text(), QString::fromUtf8("開啟維修清單..."));
  EXPECT_EQ(form->Repair().LocatorItem->text(), QString::fromUtf8("定位標記"));
  EXPECT_EQ(form->Repair().RepairPanel->windowTitle(), QString::fromUtf8("report.txt：已完成 0 / 6"));
  EXPECT_EQ(Model()->headerData(kRepairDone, Qt::Horizontal).toString(), QString::fromUtf8("完成"));
  EXPECT_EQ(Cell(4, kRepairFound), QString::fromUtf8("不在此板上"));
  EXPECT_EQ(Cell(2, kRepairFound), QString::fromUtf8("零件 R1"));
  messages.clear();
  form->Repair().LoadList(dir.path());
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith(QString::fromUtf8("無法載入維修清單")));
  form->EnglishItemClick();
  EXPECT_EQ(form->Repair().OpenRepairListItem->text(), "Open Repair List...");
  EXPECT_EQ(form->Repair().RepairPanel->windowTitle(), "report.txt: 0 of 6 done");
  EXPECT_EQ(Cell(2, kRepairFound), "part R1");
}

}  // namespace

}  // namespace kerrow::ui::test
