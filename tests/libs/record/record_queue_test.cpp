#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include "record_fixtures.h"
#include "record_queue.h"

namespace kerrow::record {
namespace {

using test::MakeRecord;
using test::PinElement;

std::size_t HistorySize(RecordDatabase* db, const char* serial) {
  if (!db) return 0;
  DbResult r;
  return db->History(QString::fromUtf8(serial), r).size();
}

TEST(RecordQueue, WithoutAServerRecordsStayOnTheStationAcrossRuns) {
  QTemporaryDir dir;
  QueueOptions options;
  options.LocalPath = dir.filePath(QStringLiteral("data/records.sqlite"));
  {
    RecordQueue queue(options);
    EXPECT_EQ(queue.Open(), QString());
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(queue.Append(MakeRecord("SN1", "d", "U1.1", {PinElement("U1", 1)})), QString());
    EXPECT_EQ(queue.Waiting(), 0);
    EXPECT_FALSE(queue.InMemory());
  }
  RecordQueue again(options);
  EXPECT_EQ(again.Open(), QString());
  EXPECT_EQ(HistorySize(&again.Local(), "SN1"), 3u);
}

TEST(RecordQueue, WaitingText) {
  EXPECT_EQ(RecordQueue::WaitingText(0), QString());
  EXPECT_EQ(RecordQueue::WaitingText(1), QStringLiteral("1 record waiting for the server"));
  EXPECT_EQ(RecordQueue::WaitingText(12), QStringLiteral("12 records waiting for the server"));
}

// A data folder that cannot be written (here: its place is taken by a file,
// which holds for root too) is told once; the records are kept in memory.
TEST(RecordQueue, UnwritableDataFolderIsToldOnceAndRecordsAreKept) {
  QTemporaryDir dir;
  QFile blocker(dir.filePath(QStringLiteral("data")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  QueueOptions options;
  options.LocalPath = dir.filePath(QStringLiteral("data/records.sqlite"));
  RecordQueue queue(options);
  const QString told = queue.Open();
  EXPECT_TRUE(told.contains(QStringLiteral("cannot be made"))) << told.toStdString();
  EXPECT_TRUE(told.contains(QStringLiteral("memory"))) << told.toStdString();
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(queue.Append(MakeRecord("SN1", "d", "U1.1", {PinElement("U1", 1)})), QString());
  EXPECT_TRUE(queue.InMemory());
  EXPECT_EQ(HistorySize(&queue.Local(), "SN1"), 4u);
}

// A disk that fills up while the station works: the write that fails is told
// once, and it and every later record go on in memory.
TEST(RecordQueue, FullDiskIsToldOnceAndNothingIsLost) {
  QTemporaryDir dir;
  QueueOptions options;
  options.LocalPath = dir.filePath(QStringLiteral("records.sqlite"));
  options.LocalPragmas = {QStringLiteral("PRAGMA max_page_count=24")};
  RecordQueue queue(options);
  ASSERT_EQ(queue.Open(), QString());
  QStringList told;
  const int records = 40;
  for (int i = 0; i < records; ++i) {
    RepairRecord r = MakeRecord("SN1", "d", "U1.1", {PinElement("U1", 1)});
    r.Note = QString(1500, QLatin1Char('n'));
    const QString message = queue.Append(r);
    if (!message.isEmpty()) told << message;
  }
  ASSERT_EQ(told.size(), 1) << told.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(told[0].contains(QStringLiteral("cannot write"))) << told[0].toStdString();
  ASSERT_TRUE(queue.InMemory());
  const std::size_t inFile = HistorySize(queue.FileStore(), "SN1");
  EXPECT_GT(inFile, 0u);
  EXPECT_EQ(inFile + HistorySize(queue.MemoryStore(), "SN1"), static_cast<std::size_t>(records));
}

TEST(RecordQueue, DamagedFileIsToldAndKeptForInspection) {
  QTemporaryDir dir;
  QueueOptions options;
  options.LocalPath = dir.filePath(QStringLiteral("records.sqlite"));
  const QByteArray junk(8192, '\x5a');
  {
    QFile f(options.LocalPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(junk);
  }
  RecordQueue queue(options);
  const QString told = queue.Open();
  EXPECT_TRUE(told.contains(QStringLiteral("damaged"))) << told.toStdString();
  EXPECT_EQ(queue.Append(MakeRecord("SN1", "d", "U1.1", {PinElement("U1", 1)})), QString());
  EXPECT_EQ(HistorySize(&queue.Local(), "SN1"), 1u);
  QFile f(options.LocalPath);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), junk);
}

// A connection of the test's own that holds the file's write lock, as
// another program would.
class Locker {
 public:
  explicit Locker(const QString& path) {
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db_.setDatabaseName(path);
    db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    locked_ = db_.open() && QSqlQuery(db_).exec(QStringLiteral("BEGIN EXCLUSIVE"));
  }
  ~Locker() {
    Release();
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
  }
  void Release() {
    if (locked_) QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
    locked_ = false;
  }
  bool Locked() const { return locked_; }

 private:
  QString name_ = QUuid::createUuid().toString();
  QSqlDatabase db_;
  bool locked_ = false;
};

// Records held in memory (the file failed) were missing from the window's
// own reads: history, the record in force for a withdrawal, the counts.
// Reads now see every record the station holds, wherever it is kept.
TEST(RecordQueue, ReadsSeeRecordsInTheFileAndInMemory) {
  QTemporaryDir dir;
  QueueOptions options;
  options.LocalPath = dir.filePath(QStringLiteral("records.sqlite"));
  {
    RecordQueue first(options);
    ASSERT_EQ(first.Open(), QString());
  }
  RecordQueue queue(options);
  ASSERT_EQ(queue.Open(), QString());
  const RepairRecord inFile =
      MakeRecord("SN1", "d", "U1.1", {PinElement("U1", 1)}, ActionCode::Replaced);
  ASSERT_EQ(queue.Append(inFile), QString());
  Locker locker(options.LocalPath);
  ASSERT_TRUE(locker.Locked());
  // The correction and a new record go to memory while the lock is held.
  EXPECT_FALSE(queue.Append(CorrectionOf(inFile)).isEmpty());
  EXPECT_EQ(queue.Append(MakeRecord("SN1", "d", "U1.2", {PinElement("U1", 2)})), QString());
  ASSERT_TRUE(queue.InMemory());
  EXPECT_EQ(queue.HeldInMemory(), 2);
  DbResult r;
  EXPECT_EQ(queue.History(QStringLiteral("SN1"), r).size(), 3u);
  EXPECT_FALSE(queue.RecordInForce(QStringLiteral("SN1"), QStringLiteral("d"),
                                   QStringLiteral("U1.1"), r));
  const DesignFailureCounts counts = queue.FailureCounts(QStringLiteral("d"), r);
  EXPECT_EQ(counts.Records, 1);
  ASSERT_EQ(counts.Pins.size(), 1u);
  EXPECT_EQ(counts.Pins[0].PinNumber, 2);
}

// A lock another program held when the station started kept the whole run
// in memory, and those records went at exit. The file is tried again and
// the records held in memory are written to it once it takes them.
TEST(RecordQueue, FileLockedAtStartTakesTheRecordsOnceFree) {
  QTemporaryDir dir;
  QueueOptions options;
  options.LocalPath = dir.filePath(QStringLiteral("records.sqlite"));
  options.FileRetryMs = 20;
  {
    RecordQueue first(options);
    ASSERT_EQ(first.Open(), QString());
  }
  Locker locker(options.LocalPath);
  ASSERT_TRUE(locker.Locked());
  RecordQueue queue(options);
  const QString told = queue.Open();
  EXPECT_TRUE(told.contains(QStringLiteral("lock"))) << told.toStdString();
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(queue.Append(MakeRecord("SN1", "d", "U1.1", {PinElement("U1", 1)})), QString());
  EXPECT_EQ(queue.HeldInMemory(), 3);
  EXPECT_FALSE(queue.RetryFile());
  locker.Release();
  // The queue's own timer tries again.
  for (int i = 0; i < 200 && queue.HeldInMemory() > 0; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
  EXPECT_EQ(queue.HeldInMemory(), 0);
  RecordDatabase file;
  DatabaseAddress address;
  address.Path = options.LocalPath;
  ASSERT_TRUE(file.OpenForReading(address).Ok());
  EXPECT_EQ(HistorySize(&file, "SN1"), 3u);
  // Later records go to the file again.
  EXPECT_EQ(queue.Append(MakeRecord("SN1", "d", "U1.1", {PinElement("U1", 1)})), QString());
  EXPECT_EQ(queue.HeldInMemory(), 0);
  EXPECT_EQ(HistorySize(&file, "SN1"), 4u);
}

// What the file never took is saved to a file of its own at the end, with
// its place in the server's queue kept.
TEST(RecordQueue, RecordsHeldInMemorySaveToAFileOfTheirOwn) {
  QTemporaryDir dir;
  QFile blocker(dir.filePath(QStringLiteral("data")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  QueueOptions options;
  options.LocalPath = dir.filePath(QStringLiteral("data/records.sqlite"));
  options.Server.Host = dir.filePath(QStringLiteral("no-server"));
  options.Server.Database = QStringLiteral("line");
  options.Send = false;
  RecordQueue queue(options);
  queue.Open();
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(queue.Append(MakeRecord("SN1", "d", "U1.1", {PinElement("U1", 1)})), QString());
  EXPECT_FALSE(queue.RetryFile());
  const QString saved = dir.filePath(QStringLiteral("saved.sqlite"));
  EXPECT_EQ(queue.SaveHeld(saved), QString());
  EXPECT_FALSE(queue.SaveHeld(saved).isEmpty());  // never over another file
  RecordDatabase file;
  DatabaseAddress address;
  address.Path = saved;
  ASSERT_TRUE(file.Open(address).Ok());
  EXPECT_EQ(HistorySize(&file, "SN1"), 2u);
  DbResult r;
  EXPECT_EQ(file.QueuedCount(r), 2);
}

}  // namespace
}  // namespace kerrow::record
