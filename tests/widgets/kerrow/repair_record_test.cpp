// The repair record in the window: a scanned serial, items marked done with
// action codes by their keys, un-ticking as a correction, the history, bad
// serials told, and View > Failure Map drawn over the picture.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>

#include "image_widget.h"
#include "record_queue.h"
#include "repair_dock.h"
#include "repair_recorder.h"
#include "repair_session.h"
#include "ui_fixture.h"

namespace kerrow::ui::test {
namespace {

class RepairRecordTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    record::QueueOptions options;
    options.LocalPath = dir.filePath("record.sqlite");
    R().SetOptions(options);
    OpenDemo();
    const QString report = dir.filePath("report.txt");
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("OPEN U1.4\nR1 value low\nnails 47\n");
    file.close();
    ASSERT_TRUE(form->Repair().LoadList(report));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  RepairRecorder& R() { return form->Recorder(); }
  void Scan(const QString& serial) {
    R().SerialEdit->setFocus();
    R().SerialEdit->clear();
    QTest::keyClicks(R().SerialEdit, serial);
    QTest::keyClick(R().SerialEdit, Qt::Key_Return);
  }
  QStringList History() {
    QStringList rows;
    for (int i = 0; i < R().HistoryList->count(); ++i) rows << R().HistoryList->item(i)->text();
    return rows;
  }
};

TEST_F(RepairRecordTest, ScannedSerialAndActionKeysMakeTheHistory) {
  Scan("SN-2026-0042");
  EXPECT_EQ(R().Serial(), QStringLiteral("SN-2026-0042"));
  form->Repair().ShowItem(0);
  QTest::keyClick(form.get(), Qt::Key_1, Qt::ControlModifier);  // REPLACED
  form->Repair().ShowItem(1);
  QTest::keyClick(form.get(), Qt::Key_2, Qt::ControlModifier);  // RESOLDERED
  form->Repair().ShowItem(2);
  QTest::keyClick(form.get(), Qt::Key_D, Qt::ControlModifier);  // plain Done: OTHER
  EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
  EXPECT_TRUE(form->Repair().List().Done(0));
  QStringList rows = History();
  ASSERT_EQ(rows.size(), 3);
  EXPECT_TRUE(rows[0].contains("nails 47") && rows[0].contains("OTHER")) << rows[0].toStdString();
  EXPECT_TRUE(rows[1].contains("RESOLDERED"));
  EXPECT_TRUE(rows[2].contains("OPEN U1.4") && rows[2].contains("REPLACED"));

  // Un-ticking withdraws the record: appended, nothing changed in place.
  form->Repair().SetDone(0, false);
  rows = History();
  ASSERT_EQ(rows.size(), 4);
  EXPECT_TRUE(rows[0].contains("withdrawn REPLACED")) << rows[0].toStdString();
  record::DbResult r;
  const auto stored = R().Queue()->Local().History(QStringLiteral("SN-2026-0042"), r);
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(stored[3].Corrects, stored[0].Id);

  // Another serial has its own (empty) history; the first comes back.
  Scan("SN-2026-0043");
  EXPECT_TRUE(History().isEmpty());
  Scan("SN-2026-0042");
  EXPECT_EQ(History().size(), 4);
}

TEST_F(RepairRecordTest, BadSerialsAreToldAndTheEarlierOneKept) {
  Scan("SN1");
  R().SetSerial(QString(10000, QLatin1Char('9')));
  R().SerialEdit->setText(QStringLiteral("SN\x01"));
  QTest::keyClick(R().SerialEdit, Qt::Key_Return);
  ASSERT_EQ(messages.size(), 2);
  EXPECT_TRUE(messages[0].contains("10000 characters")) << messages[0].toStdString();
  EXPECT_TRUE(messages[1].contains("control character")) << messages[1].toStdString();
  EXPECT_EQ(R().Serial(), QStringLiteral("SN1"));
}

// The note goes with the next Done only; the operator typed stays, and
// without one the login name is recorded.
TEST_F(RepairRecordTest, NoteAndOperatorAreRecordedWithTheItem) {
  Scan("SN-7");
  R().OperatorEdit->setText(QStringLiteral("  Mei Lin "));
  R().NoteEdit->setText(QStringLiteral("reflowed\ttwice"));
  form->Repair().ShowItem(0);
  QTest::keyClick(form.get(), Qt::Key_2, Qt::ControlModifier);
  EXPECT_TRUE(R().NoteEdit->text().isEmpty());
  form->Repair().ShowItem(1);
  QTest::keyClick(form.get(), Qt::Key_1, Qt::ControlModifier);
  R().OperatorEdit->clear();
  form->Repair().SetDone(1, false);  // the correction names who withdrew it
  EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
  record::DbResult r;
  const auto stored = R().Queue()->Local().History(QStringLiteral("SN-7"), r);
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0].Note, QStringLiteral("reflowed twice"));
  EXPECT_EQ(stored[0].Operator, QStringLiteral("Mei Lin"));
  EXPECT_EQ(stored[1].Note, QString());
  EXPECT_EQ(stored[1].Operator, QStringLiteral("Mei Lin"));
  EXPECT_EQ(stored[2].Operator, record::LoginName());
  EXPECT_TRUE(History().last().contains(QStringLiteral("Mei Lin")));
  EXPECT_TRUE(History().last().contains(QStringLiteral("reflowed twice")));
}

// A line server that cannot be reached: history (and map) from this
// station's records, said in the status bar and over the history.
TEST_F(RepairRecordTest, UnreachableLineServerFallsBackToThisStation) {
  record::QueueOptions options;
  options.LocalPath = dir.filePath("record.sqlite");
  options.Server.Host = dir.filePath("no-server-here");
  options.Server.Database = QStringLiteral("line");
  options.Send = false;
  R().SetOptions(options);
  Scan("SN-9");
  form->Repair().ShowItem(1);
  QTest::keyClick(form.get(), Qt::Key_1, Qt::ControlModifier);
  EXPECT_EQ(History().size(), 1);
  EXPECT_FALSE(R().ReadFromServer());
  auto* title = form->findChild<QLabel*>("HistoryLabel");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "History (this station only)");
  R().FailureMapItem->trigger();
  EXPECT_TRUE(Panel(2).startsWith("The line server is not reached")) << Panel(2).toStdString();
  EXPECT_EQ(R().ParetoList->rowCount(), 1);
  EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

// Without a serial the list works as before: marks kept, nothing recorded
// or told.
TEST_F(RepairRecordTest, WithoutASerialNothingIsRecorded) {
  form->Repair().ShowItem(0);
  QTest::keyClick(form.get(), Qt::Key_3, Qt::ControlModifier);
  form->Repair().ShowItem(1);
  QTest::keyClick(form.get(), Qt::Key_3, Qt::ControlModifier);
  EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
  EXPECT_EQ(R().Queue(), nullptr);
  EXPECT_TRUE(form->Repair().List().Done(0));
  EXPECT_TRUE(form->Repair().List().Done(1));
}

}  // namespace
}  // namespace kerrow::ui::test
