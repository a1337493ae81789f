// View > Failure Map in the window: a generated history of the open board's
// design coloured over the picture with its legend, the Pareto list beside
// it (a row shows its part as a repair item), exports carrying the map, and
// every pixel as before once it is off.
#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QDockWidget>
#include <QImage>
#include <QMenu>
#include <QTableWidget>
#include <QTest>

#include "failure_map.h"
#include "image_widget.h"
#include "record_database.h"
#include "record_fixtures.h"
#include "repair_recorder.h"
#include "ui_fixture.h"

namespace kerrow::ui::test {
namespace {

using kerrow::test::MakeRecord;
using kerrow::test::NailElement;
using kerrow::test::PartElement;
using kerrow::test::PinElement;
using record::ActionCode;

class FailureMapWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    record::QueueOptions options;
    options.LocalPath = dir.filePath("record.sqlite");
    R().SetOptions(options);
    board = WriteBoard(dir.filePath("demo.krw"), kDemoBoardPlain);
  }
  RepairRecorder& R() { return form->Recorder(); }
  // Six records of U1 (four at its pin 1), two of C1, one of a part the
  // board lacks and one of nail 12; a withdrawn one; another design's.
  void WriteHistory() {
    const QString design = record::FileHash(board);
    record::RecordDatabase db;
    record::DatabaseAddress a;
    a.Path = dir.filePath("record.sqlite");
    ASSERT_TRUE(db.Open(a).Ok());
    std::vector<record::RepairRecord> rs;
    for (int i = 0; i < 4; ++i)
      rs.push_back(MakeRecord("SN" + QString::number(i), design, "OPEN U1.1",
                              {PinElement("U1", 1, "GND")}, ActionCode::Resoldered));
    rs.push_back(MakeRecord("SN4", design, "U1", {PartElement("U1")}, ActionCode::Replaced));
    rs.push_back(MakeRecord("SN5", design, "U1", {PartElement("U1")}, ActionCode::Resoldered));
    rs.push_back(MakeRecord("SN6", design, "C1", {PartElement("C1")}, ActionCode::Replaced));
    rs.push_back(MakeRecord("SN7", design, "C1", {PartElement("C1")}, ActionCode::Replaced));
    rs.push_back(MakeRecord("SN8", design, "Q99", {PartElement("Q99")}));
    rs.push_back(MakeRecord("SN9", design, "nails 12", {NailElement(12, "GND")}));
    record::RepairRecord withdrawn = MakeRecord("SN9", design, "R1", {PartElement("R1")});
    rs.push_back(withdrawn);
    rs.push_back(record::CorrectionOf(withdrawn));
    for (int i = 0; i < 20; ++i)
      rs.push_back(MakeRecord("X", "another design", "C1", {PartElement("C1")}));
    ASSERT_TRUE(db.Append(rs, false).Ok());
  }
  QString board;
};

TEST_F(FailureMapWindowTest, GeneratedHistoryColouredListedAndExported) {
  WriteHistory();
  OpenThroughDialog(board);
  ASSERT_TRUE(S().View.BoardShown);
  // A checkable item of the View menu, off at the start.
  ASSERT_TRUE(form->ViewMenuItem->actions().contains(R().FailureMapItem));
  EXPECT_TRUE(R().FailureMapItem->isCheckable());
  EXPECT_FALSE(R().FailureMapItem->isChecked());
  const QImage off = form->Image->Bitmap().copy();

  R().FailureMapItem->trigger();
  EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
  EXPECT_TRUE(R().FailureMapItem->isChecked());
  EXPECT_TRUE(R().ParetoPanel->isVisible());
  // U1 pin 1 has the most records of the shown side (4): the top step.
  const int top = FailureScale(6).StepOf(4);
  const QPoint pin = PinPoint(*form, 0);
  EXPECT_EQ(PixelAt(*form, pin.x(), pin.y()), FailureStepColor(top));
  // U1's frame (6 records) and C1's (2) in their steps' colours.
  const PartRecord& c1 = S().Board.Parts[2];
  EXPECT_TRUE(ColourNear(*form, std::min(c1.PixelX1, c1.PixelX2),
                         (c1.PixelY1 + c1.PixelY2) / 2, 8, FailureStepColor(FailureScale(6).StepOf(2))));
  // The legend's top swatch, lower left.
  const int h = form->Image->Bitmap().height() / static_cast<int>(form->Image->Bitmap().devicePixelRatio());
  bool legend = false;
  for (int y = h - 120; y < h && !legend; ++y)
    legend = ColourNear(*form, 16, y, 4, FailureStepColor(FailureScale(6).Steps() - 1));
  EXPECT_TRUE(legend);

  // Most records first: part, count, share of the design's records in
  // force (10), the commonest action.
  QTableWidget* list = R().ParetoList;
  ASSERT_EQ(list->rowCount(), 3);
  EXPECT_EQ(list->item(0, 0)->text(), "U1");
  EXPECT_EQ(list->item(0, 1)->text(), "6");
  EXPECT_EQ(list->item(0, 2)->text(), "60.0%");
  EXPECT_EQ(list->item(0, 3)->text(), "RESOLDERED");
  EXPECT_EQ(list->item(1, 0)->text(), "C1");
  EXPECT_EQ(list->item(1, 3)->text(), "REPLACED");
  EXPECT_EQ(list->item(2, 0)->text(), "Q99");

  // An export carries the map as the window shows it.
  const QString png = dir.filePath("map.png");
  ASSERT_EQ(form->ExportPictureTo(png), QString());
  QImage exported(png);
  ASSERT_FALSE(exported.isNull());
  const QRgb p = exported.pixel(pin);
  EXPECT_EQ(static_cast<platform::WinColor>(qRed(p) | qGreen(p) << 8 | qBlue(p) << 16),
            FailureStepColor(top));

  // Off again: every pixel as it was, the list hidden.
  R().FailureMapItem->trigger();
  EXPECT_FALSE(R().FailureMapItem->isChecked());
  EXPECT_FALSE(R().ParetoPanel->isVisible());
  // (once the panel's going has given the picture its width back)
  QTest::qWait(20);
  EXPECT_TRUE(form->Image->Bitmap() == off);
}

TEST_F(FailureMapWindowTest, AParetoRowShowsItsPartAsARepairItem) {
  WriteHistory();
  OpenThroughDialog(board);
  R().FailureMapItem->trigger();
  QTableWidget* list = R().ParetoList;
  ASSERT_EQ(list->rowCount(), 3);
  const QRect second = list->visualRect(list->model()->index(1, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_TRUE(Panel(2).startsWith("C1: 2 records, 20.0% of all, mostly REPLACED"))
      << Panel(2).toStdString();
  // As a repair item: marked, on its side, zoomed onto.
  EXPECT_TRUE(S().Search.Repair.Shown);
  EXPECT_GT(S().View.Rate_f, 1.0f);
  // A part the board lacks is said, and the whole board shown.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualRect(list->model()->index(2, 0)).center());
  EXPECT_EQ(Panel(2), "Q99: not on this board");
  EXPECT_FLOAT_EQ(S().View.Rate_f, 1.0f);
}

// The map was drawn only from the next command on: turned on before a
// board, or with another board opened, the first picture of the board had
// nothing (or the last board's counts on this board's rows).
TEST_F(FailureMapWindowTest, ABoardOpenedWithTheMapOnIsDrawnWithItsCounts) {
  WriteHistory();
  // The handler itself turns the map over, as a key would call it.
  R().FailureMapItemClick();
  EXPECT_TRUE(R().FailureMapItem->isChecked());
  OpenThroughDialog(board);
  const QPoint pin = PinPoint(*form, 0);
  EXPECT_EQ(PixelAt(*form, pin.x(), pin.y()), FailureStepColor(FailureScale(6).StepOf(4)));
  EXPECT_EQ(R().ParetoList->rowCount(), 3);
  R().FailureMapItemClick();
  EXPECT_FALSE(R().FailureMapItem->isChecked());
  EXPECT_EQ(S().FailureMap, nullptr);
}

// The map and the list counted every record ever made; a quality engineer
// asking about last week had krwtool only, and an exported map said
// neither how many records it showed, of which days, nor from where.
TEST_F(FailureMapWindowTest, TheMapAndTheListCountTheChosenDaysAndAnExportSaysWhat) {
  const QString design = record::FileHash(board);
  {
    record::RecordDatabase db;
    record::DatabaseAddress a;
    a.Path = dir.filePath("record.sqlite");
    ASSERT_TRUE(db.Open(a).Ok());
    // Noon UTC: the same day in the station's time wherever it runs.
    std::vector<record::RepairRecord> rs;
    for (int i = 0; i < 3; ++i)
      rs.push_back(MakeRecord("SN" + QString::number(i), design, "OPEN U1.1",
                              {PinElement("U1", 1, "GND")}, ActionCode::Resoldered,
                              "2026-12-01T12:00:00.000Z"));
    for (int i = 0; i < 2; ++i)
      rs.push_back(MakeRecord("SC" + QString::number(i), design, "C1", {PartElement("C1")},
                              ActionCode::Replaced, "2026-12-05T12:00:00.000Z"));
    ASSERT_TRUE(db.Append(rs, false).Ok());
  }
  OpenThroughDialog(board);
  const QImage off = form->Image->Bitmap().copy();
  const QString noMapPng = dir.filePath("nomap.png");
  ASSERT_EQ(form->ExportPictureTo(noMapPng), QString());
  R().FailureMapItem->trigger();
  ASSERT_TRUE(R().FailureMapItem->isChecked());
  const QImage every = form->Image->Bitmap().copy();
  const QPoint pin = PinPoint(*form, 0);
  QTableWidget* list = R().ParetoList;
  // Nothing chosen: every record, as before.
  EXPECT_FALSE(R().FromCheck->isChecked());
  EXPECT_FALSE(R().ToCheck->isChecked());
  EXPECT_FALSE(R().DateRange().Set());
  ASSERT_EQ(list->rowCount(), 2);
  EXPECT_EQ(PixelAt(*form, pin.x(), pin.y()), FailureStepColor(FailureScale(3).StepOf(3)));
  const QString source = QDir::toNativeSeparators(dir.filePath("record.sqlite"));
  EXPECT_EQ(R().MapCaption(), "Failure map: 5 records in force, all dates; source: " + source);

  const struct {
    const char* situation;
    const char* from;  // empty: not ticked
    const char* to;
    std::vector<std::pair<QString, QString>> rows;  // part, count
    bool pinCounted;
    const char* dates;
  } cases[] = {
      {"from a day after the pin's records",
       "2026-12-02",
       "",
       {{"C1", "2"}},
       false,
       "from 2026-12-02 on"},
      {"up to the day of the pin's records",
       "",
       "2026-12-01",
       {{"U1", "3"}},
       true,
       "until 2026-12-01"},
      {"one day of each end",
       "2026-12-05",
       "2026-12-05",
       {{"C1", "2"}},
       false,
       "2026-12-05 to 2026-12-05"},
      {"days without records", "2026-12-02", "2026-12-04", {}, false, "2026-12-02 to 2026-12-04"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    // Through the panel's choice, as the user makes it.
    R().FromCheck->setChecked(*c.from != 0);
    if (*c.from) R().FromDate->setDate(QDate::fromString(c.from, Qt::ISODate));
    R().ToCheck->setChecked(*c.to != 0);
    if (*c.to) R().ToDate->setDate(QDate::fromString(c.to, Qt::ISODate));
    ASSERT_EQ(list->rowCount(), static_cast<int>(c.rows.size()));
    for (int row = 0; row < list->rowCount(); ++row) {
      EXPECT_EQ(list->item(row, 0)->text(), c.rows[static_cast<std::size_t>(row)].first);
      EXPECT_EQ(list->item(row, 1)->text(), c.rows[static_cast<std::size_t>(row)].second);
    }
    const platform::WinColor at = PixelAt(*form, pin.x(), pin.y());
    if (c.pinCounted)
      EXPECT_EQ(at, FailureStepColor(FailureScale(3).StepOf(3)));
    else
      EXPECT_EQ(at,
                static_cast<platform::WinColor>(qRed(off.pixel(pin)) | qGreen(off.pixel(pin)) << 8 |
                                                qBlue(off.pixel(pin)) << 16));
    std::int64_t records = 0;
    for (const auto& r : c.rows) records += r.second.toLongLong();
    EXPECT_EQ(R().MapCaption(), QStringLiteral("Failure map: %1 record%2 in force, %3; source: %4")
                                    .arg(QString::number(records), records == 1 ? "" : "s",
                                         QString::fromLatin1(c.dates), source));
  }
  // An export of the map carries the line, with or without the PNG caption
  // item; without the map the export is as it was.
  EXPECT_FALSE(form->CaptionOnPngItem->isChecked());
  EXPECT_TRUE(form->CurrentCaption().Lines.contains(R().MapCaption()));
  const QString mapPng = dir.filePath("map.png");
  ASSERT_EQ(form->ExportPictureTo(mapPng), QString());
  EXPECT_EQ(QImage(noMapPng).size(), off.size());
  EXPECT_GT(QImage(mapPng).height(), QImage(noMapPng).height());

  // Both ends let go: every record again, every pixel as before.
  R().FromCheck->setChecked(false);
  R().ToCheck->setChecked(false);
  EXPECT_FALSE(R().DateRange().Set());
  EXPECT_EQ(list->rowCount(), 2);
  EXPECT_TRUE(form->Image->Bitmap() == every);
  R().FailureMapItem->trigger();
  EXPECT_TRUE(R().MapCaption().isEmpty());
  EXPECT_FALSE(form->CurrentCaption().Lines.join("\n").contains("Failure map"));
}

}  // namespace
}  // namespace kerrow::ui::test
