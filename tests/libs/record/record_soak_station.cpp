// One station of the soak test, in a process of its own: for --seconds it
// marks, corrects and un-ticks the items of its serials in random order as
// the window does (one record in force per item: another action withdraws
// it first, un-ticking withdraws it), asks the server for the serial's
// history after each change as the window does, and measures how long its
// main thread (the window's, in Kerrow) is held at a time. Then it waits
// until every record has reached the server and prints what its list shows
// done, one "serial<TAB>item<TAB>action" line each, and "stall MS".
//
// Killed and started again, it takes up what its record file holds: the
// list's ticks are the records in force there.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <map>

#include "record_queue.h"
#include "record_reader.h"
#include "tool_options.h"

using namespace kerrow::record;

namespace {

constexpr int kItems = 8;
constexpr int kSerials = 3;

QString Serial(const QString& station, int s) { return station + QStringLiteral("-SN%1").arg(s); }
QString ItemText(int i) { return QStringLiteral("OPEN U%1.1").arg(i); }

RepairRecord MakeItemRecord(const QString& station, const QString& serial, int item, ActionCode action) {
  RepairRecord r;
  r.Id = NewRecordId();
  r.RecordedAt = NowUtc();
  r.Serial = serial;
  r.BoardFile = QStringLiteral("line.krw");
  r.BoardHash = QStringLiteral("soak-design");
  r.ReportFile = QStringLiteral("report.txt");
  r.ReportHash = QStringLiteral("report");
  r.ItemText = ItemText(item);
  r.Elements.push_back({kerrow::repair::ElementKind::Pin, QStringLiteral("U%1").arg(item), 1,
                        QStringLiteral("1"), QStringLiteral("N1"), 0});
  r.Action = action;
  r.Station = station;
  r.Operator = QStringLiteral("op");
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  auto value = [&args](const char* name, const QString& fallback = {}) {
    return kerrow::test::OptionValue(args, name, fallback);
  };
  QueueOptions options;
  options.LocalPath = value("--local");
  options.Server.Host = value("--host");
  options.Server.Database = value("--db");
  options.Server.User = QStringLiteral("kerrow");
  options.RetryMs = 200;
  const QString station = value("--station", QStringLiteral("station"));
  const int seconds = value("--seconds", QStringLiteral("20")).toInt();

  RecordQueue queue(options);
  const QString opened = queue.Open();
  if (!opened.isEmpty()) std::fprintf(stderr, "%s: open: %s\n", qPrintable(station), qPrintable(opened));
  ServerReader reader(options.Server, 1000, 1000);
  reader.OnHistory = [](const QString&, std::vector<HistoryRow>) {};
  reader.OnAway = [](const QString&) {};

  // The list: the records in force in this station's file.
  std::map<std::pair<int, int>, ActionCode> done;
  for (int s = 0; s < kSerials; ++s)
    for (int i = 0; i < kItems; ++i) {
      DbResult r;
      if (auto inForce = queue.RecordInForce(Serial(station, s), QStringLiteral("soak-design"), ItemText(i), r))
        done[{s, i}] = inForce->Action;
    }

  // The main thread's longest hold: the gap between ticks of a 5 ms timer.
  QElapsedTimer sinceTick;
  qint64 longest = 0;
  QTimer probe;
  probe.setInterval(5);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    if (sinceTick.isValid()) longest = std::max(longest, sinceTick.elapsed() - 5);
    sinceTick.restart();
  });
  probe.start();

  QRandomGenerator random(static_cast<quint32>(qHash(station)) ^ static_cast<quint32>(QCoreApplication::applicationPid()));
  QElapsedTimer run;
  run.start();
  QTimer work;
  work.setInterval(15);
  QObject::connect(&work, &QTimer::timeout, [&] {
    if (run.elapsed() > seconds * 1000) {
      work.stop();
      return;
    }
    const int s = static_cast<int>(random.bounded(kSerials));
    const int i = static_cast<int>(random.bounded(kItems));
    const QString serial = Serial(station, s);
    DbResult r;
    const auto inForce = queue.RecordInForce(serial, QStringLiteral("soak-design"), ItemText(i), r);
    const bool untick = inForce && random.bounded(3) == 0;
    const auto action = static_cast<ActionCode>(random.bounded(kActionCodeCount));
    if (!untick && inForce && inForce->Action == action) return;  // the same key again
    if (inForce) queue.Append(CorrectionOf(*inForce));
    if (untick) {
      done.erase({s, i});
    } else {
      queue.Append(MakeItemRecord(station, serial, i, action));
      done[{s, i}] = action;
    }
    queue.History(serial, r);
    reader.AskHistory(serial);
  });
  work.start();
  while (work.isActive()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  probe.stop();

  QElapsedTimer waiting;
  waiting.start();
  while (queue.Waiting() > 0) {
    if (waiting.hasExpired(120000)) {
      std::fprintf(stderr, "%s: %lld records still waiting\n", qPrintable(station),
                   static_cast<long long>(queue.Waiting()));
      return 1;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
  for (const auto& [key, action] : done)
    std::printf("%s\t%s\t%s\n", qPrintable(Serial(station, key.first)), qPrintable(ItemText(key.second)),
                ActionText(action));
  std::printf("stall %lld\n", static_cast<long long>(longest));
  std::fflush(stdout);
  return 0;
}
