#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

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

}  // namespace
}  // namespace kerrow::record
