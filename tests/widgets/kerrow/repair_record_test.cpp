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
#include <QDir>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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

// A serial typed and left with Tab (or a click on the list) stayed in the
// field without being in force: the Done ticks after it kept their marks
// and made no record. Leaving the field enters what it shows.
TEST_F(RepairRecordTest, ASerialLeftWithoutEnterIsInForce) {
  R().SerialEdit->setFocus();
  QTest::keyClicks(R().SerialEdit, QStringLiteral(" SN-TAB-1 "));
  R().NoteEdit->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(R().Serial(), QStringLiteral("SN-TAB-1"));
  form->Repair().ShowItem(0);
  QTest::keyClick(form.get(), Qt::Key_1, Qt::ControlModifier);
  EXPECT_EQ(History().size(), 1);
  // Leaving the field as it is, or empty, changes nothing and says nothing.
  R().SerialEdit->setFocus();
  R().NoteEdit->setFocus();
  R().SerialEdit->setFocus();
  R().SerialEdit->clear();
  R().NoteEdit->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(R().Serial(), QStringLiteral("SN-TAB-1"));
  EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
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
  // The server's answer comes off the window's thread.
  QTRY_COMPARE(title->text(), QStringLiteral("History (this station only)"));
  R().FailureMapItem->trigger();
  QTRY_VERIFY(Panel(2).startsWith("The line server is not reached"));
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

// Ctrl+1 then Ctrl+2 on one item stored REPLACED and RESOLDERED, and
// Ctrl+D withdrew only the last: the map still counted U1 REPLACED with the
// item shown as not done. An item has one record in force: another action
// withdraws it first, the same action again changes nothing, un-ticking
// withdraws whatever is in force.
TEST_F(RepairRecordTest, AnotherActionOnADoneItemWithdrawsTheRecordInForce) {
  Scan("SN-1");
  form->Repair().ShowItem(1);                                    // R1 value low
  QTest::keyClick(form.get(), Qt::Key_1, Qt::ControlModifier);  // REPLACED
  QTest::keyClick(form.get(), Qt::Key_2, Qt::ControlModifier);  // RESOLDERED instead
  QTest::keyClick(form.get(), Qt::Key_2, Qt::ControlModifier);  // again: nothing
  EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
  QStringList rows = History();
  ASSERT_EQ(rows.size(), 3) << rows.join("|").toStdString();
  // All three may carry the same millisecond: their order is left open.
  QStringList kinds;
  for (const QString& row : rows)
    kinds << (row.contains("withdrawn REPLACED") ? "withdrawn"
              : row.contains("RESOLDERED")       ? "RESOLDERED"
              : row.contains("REPLACED")         ? "REPLACED"
                                                 : row);
  kinds.sort();
  EXPECT_EQ(kinds, QStringList({"REPLACED", "RESOLDERED", "withdrawn"}));
  record::DbResult r;
  const QString design = record::FileHash(dir.filePath("demo.krw"));
  auto counts = R().Queue()->FailureCounts(design, r);
  EXPECT_EQ(counts.Records, 1);
  ASSERT_EQ(counts.Pareto.size(), 1u);
  EXPECT_EQ(counts.Pareto[0].CommonestAction, QStringLiteral("RESOLDERED"));

  QTest::keyClick(form.get(), Qt::Key_D, Qt::ControlModifier);  // un-ticked
  EXPECT_FALSE(form->Repair().List().Done(1));
  EXPECT_EQ(History().size(), 4);
  counts = R().Queue()->FailureCounts(design, r);
  EXPECT_EQ(counts.Records, 0);
  EXPECT_TRUE(counts.Pareto.empty());
}

// Un-ticking an item whose tick was carried over from an earlier version of
// the report recorded no correction: the record was looked up by the
// report's digest, which the earlier version had otherwise.
TEST_F(RepairRecordTest, UntickingACarriedTickWithdrawsItsRecord) {
  Scan("SN-2");
  form->Repair().ShowItem(0);
  QTest::keyClick(form.get(), Qt::Key_1, Qt::ControlModifier);
  // The tester adds a line: a new report, the tick carried to its line.
  const QString report = dir.filePath("report.txt");
  QFile file(report);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("C7 missing\nOPEN U1.4\nR1 value low\nnails 47\n");
  file.close();
  ASSERT_TRUE(form->Repair().LoadList(report));
  ASSERT_TRUE(form->Repair().List().Done(1));
  messages.clear();
  form->Repair().SetDone(1, false);
  EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
  record::DbResult r;
  const auto stored = R().Queue()->History(QStringLiteral("SN-2"), r);
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[1].Corrects, stored[0].Id);
}

// "1 records waiting" read wrongly in the singular.
TEST_F(RepairRecordTest, OneRecordWaitingIsSaidInTheSingular) {
  record::QueueOptions options;
  options.LocalPath = dir.filePath("record.sqlite");
  options.Server.Host = dir.filePath("no-server-here");
  options.Server.Database = QStringLiteral("line");
  options.Send = false;
  R().SetOptions(options);
  Scan("SN-3");
  form->Repair().ShowItem(0);
  QTest::keyClick(form.get(), Qt::Key_1, Qt::ControlModifier);
  EXPECT_EQ(R().WaitingLabel->text(), QStringLiteral("1 record waiting for the server"));
}

// A server that takes connections and never answers froze the window for
// the connection's timeout after every Done (and a frozen server on an open
// connection for as long as it stayed frozen): history and counts were read
// from it on the window's thread. The window now shows this station's
// records at once and says the server is away when its deadline passes.
TEST_F(RepairRecordTest, ServerThatNeverAnswersDoesNotHoldTheWindow) {
  const QString folder = dir.filePath("silent");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QByteArray socketPath = QFile::encodeName(folder + "/.s.PGSQL.5432");
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(static_cast<std::size_t>(socketPath.size()), sizeof(address.sun_path));
  std::memcpy(address.sun_path, socketPath.constData(), static_cast<std::size_t>(socketPath.size()));
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ASSERT_EQ(::listen(listener, 16), 0);  // never accepted: the kernel takes them, nobody answers

  record::QueueOptions options;
  options.LocalPath = dir.filePath("record.sqlite");
  options.Server.Host = folder;
  options.Server.Database = QStringLiteral("line");
  options.Send = false;
  R().SetOptions(options);
  R().ServerReadDeadlineMs = 200;
  Scan("SN-4");
  form->Repair().ShowItem(0);
  QTest::keyClick(form.get(), Qt::Key_1, Qt::ControlModifier);
  // Back from the Done with the station's record shown and the server's
  // answer still out: nothing said about it yet.
  EXPECT_EQ(History().size(), 1);
  EXPECT_FALSE(Panel(2).contains("not reached")) << Panel(2).toStdString();
  auto* title = form->findChild<QLabel*>("HistoryLabel");
  ASSERT_NE(title, nullptr);
  QTRY_COMPARE(title->text(), QStringLiteral("History (this station only)"));
  EXPECT_TRUE(Panel(2).contains("did not answer")) << Panel(2).toStdString();
  EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
  ::close(listener);
}

// Ticks carried over to another board's serial: a report overwritten for
// BOARD-002 opened with BOARD-001's ticks, and a new serial typed with the
// same report showed every item done. Ticks belong to one board.
TEST_F(RepairRecordTest, TicksBelongToTheBoardsSerial) {
  Scan("BOARD-001");
  form->Repair().ShowItem(0);
  QTest::keyClick(form.get(), Qt::Key_1, Qt::ControlModifier);
  form->Repair().ShowItem(2);
  QTest::keyClick(form.get(), Qt::Key_4, Qt::ControlModifier);
  ASSERT_EQ(form->Repair().List().DoneCount(), 2);
  Scan("BOARD-002");
  EXPECT_EQ(form->Repair().List().DoneCount(), 0);
  // The tester writes the next board's report over the last.
  const QString report = dir.filePath("report.txt");
  QFile file(report);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("OPEN U1.4\nC7 missing\n");
  file.close();
  ASSERT_TRUE(form->Repair().LoadList(report));
  EXPECT_EQ(form->Repair().List().DoneCount(), 0);
  form->Repair().ShowItem(1);
  QTest::keyClick(form.get(), Qt::Key_2, Qt::ControlModifier);
  // Back to the first board: its ticks (one carried to the changed report).
  Scan("BOARD-001");
  EXPECT_TRUE(form->Repair().List().Done(0));
  EXPECT_FALSE(form->Repair().List().Done(1));
  Scan("BOARD-002");
  EXPECT_FALSE(form->Repair().List().Done(0));
  EXPECT_TRUE(form->Repair().List().Done(1));
}

// Failures by Part docked under the repair panel, showing a few rows and
// cutting the item columns. With the panel open it is a tab beside it.
TEST_F(RepairRecordTest, FailuresByPartIsATabBesideTheRepairPanel) {
  ASSERT_TRUE(form->Repair().RepairPanel->isVisible());
  const int listHeight = form->Repair().RepairPanel->height();
  R().FailureMapItem->trigger();
  ASSERT_TRUE(R().ParetoPanel->isVisible());
  EXPECT_TRUE(form->tabifiedDockWidgets(form->Repair().RepairPanel).contains(R().ParetoPanel));
  // The whole height of the panel's place but its tab bar, not a share of it.
  EXPECT_GT(R().ParetoPanel->height(), listHeight * 3 / 4);
  R().FailureMapItem->trigger();
  EXPECT_FALSE(R().ParetoPanel->isVisible());
}

// With the station's file unusable, records went to memory without a
// lasting word and vanished at exit. The panel says how many are held, and
// closing saves them to a file of its own and says where.
TEST_F(RepairRecordTest, RecordsHeldInMemoryAreShownAndSavedAtClosing) {
  QFile blocker(dir.filePath("data"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  record::QueueOptions options;
  options.LocalPath = dir.filePath("data/record.sqlite");
  R().SetOptions(options);
  R().RescueFolder = dir.filePath("rescue");
  ASSERT_TRUE(QDir().mkpath(R().RescueFolder));
  Scan("SN-5");
  form->Repair().ShowItem(0);
  QTest::keyClick(form.get(), Qt::Key_1, Qt::ControlModifier);
  form->Repair().ShowItem(1);
  QTest::keyClick(form.get(), Qt::Key_2, Qt::ControlModifier);
  EXPECT_EQ(History().size(), 2);
  ASSERT_TRUE(R().TroubleLabel->isVisibleTo(form.get()));
  EXPECT_TRUE(R().TroubleLabel->text().startsWith("2 record(s) held in memory only"))
      << R().TroubleLabel->text().toStdString();
  messages.clear();
  EXPECT_TRUE(R().MayClose());
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("are saved in")) << messages[0].toStdString();
  const QStringList saved = QDir(R().RescueFolder).entryList({"kerrow-records-*.sqlite"});
  ASSERT_EQ(saved.size(), 1);
  record::RecordDatabase file;
  record::DatabaseAddress address;
  address.Path = QDir(R().RescueFolder).filePath(saved[0]);
  ASSERT_TRUE(file.OpenForReading(address).Ok());
  record::DbResult r;
  EXPECT_EQ(file.History(QStringLiteral("SN-5"), r).size(), 2u);
}

// Two stations on one host recorded the same station name (the host's).
// The name is a setting; without it the host name is kept.
TEST_F(RepairRecordTest, TheStationsNameIsASetting) {
  record::QueueOptions options;
  options.LocalPath = dir.filePath("record.sqlite");
  options.Station = QStringLiteral("line-3-left");
  R().SetOptions(options);
  Scan("SN-6");
  form->Repair().ShowItem(0);
  QTest::keyClick(form.get(), Qt::Key_1, Qt::ControlModifier);
  form->Repair().SetDone(0, false);
  record::DbResult r;
  const auto stored = R().Queue()->History(QStringLiteral("SN-6"), r);
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].Station, QStringLiteral("line-3-left"));
  EXPECT_EQ(stored[1].Station, QStringLiteral("line-3-left"));
}

}  // namespace
}  // namespace kerrow::ui::test
