// The record library against a real PostgreSQL server (started for the test
// run by the record_pg fixture): stations in processes of their own writing
// at once, the server stopped and started while they work, a station killed
// before its sender ran, and the server's faults told clearly.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <atomic>
#include <chrono>
#include <csignal>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/types.h>

#include "record_fixtures.h"
#include "record_queue.h"
#include "record_reader.h"

namespace kerrow::record {
namespace {

using test::MakeRecord;
using test::NailElement;
using test::PartElement;
using test::PinElement;

QString ServerFolder() {
  QFile state(qEnvironmentVariable("KERROW_PG_STATE"));
  if (!state.open(QIODevice::ReadOnly)) return {};
  return QString::fromLocal8Bit(state.readAll()).trimmed();
}

bool ServerControl(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("bash"), QStringList{qEnvironmentVariable("KERROW_PG_SCRIPT")} + args);
  return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A connection of the test's own, to look at what arrived.
class RawServer {
 public:
  explicit RawServer(const QString& database) {
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
    db_.setHostName(ServerFolder());
    db_.setDatabaseName(database);
    db_.setUserName(QStringLiteral("kerrow"));
  }
  ~RawServer() {
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
  }
  bool Exec(const QString& sql) {
    if (!db_.isOpen() && !db_.open()) return false;
    QSqlQuery q(db_);
    const bool ok = q.exec(sql);
    if (!ok) ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
    return ok;
  }
  std::vector<int> Ints(const QString& sql) {
    std::vector<int> pids;
    if (!db_.isOpen() && !db_.open()) return pids;
    QSqlQuery q(db_);
    if (!q.exec(sql)) return pids;
    while (q.next()) pids.push_back(q.value(0).toInt());
    return pids;
  }
  // Records per serial: {rows, distinct ids}.
  std::map<QString, std::pair<int, int>> PerSerial() {
    std::map<QString, std::pair<int, int>> counts;
    if (!db_.isOpen() && !db_.open()) return counts;
    QSqlQuery q(db_);
    if (!q.exec(QStringLiteral("SELECT serial, COUNT(*), COUNT(DISTINCT record_id) FROM "
                               "repair_records GROUP BY serial")))
      return counts;
    while (q.next()) counts[q.value(0).toString()] = {q.value(1).toInt(), q.value(2).toInt()};
    return counts;
  }

 private:
  QString name_ = QUuid::createUuid().toString();
  QSqlDatabase db_;
};

class RecordServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(ServerFolder().isEmpty()) << "no test server (run through ctest)";
    database_ = QStringLiteral("t_") +
                QUuid::createUuid().toString(QUuid::Id128).left(16);
    RawServer admin(QStringLiteral("postgres"));
    // The name is the test's own, never outside input.
    ASSERT_TRUE(admin.Exec(QStringLiteral("CREATE DATABASE ") + database_));
    server_.Host = ServerFolder();
    server_.Database = database_;
    server_.User = QStringLiteral("kerrow");
  }
  void TearDown() override {
    // A test that stopped the server leaves it running for the next.
    if (stopped_) ServerControl({QStringLiteral("start"), qEnvironmentVariable("KERROW_PG_STATE")});
  }
  bool StopServer(const char* mode) {
    stopped_ = true;
    return ServerControl(
        {QStringLiteral("stop"), qEnvironmentVariable("KERROW_PG_STATE"), QLatin1String(mode)});
  }
  bool StartServer() {
    stopped_ = !ServerControl({QStringLiteral("start"), qEnvironmentVariable("KERROW_PG_STATE")});
    return !stopped_;
  }
  DatabaseAddress Address() const {
    DatabaseAddress a;
    a.Kind = DatabaseKind::PostgreSQL;
    a.Server = server_;
    return a;
  }
  std::unique_ptr<QProcess> Station(const QString& name, int count, const QStringList& extra = {}) {
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(qEnvironmentVariable("KERROW_RECORD_STATION"),
             QStringList{QStringLiteral("--local"), dir_.filePath(name + QStringLiteral(".sqlite")),
                         QStringLiteral("--host"), server_.Host, QStringLiteral("--db"),
                         server_.Database, QStringLiteral("--station"), name,
                         QStringLiteral("--count"), QString::number(count)} +
                 extra);
    EXPECT_TRUE(p->waitForStarted(10000));
    return p;
  }
  static void Finish(QProcess& p) {
    ASSERT_TRUE(p.waitForFinished(240000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
  }
  // Runs the event loop until done() or the time is up.
  template <class Done>
  static bool WaitFor(Done done, int ms = 30000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
      if (t.elapsed() > ms) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      QThread::msleep(10);
    }
    return true;
  }

  QTemporaryDir dir_;
  QString database_;
  ServerSettings server_;
  bool stopped_ = false;
};

TEST_F(RecordServerTest, SameSchemaAndCountsAsOnSQLite) {
  const QString d = QStringLiteral("design");
  const std::vector<RepairRecord> records = {
      MakeRecord("A", d, "U1.1", {PinElement("U1", 1)}, ActionCode::Resoldered),
      MakeRecord("B", d, "U1.1 U1.2", {PinElement("U1", 1), PinElement("U1", 2)},
                 ActionCode::Resoldered),
      MakeRecord("C", d, "R5 #12", {PartElement("R5"), NailElement(12)}, ActionCode::Replaced),
      MakeRecord("D'; --", d, "#12 \"x\"", {NailElement(12)}, ActionCode::ProbeCleaned),
  };
  RecordDatabase server, file;
  ASSERT_TRUE(server.Open(Address()).Ok());
  DatabaseAddress local;
  local.Path = dir_.filePath(QStringLiteral("same.sqlite"));
  ASSERT_TRUE(file.Open(local).Ok());
  for (RecordDatabase* db : {&server, &file}) {
    ASSERT_TRUE(db->Append(records, false).Ok());
    ASSERT_TRUE(db->Append(records, false).Ok());  // a resend
    ASSERT_TRUE(db->Append({CorrectionOf(records[0])}, false).Ok());
  }
  DbResult r;
  EXPECT_EQ(server.StoredSchemaVersion(r), kSchemaVersion);
  const DesignFailureCounts a = server.FailureCounts(d, r), b = file.FailureCounts(d, r);
  EXPECT_EQ(a.Records, 3);
  EXPECT_EQ(a.Records, b.Records);
  EXPECT_EQ(a.Parts, b.Parts);
  EXPECT_EQ(a.Nails, b.Nails);
  ASSERT_EQ(a.Pareto.size(), b.Pareto.size());
  for (std::size_t i = 0; i < a.Pareto.size(); ++i) {
    EXPECT_EQ(a.Pareto[i].Part, b.Pareto[i].Part);
    EXPECT_EQ(a.Pareto[i].CommonestAction, b.Pareto[i].CommonestAction);
  }
  const auto history = server.History(QStringLiteral("D'; --"), r);
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].ItemText, QStringLiteral("#12 \"x\""));
  // Migrating an up-to-date server again changes nothing.
  RecordDatabase again;
  ASSERT_TRUE(again.Open(Address()).Ok());
  EXPECT_EQ(again.History(QStringLiteral("A"), r).size(), 2u);
}

TEST_F(RecordServerTest, ServerOfAnotherSchemaVersionIsToldAndRecordsWait) {
  {
    RecordDatabase first;
    ASSERT_TRUE(first.Open(Address()).Ok());
  }
  RawServer raw(database_);
  ASSERT_TRUE(raw.Exec(QStringLiteral("INSERT INTO kerrow_schema VALUES (99, 'later')")));
  RecordDatabase db;
  const DbResult opened = db.Open(Address());
  EXPECT_EQ(opened.Problem, DbProblem::OtherSchema);
  EXPECT_TRUE(opened.Message.contains(QStringLiteral("schema version 99"))) << opened.Message.toStdString();

  QueueOptions options;
  options.LocalPath = dir_.filePath(QStringLiteral("station.sqlite"));
  options.Server = server_;
  options.RetryMs = 50;
  RecordQueue queue(options);
  QStringList told;
  QObject::connect(&queue, &RecordQueue::Problem, [&told](const QString& m, bool recordsWait) {
    told << m;
    EXPECT_FALSE(recordsWait);  // waiting does not help: told in a box
  });
  ASSERT_EQ(queue.Open(), QString());
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(queue.Append(MakeRecord("SN", "d", "U1.1", {PinElement("U1", 1)})), QString());
  ASSERT_TRUE(WaitFor([&told] { return !told.isEmpty(); }));
  QThread::msleep(300);  // several more attempts
  QCoreApplication::processEvents();
  ASSERT_EQ(told.size(), 1);
  EXPECT_TRUE(told[0].contains(QStringLiteral("schema version 99"))) << told[0].toStdString();
  EXPECT_EQ(queue.Waiting(), 3);
  EXPECT_EQ(queue.WaitingText(queue.Waiting()), QStringLiteral("3 records waiting for the server"));
}

TEST_F(RecordServerTest, UnreachableServerIsToldOnceAndRecordsWait) {
  RecordDatabase db;
  DatabaseAddress nowhere = Address();
  nowhere.Server.Host = dir_.filePath(QStringLiteral("no-server-here"));
  const DbResult opened = db.Open(nowhere);
  EXPECT_EQ(opened.Problem, DbProblem::CannotOpen);
  EXPECT_TRUE(opened.Message.contains(QStringLiteral("cannot be reached"))) << opened.Message.toStdString();

  QueueOptions options;
  options.LocalPath = dir_.filePath(QStringLiteral("station.sqlite"));
  options.Server = nowhere.Server;
  options.RetryMs = 50;
  RecordQueue queue(options);
  QStringList told;
  QObject::connect(&queue, &RecordQueue::Problem, [&told](const QString& m, bool recordsWait) {
    told << m;
    EXPECT_TRUE(recordsWait);  // told in the status bar, not in a box
  });
  ASSERT_EQ(queue.Open(), QString());
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(queue.Append(MakeRecord("SN", "d", "U1.1", {PinElement("U1", 1)})), QString());
  ASSERT_TRUE(WaitFor([&told] { return !told.isEmpty(); }));
  QThread::msleep(300);
  QCoreApplication::processEvents();
  EXPECT_EQ(told.size(), 1);
  EXPECT_EQ(queue.Waiting(), 5);
}

TEST_F(RecordServerTest, FourStationsAtOnceEveryRecordArrivesOnce) {
  std::vector<std::unique_ptr<QProcess>> stations;
  for (int i = 0; i < 4; ++i) stations.push_back(Station(QStringLiteral("s%1").arg(i), 1000));
  for (auto& s : stations) Finish(*s);
  RawServer raw(database_);
  const auto counts = raw.PerSerial();
  ASSERT_EQ(counts.size(), 4u);
  for (const auto& [serial, n] : counts) {
    SCOPED_TRACE(serial.toStdString());
    EXPECT_EQ(n.first, 1000);
    EXPECT_EQ(n.second, 1000);
  }
}

TEST_F(RecordServerTest, ServerStoppedAndStartedWhileStationsWork) {
  std::vector<std::unique_ptr<QProcess>> stations;
  const QStringList slow = {QStringLiteral("--interval-ms"), QStringLiteral("2")};
  for (int i = 0; i < 2; ++i) stations.push_back(Station(QStringLiteral("w%1").arg(i), 1000, slow));
  QThread::msleep(700);
  // The crash case: no clean shutdown, transactions cut off mid-way.
  ASSERT_TRUE(StopServer("immediate"));
  QThread::msleep(1000);
  ASSERT_TRUE(StartServer());
  for (auto& s : stations) Finish(*s);
  RawServer raw(database_);
  const auto counts = raw.PerSerial();
  ASSERT_EQ(counts.size(), 2u);
  for (const auto& [serial, n] : counts) {
    SCOPED_TRACE(serial.toStdString());
    EXPECT_EQ(n.first, 1000);
    EXPECT_EQ(n.second, 1000);
  }
}

TEST_F(RecordServerTest, StationKilledBeforeSendingSendsAtItsNextStart) {
  auto station = Station(QStringLiteral("k"), 25, {QStringLiteral("--hold")});
  ASSERT_TRUE(station->waitForReadyRead(60000));
  EXPECT_EQ(station->readAll().trimmed(), QByteArray("queued"));
  station->kill();
  station->waitForFinished(10000);
  RawServer raw(database_);
  EXPECT_TRUE(raw.PerSerial().empty());

  QueueOptions options;
  options.LocalPath = dir_.filePath(QStringLiteral("k.sqlite"));
  options.Server = server_;
  options.RetryMs = 50;
  RecordQueue queue(options);
  ASSERT_EQ(queue.Open(), QString());
  ASSERT_TRUE(WaitFor([&queue] { return queue.Waiting() == 0; }));
  const auto counts = raw.PerSerial();
  ASSERT_EQ(counts.count(QStringLiteral("k")), 1u);
  EXPECT_EQ(counts.at(QStringLiteral("k")), std::make_pair(25, 25));
}

// A window reads every station's records from the server, with this
// station's records not yet sent joining them once each; while the server
// is away, this station's own records, and the server again once it is back.
TEST_F(RecordServerTest, HistoryAndCountsFromTheServerWithThisStationsQueue) {
  const QString d = QStringLiteral("design");
  RecordDatabase server;
  ASSERT_TRUE(server.Open(Address()).Ok());
  // Another station's, on the server only.
  ASSERT_TRUE(server.Append({MakeRecord("S", d, "U1.1", {PinElement("U1", 1)}, ActionCode::Replaced),
                             MakeRecord("T", d, "R5", {PartElement("R5")})},
                            false)
                  .Ok());
  // This station's: its sender not started, so both wait in its queue; the
  // second has reached the server already (sent, not yet taken off the queue).
  QueueOptions options;
  options.LocalPath = dir_.filePath(QStringLiteral("here.sqlite"));
  options.Server = server_;
  options.Send = false;
  RecordQueue queue(options);
  ASSERT_EQ(queue.Open(), QString());
  const RepairRecord waiting = MakeRecord("S", d, "U1.2", {PinElement("U1", 2)}, ActionCode::Resoldered);
  const RepairRecord arrived = MakeRecord("S", d, "#12", {NailElement(12)});
  ASSERT_EQ(queue.Append(waiting), QString());
  ASSERT_EQ(queue.Append(arrived), QString());
  ASSERT_TRUE(server.Append({arrived}, false).Ok());
  ASSERT_EQ(queue.Waiting(), 2);

  RecordReader reader(server_, 0);
  DbResult r;
  const auto history = reader.History(queue, QStringLiteral("S"), r);
  ASSERT_TRUE(r.Ok()) << r.Message.toStdString();
  EXPECT_TRUE(reader.FromServer());
  ASSERT_EQ(history.size(), 3u);
  std::set<QString> items;
  for (const HistoryRow& h : history) items.insert(h.ItemText);
  EXPECT_EQ(items, (std::set<QString>{"U1.1", "U1.2", "#12"}));

  DesignFailureCounts c = reader.FailureCounts(queue, d, r);
  ASSERT_TRUE(r.Ok()) << r.Message.toStdString();
  EXPECT_EQ(c.Records, 4);
  ASSERT_FALSE(c.Pareto.empty());
  EXPECT_EQ(c.Pareto[0].Part, QStringLiteral("U1"));
  EXPECT_EQ(c.Pareto[0].Count, 2);
  ASSERT_EQ(c.Nails.size(), 1u);
  EXPECT_EQ(c.Nails[0].second, 1);

  // The server away: this station's records, and why.
  ASSERT_TRUE(StopServer("fast"));
  const auto local = reader.History(queue, QStringLiteral("S"), r);
  EXPECT_TRUE(r.Ok());
  EXPECT_FALSE(reader.FromServer());
  EXPECT_FALSE(reader.ServerProblem().isEmpty());
  EXPECT_EQ(local.size(), 2u);
  c = reader.FailureCounts(queue, d, r);
  EXPECT_TRUE(r.Ok());
  EXPECT_FALSE(reader.FromServer());
  EXPECT_EQ(c.Records, 2);

  // Back: read from the server again.
  ASSERT_TRUE(StartServer());
  c = reader.FailureCounts(queue, d, r);
  EXPECT_TRUE(reader.FromServer()) << reader.ServerProblem().toStdString();
  EXPECT_EQ(c.Records, 4);
  EXPECT_TRUE(reader.ServerProblem().isEmpty());
}

// The backends serving Kerrow's connections to the test's database, frozen
// with SIGSTOP as a hung server would be, and let go again.
class Frozen {
 public:
  Frozen(RawServer& raw, const QString& database) {
    // The database name is the test's own.
    pids_ = raw.Ints(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE application_name = "
                                    "'kerrow' AND datname = '") +
                     database + QLatin1Char('\''));
    for (int pid : pids_) ::kill(pid, SIGSTOP);
  }
  ~Frozen() { Release(); }
  void Release() {
    for (int pid : pids_) ::kill(pid, SIGCONT);
    pids_.clear();
  }
  bool Any() const { return !pids_.empty(); }

 private:
  std::vector<int> pids_;
};

// A record the server refused (here a note the database's encoding cannot
// hold) was sent again and again, remaking the connection each time, and
// held back every record after it. Now it is set aside with the server's
// reason, the rest arrive, and it goes back in the queue on request.
TEST_F(RecordServerTest, RefusedRecordIsSetAsideAndTheRestAreSent) {
  const QString latin = database_ + QStringLiteral("_l1");
  {
    RawServer admin(QStringLiteral("postgres"));
    ASSERT_TRUE(admin.Exec(QStringLiteral("CREATE DATABASE ") + latin +
                           QStringLiteral(" ENCODING 'LATIN1' LC_COLLATE 'C' LC_CTYPE 'C' "
                                          "TEMPLATE template0")));
  }
  QueueOptions options;
  options.LocalPath = dir_.filePath(QStringLiteral("station.sqlite"));
  options.Server = server_;
  options.Server.Database = latin;
  options.RetryMs = 50;
  RecordQueue queue(options);
  QStringList refused, problems;
  QObject::connect(&queue, &RecordQueue::RecordRefused,
                   [&refused](const QString&, const QString& reason) { refused << reason; });
  QObject::connect(&queue, &RecordQueue::Problem,
                   [&problems](const QString& m, bool) { problems << m; });
  ASSERT_EQ(queue.Open(), QString());
  RepairRecord bad = MakeRecord("SN", "d", "U1.2", {PinElement("U1", 2)});
  bad.Note = QStringLiteral("焊點故障");
  ASSERT_EQ(queue.Append(MakeRecord("SN", "d", "U1.1", {PinElement("U1", 1)})), QString());
  ASSERT_EQ(queue.Append(bad), QString());
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(queue.Append(MakeRecord("SN", "d", "U1.3", {PinElement("U1", 3)})), QString());
  ASSERT_TRUE(WaitFor([&queue] { return queue.Waiting() == 0; }));
  ASSERT_TRUE(WaitFor([&refused] { return !refused.isEmpty(); }));
  EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('|')).toStdString();
  RawServer raw(latin);
  EXPECT_EQ(raw.PerSerial()[QStringLiteral("SN")], std::make_pair(4, 4));
  const auto aside = queue.Refused();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(aside[0].Id, bad.Id);
  EXPECT_TRUE(aside[0].Reason.contains(QStringLiteral("LATIN1"))) << aside[0].Reason.toStdString();
  // One connection, one migration: the schema's row was written once.
  EXPECT_EQ(raw.Ints(QStringLiteral("SELECT COUNT(*) FROM kerrow_schema")), std::vector<int>{2});

  // Back in the queue on request; refused again, nothing else changes.
  refused.clear();
  ASSERT_TRUE(queue.Resend().Ok());
  ASSERT_TRUE(WaitFor([&refused] { return !refused.isEmpty(); }));
  EXPECT_EQ(queue.Refused().size(), 1u);
  EXPECT_EQ(queue.Waiting(), 0);
}

// A server crash (immediate stop) while records were going put "cannot
// begin a write (unknown error)" in a box on every station. Records that
// only wait are said in the status bar, with the driver's own reason.
TEST_F(RecordServerTest, ServerCrashIsToldAsWaitingWithTheDriversReason) {
  QueueOptions options;
  options.LocalPath = dir_.filePath(QStringLiteral("station.sqlite"));
  options.Server = server_;
  options.RetryMs = 50;
  RecordQueue queue(options);
  std::vector<std::pair<QString, bool>> told;
  QObject::connect(&queue, &RecordQueue::Problem,
                   [&told](const QString& m, bool recordsWait) { told.emplace_back(m, recordsWait); });
  ASSERT_EQ(queue.Open(), QString());
  ASSERT_EQ(queue.Append(MakeRecord("SN", "d", "U1.1", {PinElement("U1", 1)})), QString());
  ASSERT_TRUE(WaitFor([&queue] { return queue.Waiting() == 0; }));
  ASSERT_TRUE(StopServer("immediate"));
  for (int i = 0; i < 5; ++i)
    ASSERT_EQ(queue.Append(MakeRecord("SN", "d", "U1.1", {PinElement("U1", 1)})), QString());
  ASSERT_TRUE(WaitFor([&told] { return !told.empty(); }));
  for (const auto& [message, recordsWait] : told) {
    SCOPED_TRACE(message.toStdString());
    EXPECT_TRUE(recordsWait);
    EXPECT_FALSE(message.contains(QStringLiteral("unknown error")));
  }
  ASSERT_TRUE(StartServer());
  ASSERT_TRUE(WaitFor([&queue] { return queue.Waiting() == 0; }));
  RawServer raw(database_);
  EXPECT_EQ(raw.PerSerial()[QStringLiteral("SN")], std::make_pair(6, 6));
}

// A server frozen on an open connection (SIGSTOP: the kernel still answers
// for it, so no connection timeout fires) held the window's closing behind
// the sender for as long as it stayed frozen. The queue now lets go of its
// sender at the end and the records stay queued for the next start; a read
// of the server is given up at its deadline and the answer still comes
// when the server wakes.
TEST_F(RecordServerTest, FrozenServerHoldsNeitherClosingNorReads) {
  QueueOptions options;
  options.LocalPath = dir_.filePath(QStringLiteral("station.sqlite"));
  options.Server = server_;
  options.RetryMs = 50;
  RawServer raw(database_);
  {
    auto queue = std::make_unique<RecordQueue>(options);
    ASSERT_EQ(queue->Open(), QString());
    ASSERT_EQ(queue->Append(MakeRecord("SN", "d", "U1.1", {PinElement("U1", 1)})), QString());
    ASSERT_TRUE(WaitFor([&queue] { return queue->Waiting() == 0; }));
    Frozen frozen(raw, database_);
    ASSERT_TRUE(frozen.Any());
    for (int i = 0; i < 3; ++i)
      ASSERT_EQ(queue->Append(MakeRecord("SN", "d", "U1.1", {PinElement("U1", 1)})), QString());
    QThread::msleep(300);  // the sender is in the frozen server's hands
    QCoreApplication::processEvents();
    // Ends while the server is still frozen: were it held, only the guard
    // letting the server go after a minute would end it.
    std::atomic<bool> ended{false}, letGo{false};
    std::thread guard([&ended, &letGo, &frozen] {
      for (int i = 0; i < 600 && !ended; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (!ended) {
        letGo = true;
        frozen.Release();
      }
    });
    queue.reset();
    ended = true;
    guard.join();
    EXPECT_FALSE(letGo) << "closing waited until the server was let go";
  }
  // What was queued goes at the next start.
  RecordQueue again(options);
  ASSERT_EQ(again.Open(), QString());
  ASSERT_TRUE(WaitFor([&again] { return again.Waiting() == 0; }, 60000));
  EXPECT_EQ(raw.PerSerial()[QStringLiteral("SN")], std::make_pair(4, 4));

  ServerReader reader(server_, 0, 300);
  QStringList away;
  std::vector<HistoryRow> rows;
  bool answered = false;
  reader.OnAway = [&away](const QString& reason) { away << reason; };
  reader.OnHistory = [&](const QString&, std::vector<HistoryRow> r) {
    rows = std::move(r);
    answered = true;
  };
  reader.AskHistory(QStringLiteral("SN"));
  ASSERT_TRUE(WaitFor([&answered] { return answered; }));
  EXPECT_EQ(rows.size(), 4u);
  {
    Frozen frozen(raw, database_);
    answered = false;
    reader.AskHistory(QStringLiteral("SN"));
    ASSERT_TRUE(WaitFor([&away] { return !away.isEmpty(); }));
    EXPECT_TRUE(away[0].contains(QStringLiteral("did not answer"))) << away[0].toStdString();
    EXPECT_FALSE(answered);
  }
  ASSERT_TRUE(WaitFor([&answered] { return answered; }, 60000));
  EXPECT_EQ(rows.size(), 4u);
}

// Three stations at work while the server is stopped, frozen, crashed and
// restarted and one station is killed and started again: at the end the
// server holds every station's records exactly once, and its records in
// force are, item by item, what each station's list shows done. Each
// station's longest main-thread stall is printed (the window's, in Kerrow).
TEST_F(RecordServerTest, SoakThreeStationsThroughServerFaults) {
  const QString program = qEnvironmentVariable("KERROW_SOAK_STATION");
  ASSERT_FALSE(program.isEmpty());
  auto start = [&](const QString& name, int seconds) {
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::SeparateChannels);
    p->start(program, {QStringLiteral("--local"), dir_.filePath(name + QStringLiteral(".sqlite")),
                       QStringLiteral("--host"), server_.Host, QStringLiteral("--db"), server_.Database,
                       QStringLiteral("--station"), name, QStringLiteral("--seconds"),
                       QString::number(seconds)});
    EXPECT_TRUE(p->waitForStarted(10000));
    return p;
  };
  const QStringList names = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
  std::map<QString, std::unique_ptr<QProcess>> stations;
  for (const QString& n : names) stations[n] = start(n, 16);
  RawServer raw(database_);
  QThread::msleep(2000);
  ASSERT_TRUE(StopServer("fast"));
  QThread::msleep(1500);
  ASSERT_TRUE(StartServer());
  QThread::msleep(1500);
  {
    Frozen frozen(raw, database_);
    EXPECT_TRUE(frozen.Any());
    QThread::msleep(2500);
  }
  QThread::msleep(1000);
  stations[QStringLiteral("b")]->kill();
  stations[QStringLiteral("b")]->waitForFinished(10000);
  stations[QStringLiteral("b")] = start(QStringLiteral("b"), 6);
  QThread::msleep(1500);
  ASSERT_TRUE(StopServer("immediate"));
  QThread::msleep(1500);
  ASSERT_TRUE(StartServer());

  std::map<std::pair<QString, QString>, QString> shown;  // serial, item -> action
  QStringList stalls;
  for (const QString& n : names) {
    QProcess& p = *stations[n];
    ASSERT_TRUE(p.waitForFinished(240000)) << n.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
      const QStringList f = line.split(QLatin1Char('\t'));
      if (f.size() == 3)
        shown[{f[0], f[1]}] = f[2];
      else if (line.startsWith(QStringLiteral("stall ")))
        stalls << n + QStringLiteral(" ") + line.mid(6) + QStringLiteral(" ms");
    }
  }
  std::printf("soak: longest main-thread stall per station: %s\n", qPrintable(stalls.join(QStringLiteral(", "))));

  RecordDatabase server;
  ASSERT_TRUE(server.Open(Address()).Ok());
  // Every record of every station's file, once, on the server.
  DbResult r;
  std::set<QString> onServer;
  std::vector<RepairRecord> all;
  ASSERT_TRUE(server.ForEachRecord({}, [&](const RepairRecord& rec) {
                      onServer.insert(rec.Id);
                      all.push_back(rec);
                    }).Ok());
  EXPECT_EQ(onServer.size(), all.size());
  std::size_t local = 0;
  for (const QString& n : names) {
    RecordDatabase file;
    DatabaseAddress a;
    a.Path = dir_.filePath(n + QStringLiteral(".sqlite"));
    ASSERT_TRUE(file.OpenForReading(a).Ok());
    for (const auto& [rec, queued] : file.AllRecords(r)) {
      ++local;
      EXPECT_FALSE(queued);
      EXPECT_TRUE(onServer.count(rec.Id)) << rec.Id.toStdString();
    }
  }
  EXPECT_EQ(local, all.size());
  // The records in force are what the lists show.
  std::map<std::pair<QString, QString>, QString> inForce;
  std::map<std::pair<QString, QString>, std::vector<RepairRecord>> byItem;
  for (const RepairRecord& rec : all) byItem[{rec.Serial, rec.ItemText}].push_back(rec);
  for (const auto& [key, records] : byItem)
    if (auto f = InForceOf(records)) inForce[key] = QString::fromLatin1(ActionText(f->Action));
  EXPECT_EQ(inForce, shown);
  EXPECT_GT(all.size(), 100u);
}

}  // namespace
}  // namespace kerrow::record
