// The repair record on SQLite: marking an item done (the record made from
// the resolved item and written with its queue entry in one transaction,
// target < 5 ms), and the failure map of a design with 100 000 records on a
// full-capacity board (the counts read from the database and laid onto the
// board's rows, target < 100 ms), and the longest the window's thread is
// held per Done while the line server takes connections and never answers
// (the Done's write, this station's history and counts, the server's asked
// for off the thread; target < 16 ms). Prints the figures and their ratio to
// the target.
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "failure_counts.h"
#include "full_board.h"
#include "record_queue.h"
#include "record_reader.h"
#include "repair_report.h"
#include "repair_resolver.h"

namespace {

using namespace kerrow::record;

std::unique_ptr<kerrow::BoardData> g_board;
std::unique_ptr<kerrow::repair::BoardIndex> g_index;
kerrow::repair::RepairReport g_report;
QString g_design = QStringLiteral("full-board-design");

// A server is set (so every record also goes into the outbox) but no sender
// runs: the figure is the station's own write.
QueueOptions QueuedOptions(const QTemporaryDir& dir) {
  QueueOptions options;
  options.LocalPath = dir.filePath(QStringLiteral("records.sqlite"));
  options.Server.Host = dir.filePath(QStringLiteral("no-server"));
  options.Server.Database = QStringLiteral("line");
  options.Send = false;
  return options;
}

RecordSource Source() {
  RecordSource s;
  s.Serial = QStringLiteral("SN-000123");
  s.BoardFile = QStringLiteral("full.krw");
  s.BoardHash = g_design;
  s.ReportFile = QStringLiteral("report.txt");
  s.ReportHash = QStringLiteral("report");
  return s;
}

double MarkDone(RecordQueue& queue, int i) {
  const auto t0 = std::chrono::steady_clock::now();
  const auto& item = g_report.Items[static_cast<std::size_t>(i) % g_report.Items.size()];
  queue.Append(RecordOfItem(Source(), *g_board, *g_index, item,
                            static_cast<ActionCode>(i % kActionCodeCount), QString()));
  return bench::Millis(t0, std::chrono::steady_clock::now());
}

void BM_MarkDone(benchmark::State& state) {
  QTemporaryDir dir;
  RecordQueue queue(QueuedOptions(dir));
  queue.Open();
  int i = 0;
  for (auto _ : state) MarkDone(queue, i++);
}

// 100 000 records of the design: pins, parts and nails spread over the
// board with a few parts failing far more often than the rest.
void FillHistory(RecordDatabase& db) {
  std::vector<RepairRecord> batch;
  const RecordSource source = Source();
  for (int i = 0; i < 100000; ++i) {
    const int part = (i % 10 < 3) ? (i % 20) : (i * 7919) % (g_board->PartLast + 1);
    const int pin = part * 5 + i % 5;
    const kerrow::PinRecord& p = g_board->Pins[static_cast<std::size_t>(pin)];
    RepairRecord r;
    r.Id = NewRecordId();
    r.RecordedAt = NowUtc();
    r.Serial = QStringLiteral("SN-%1").arg(i / 3);
    r.BoardFile = source.BoardFile;
    r.BoardHash = g_design;
    r.ReportFile = source.ReportFile;
    r.ReportHash = source.ReportHash;
    r.ItemText = QStringLiteral("item %1").arg(i);
    r.Action = static_cast<ActionCode>(i % kActionCodeCount);
    r.Station = QStringLiteral("s1");
    r.Operator = QStringLiteral("op");
    if (i % 4 == 3) {
      r.Elements.push_back(
          {kerrow::repair::ElementKind::Nail, {}, 0, {}, QStringLiteral("N"), (i * 31) % 4096 + 1});
    } else {
      r.Elements.push_back({kerrow::repair::ElementKind::Pin, QString::fromStdString(p.PartName),
                            p.PinNumber, QString::fromStdString(p.PinName),
                            QString::fromStdString(p.NetName), p.NailNumber});
      if (i % 4 == 1)
        r.Elements.push_back(
            {kerrow::repair::ElementKind::Part, QString::fromStdString(p.PartName), 0, {}, {}, 0});
    }
    batch.push_back(std::move(r));
    if (batch.size() == 5000) {
      db.Append(batch, false);
      batch.clear();
    }
  }
  db.Append(batch, false);
}

RecordDatabase* g_history = nullptr;

// A server folder whose socket takes connections that nobody answers.
int SilentServer(const QString& folder) {
  QDir().mkpath(folder);
  const QByteArray path = QFile::encodeName(folder + QStringLiteral("/.s.PGSQL.5432"));
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (listener < 0 || static_cast<std::size_t>(path.size()) >= sizeof(address.sun_path)) return -1;
  std::copy(path.begin(), path.end(), address.sun_path);
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      ::listen(listener, 64) != 0) {
    ::close(listener);
    return -1;
  }
  return listener;
}

// What the window's thread does per Done, with the server away: the write,
// this station's history and counts at once, the server's asked for.
std::vector<double> DonesWithServerAway(int dones) {
  std::vector<double> stalls;
  QTemporaryDir dir;
  const int listener = SilentServer(dir.filePath(QStringLiteral("silent")));
  if (listener < 0) return stalls;
  QueueOptions options;
  options.LocalPath = dir.filePath(QStringLiteral("records.sqlite"));
  options.Server.Host = dir.filePath(QStringLiteral("silent"));
  options.Server.Database = QStringLiteral("line");
  options.RetryMs = 500;
  {
    RecordQueue queue(options);
    queue.Open();
    ServerReader reader(options.Server, 0, 3000);
    for (int i = 0; i < dones; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      MarkDone(queue, i);
      DbResult r;
      benchmark::DoNotOptimize(queue.History(Source().Serial, r).size());
      benchmark::DoNotOptimize(queue.FailureCounts(g_design, r).Records);
      reader.AskHistory(Source().Serial);
      reader.AskCounts(g_design, queue.Pending());
      QCoreApplication::processEvents();
      stalls.push_back(bench::Millis(t0, std::chrono::steady_clock::now()));
      // An operator's pace, far quicker than a person's: the sender and
      // reader are in the silent server's hands meanwhile.
      QThread::msleep(20);
    }
  }
  ::close(listener);
  return stalls;
}

// The window's thread while another connection holds the record file's
// lock (as another program would) and the file is tried every 20 ms: the
// longest time it spent between two turns of its event loop over a second.
double StallWhileFileLocked() {
  QTemporaryDir dir;
  QueueOptions options;
  options.LocalPath = dir.filePath(QStringLiteral("records.sqlite"));
  options.FileRetryMs = 20;
  { RecordQueue(options).Open(); }
  const QString name = QUuid::createUuid().toString();
  double longest = -1;
  {
    QSqlDatabase lock = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    lock.setDatabaseName(options.LocalPath);
    if (!lock.open() || !QSqlQuery(lock).exec(QStringLiteral("BEGIN EXCLUSIVE"))) return -1;
    {
      RecordQueue queue(options);
      queue.Open();
      MarkDone(queue, 0);  // held in memory: the file is tried from now on
      auto last = std::chrono::steady_clock::now();
      const auto end = last + std::chrono::seconds(1);
      longest = 0;
      while (last < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const auto now = std::chrono::steady_clock::now();
        longest = std::max(longest, bench::Millis(last, now));
        last = now;
      }
    }
    QSqlQuery(lock).exec(QStringLiteral("ROLLBACK"));
    lock.close();
  }
  QSqlDatabase::removeDatabase(name);
  return longest;
}

void BM_FailureMap(benchmark::State& state) {
  for (auto _ : state) {
    DbResult r;
    const DesignFailureCounts counts = g_history->FailureCounts(g_design, r);
    const BoardFailureCounts onBoard = CountsOnBoard(*g_board, counts);
    benchmark::DoNotOptimize(onBoard.Pins.data());
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  g_board = std::make_unique<kerrow::BoardData>();
  bench::FillFullBoardWithNailGrid(*g_board);
  g_index = std::make_unique<kerrow::repair::BoardIndex>(*g_board);
  kerrow::repair::ParseRepairReport("U1.3 open\nR2 value low\n#12 #40 short\nN7 open\n", g_report);
  kerrow::repair::ResolveReport(*g_index, g_report);

  QTemporaryDir dir;
  RecordDatabase history;
  DatabaseAddress address;
  address.Path = dir.filePath(QStringLiteral("history.sqlite"));
  if (!history.Open(address).Ok()) return 1;
  FillHistory(history);
  g_history = &history;

  benchmark::RegisterBenchmark("MarkDone/sqlite+queue", BM_MarkDone)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("FailureMap/100000-records", BM_FailureMap)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::vector<double> marks;
  {
    QTemporaryDir markDir;
    RecordQueue queue(QueuedOptions(markDir));
    queue.Open();
    for (int i = 0; i < 300; ++i) marks.push_back(MarkDone(queue, i));
  }
  double query = 1e30, mapping = 1e30, total = 1e30, cpu = 1e30;
  DesignFailureCounts counts;
  for (int i = 0; i < 10; ++i) {
    DbResult r;
    double qc = 0, mc = 0;
    const double q = bench::BestMillis(
        1, [&] { counts = history.FailureCounts(g_design, r); }, &qc);
    const double m = bench::BestMillis(
        1,
        [&] {
          const BoardFailureCounts onBoard = CountsOnBoard(*g_board, counts);
          benchmark::DoNotOptimize(onBoard.Pins.data());
        },
        &mc);
    cpu = std::min(cpu, qc + mc);
    query = std::min(query, q);
    mapping = std::min(mapping, m);
    total = std::min(total, q + m);
  }
  const std::vector<double> stalls = DonesWithServerAway(60);
  const double lockedStall = StallWhileFileLocked();
  const double longest = stalls.empty() ? -1 : *std::max_element(stalls.begin(), stalls.end());
  const double median = bench::Median(marks), p99 = bench::Percentile(marks, 0.99);
  std::printf(
      "mark done (record + queue entry, one SQLite transaction, synchronous=NORMAL): median %.2f "
      "ms, "
      "p99 %.2f ms (target < 5; ratio %.2f)\n"
      "failure map of %lld records, %zu parts / %zu pins / %zu nails counted, board of %d parts, "
      "%d pins, %d nails: %.1f ms = query %.1f + laying onto the board %.1f, processor time "
      "%.1f ms (target < 100; ratio %.2f wall, %.2f processor)\n",
      median, p99, median / 5.0, static_cast<long long>(counts.Records), counts.Parts.size(),
      counts.Pins.size(), counts.Nails.size(), g_board->PartLast + 1, g_board->PinCount,
      g_board->NailCount, total, query, mapping, cpu, total / 100.0, cpu / 100.0);
  std::printf(
      "window's thread per Done with the line server taking connections and never answering "
      "(write, this station's history and counts, the server asked off the thread), %zu Dones: "
      "longest %.2f ms, median %.2f ms (target < 16; ratio %.2f)\n",
      stalls.size(), longest, stalls.empty() ? -1.0 : bench::Median(stalls), longest / 16.0);
  std::printf(
      "window's thread while another program holds the record file's lock and the file is "
      "tried every 20 ms (off the thread): longest stall %.2f ms over a second (target < 200; "
      "ratio %.2f)\n",
      lockedStall, lockedStall / 200.0);
  return 0;
}
