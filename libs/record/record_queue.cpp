#include "record_queue.h"

#include <QTimer>
#include <QUuid>
#include <utility>

namespace kerrow::record {

namespace {

// Kinds of trouble told once: the local store's by their DbProblem, the
// sender's after them.
constexpr int kSenderKinds = 100;
constexpr int kMemoryKind = 200;

}  // namespace

RecordQueue::RecordQueue(QueueOptions options, QObject* parent)
    : QObject(parent), options_(std::move(options)) {
  if (options_.LocalPath.isEmpty()) options_.LocalPath = DefaultLocalPath();
}

RecordQueue::~RecordQueue() {
  if (sender_) {
    QMetaObject::invokeMethod(sender_, &RecordSender::Stop, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
    delete sender_;
  }
}

QString RecordQueue::TellOnce(const DbResult& result) {
  if (result.Ok() || !told_.insert(static_cast<int>(result.Problem)).second) return {};
  return result.Message;
}

QString RecordQueue::OpenMemory() {
  if (memory_) return {};
  memoryUri_ = QStringLiteral("file:kerrow-record-%1?mode=memory&cache=shared")
                   .arg(QUuid::createUuid().toString(QUuid::Id128));
  auto memory = std::make_unique<RecordDatabase>();
  DatabaseAddress address;
  address.Path = memoryUri_;
  address.Uri = true;
  const DbResult r = memory->Open(address);
  if (!r.Ok()) return r.Message;  // only when SQLite itself is missing
  memory_ = std::move(memory);
  if (sender_)
    QMetaObject::invokeMethod(sender_, "AddLocal", Qt::QueuedConnection,
                              Q_ARG(QString, memoryUri_), Q_ARG(bool, true));
  if (!told_.insert(kMemoryKind).second) return {};
  return Queuing() ? QStringLiteral("Records are kept in memory and sent to the server; "
                                    "they are not kept on this station.")
                   : QStringLiteral("Records are kept in memory until Kerrow ends; the repair "
                                    "list's own progress is saved as before.");
}

QString RecordQueue::Open() {
  QStringList messages;
  file_ = std::make_unique<RecordDatabase>();
  DatabaseAddress address;
  address.Path = options_.LocalPath;
  const DbResult opened = file_->Open(address, options_.LocalPragmas);
  if (!opened.Ok()) {
    file_.reset();
    messages << TellOnce(opened) << OpenMemory();
  }
  if (Queuing() && options_.Send && !sender_) {
    DatabaseAddress server;
    server.Kind = DatabaseKind::PostgreSQL;
    server.Server = options_.Server;
    sender_ = new RecordSender(server, options_.RetryMs, options_.BatchSize);
    sender_->moveToThread(&thread_);
    connect(sender_, &RecordSender::WaitingChanged, this, &RecordQueue::WaitingChanged,
            Qt::QueuedConnection);
    connect(sender_, &RecordSender::Problem, this, &RecordQueue::SenderProblem,
            Qt::QueuedConnection);
    thread_.setObjectName(QStringLiteral("record sender"));
    thread_.start();
    if (file_)
      QMetaObject::invokeMethod(sender_, "AddLocal", Qt::QueuedConnection,
                                Q_ARG(QString, options_.LocalPath), Q_ARG(bool, false));
    if (memory_)
      QMetaObject::invokeMethod(sender_, "AddLocal", Qt::QueuedConnection,
                                Q_ARG(QString, memoryUri_), Q_ARG(bool, true));
    QMetaObject::invokeMethod(sender_, &RecordSender::Start, Qt::QueuedConnection);
  }
  messages.removeAll(QString());
  return messages.join(QLatin1Char(' '));
}

void RecordQueue::SenderProblem(int kind, const QString& message) {
  if (!told_.insert(kSenderKinds + kind).second) return;
  emit Problem(message, kind == static_cast<int>(DbProblem::CannotOpen));
}

QString RecordQueue::Append(const RepairRecord& record) {
  const std::vector<RepairRecord> one = {record};
  QStringList messages;
  if (file_) {
    const DbResult r = file_->Append(one, Queuing());
    if (r.Ok()) {
      if (sender_) QMetaObject::invokeMethod(sender_, &RecordSender::Wake, Qt::QueuedConnection);
      return {};
    }
    messages << TellOnce(r);
  }
  messages << OpenMemory();
  if (memory_) {
    DbResult r;
    // The memory store is shared with the sender's connection, whose reads
    // can hold a table lock for a moment.
    for (int attempt = 0; attempt < 50; ++attempt) {
      r = memory_->Append(one, Queuing());
      if (r.Ok()) break;
      QThread::msleep(2);
    }
    messages << TellOnce(r);
    if (r.Ok() && sender_)
      QMetaObject::invokeMethod(sender_, &RecordSender::Wake, Qt::QueuedConnection);
  }
  messages.removeAll(QString());
  return messages.join(QLatin1Char(' '));
}

std::int64_t RecordQueue::Waiting() {
  if (!Queuing()) return 0;
  std::int64_t waiting = 0;
  DbResult r;
  if (file_) waiting += file_->QueuedCount(r);
  if (memory_) waiting += memory_->QueuedCount(r);
  return waiting;
}

QString RecordQueue::WaitingText(std::int64_t waiting) {
  if (waiting <= 0) return {};
  if (waiting == 1) return QStringLiteral("1 record waiting for the server");
  return QStringLiteral("%1 records waiting for the server").arg(waiting);
}

RecordDatabase& RecordQueue::Local() {
  if (file_) return *file_;
  if (!memory_) OpenMemory();
  return *memory_;
}

RecordSender::RecordSender(DatabaseAddress server, int retryMs, int batchSize)
    : server_(std::move(server)), retryMs_(retryMs), batchSize_(batchSize) {}

void RecordSender::Start() {
  timer_ = new QTimer(this);
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, &RecordSender::Tick);
  timer_->start(0);
}

void RecordSender::AddLocal(const QString& path, bool uri) {
  auto local = std::make_unique<RecordDatabase>();
  DatabaseAddress address;
  address.Path = path;
  address.Uri = uri;
  // The caller has opened (and migrated) it already; a failure here is
  // retried by the next AddLocal only, so it is told like the server's.
  const DbResult r = local->Open(address);
  if (!r.Ok()) {
    emit Problem(static_cast<int>(r.Problem), r.Message);
    return;
  }
  locals_.push_back(std::move(local));
  Wake();
}

void RecordSender::Wake() {
  if (stopped_ || !timer_) return;
  if (!timer_->isActive() || timer_->remainingTime() > 0) timer_->start(0);
}

void RecordSender::Stop() {
  stopped_ = true;
  delete timer_;
  timer_ = nullptr;
  remote_.reset();
  locals_.clear();
}

std::int64_t RecordSender::CountWaiting() {
  std::int64_t waiting = 0;
  for (const auto& local : locals_) {
    DbResult r;
    waiting += local->QueuedCount(r);
  }
  return waiting;
}

void RecordSender::Tick() {
  if (stopped_) return;
  if (!remote_) {
    auto remote = std::make_unique<RecordDatabase>();
    const DbResult r = remote->Open(server_);
    if (!r.Ok()) {
      emit Problem(static_cast<int>(r.Problem), r.Message);
      emit WaitingChanged(CountWaiting());
      timer_->start(retryMs_);
      return;
    }
    remote_ = std::move(remote);
  }
  bool more = false;
  for (const auto& local : locals_) {
    DbResult r;
    const std::vector<QString> ids = local->QueuedIds(batchSize_, r);
    if (!r.Ok() || ids.empty()) continue;
    const std::vector<RepairRecord> records = local->Records(ids, r);
    if (!r.Ok()) continue;
    const DbResult sent = remote_->Append(records, false);
    if (!sent.Ok()) {
      // A broken connection is made anew at the next attempt; whatever the
      // server may have committed before it broke is harmless to send again.
      emit Problem(static_cast<int>(sent.Problem), sent.Message);
      remote_.reset();
      emit WaitingChanged(CountWaiting());
      timer_->start(retryMs_);
      return;
    }
    local->Dequeue(ids);
    if (static_cast<int>(ids.size()) >= batchSize_) more = true;
  }
  emit WaitingChanged(CountWaiting());
  // Also when idle, look again now and then: records queued by an earlier
  // run or another window on this station are sent too.
  timer_->start(more ? 0 : retryMs_);
}

}  // namespace kerrow::record
