// One repair station for the server tests, in a process of its own: records
// COUNT items through its own local queue into the line server, then waits
// until the queue is empty. With --hold it stops after queueing (the test
// kills it there, as a station that dies before its sender ran).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>
#include <cstdio>

#include "record_queue.h"
#include "tool_options.h"

using namespace kerrow::record;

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
  options.RetryMs = 100;
  const bool hold = args.contains(QStringLiteral("--hold"));
  options.Send = !hold;
  const int count = value("--count", QStringLiteral("10")).toInt();
  const int intervalMs = value("--interval-ms", QStringLiteral("0")).toInt();
  const QString station = value("--station", QStringLiteral("station"));

  RecordQueue queue(options);
  const QString opened = queue.Open();
  if (!opened.isEmpty()) std::fprintf(stderr, "open: %s\n", qPrintable(opened));
  for (int i = 0; i < count; ++i) {
    RepairRecord r;
    r.Id = NewRecordId();
    r.RecordedAt = NowUtc();
    r.Serial = station;
    r.BoardFile = QStringLiteral("line.krw");
    r.BoardHash = QStringLiteral("design");
    r.ItemText = QStringLiteral("U%1.1 open").arg(i % 7);
    r.Elements.push_back({kerrow::repair::ElementKind::Pin, QStringLiteral("U%1").arg(i % 7), 1,
                          QStringLiteral("1"), QStringLiteral("N1"), 0});
    r.Action = static_cast<ActionCode>(i % kActionCodeCount);
    r.Station = station;
    r.Operator = QStringLiteral("op");
    const QString message = queue.Append(r);
    if (!message.isEmpty()) std::fprintf(stderr, "append: %s\n", qPrintable(message));
    QCoreApplication::processEvents();
    if (intervalMs > 0) QThread::msleep(static_cast<unsigned long>(intervalMs));
  }
  if (hold) {
    std::printf("queued\n");
    std::fflush(stdout);
    for (;;) QThread::sleep(1);
  }
  QElapsedTimer timer;
  timer.start();
  while (queue.Waiting() > 0) {
    if (timer.elapsed() > 120000) {
      std::fprintf(stderr, "%lld records still waiting\n", static_cast<long long>(queue.Waiting()));
      return 1;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(20);
  }
  std::printf("sent\n");
  return 0;
}
