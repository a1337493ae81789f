#include "record_queue.h"

#include <QFileInfo>
#include <QTimer>
#include <QUuid>
#include <algorithm>
#include <limits>
#include <set>
#include <utility>

#include "held_threads.h"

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
  if (probeThread_) {
    // A probe waits at most the file's busy timeout.
    probeThread_->quit();
    if (probeThread_->wait(1000)) {
      delete probe_;
      delete probeThread_;
    } else {
      HoldUntilProcessEnd(probeThread_, probe_);
    }
  }
  if (!sender_) return;
  sender_->Stopping = true;
  QMetaObject::invokeMethod(sender_, &RecordSender::Stop, Qt::QueuedConnection);
  // A sender held by a frozen server would hold the window's closing as
  // long: it is left to end with the process. What it was sending stays
  // queued in the file and goes at the next start.
  if (!thread_->wait(1000)) {
    thread_->setParent(nullptr);
    HoldUntilProcessEnd(thread_, sender_);
    return;
  }
  delete sender_;
  delete thread_;
}

DatabaseAddress RecordQueue::FileAddress() const {
  DatabaseAddress address;
  address.Path = options_.LocalPath;
  address.BusyTimeoutMs = options_.LocalBusyMs;
  return address;
}

std::vector<RecordDatabase*> RecordQueue::Stores() {
  std::vector<RecordDatabase*> stores;
  if (file_) stores.push_back(file_.get());
  if (memory_) stores.push_back(memory_.get());
  return stores;
}

void RecordQueue::StartFileRetry() {
  if (!fileRetry_) {
    fileRetry_ = new QTimer(this);
    fileRetry_->setInterval(std::max(1, options_.FileRetryMs));
    connect(fileRetry_, &QTimer::timeout, this, &RecordQueue::ProbeFile);
  }
  if (!fileRetry_->isActive()) fileRetry_->start();
}

void RecordQueue::ProbeFile() {
  if (probing_) return;
  if (!probe_) {
    probeThread_ = new QThread;
    probeThread_->setObjectName(QStringLiteral("record file probe"));
    probe_ = new FileProbe(FileAddress(), options_.LocalPragmas);
    probe_->moveToThread(probeThread_);
    connect(
        probe_, &FileProbe::Probed, this,
        [this](bool takesWrites) {
          probing_ = false;
          if (takesWrites) RetryFile();
        },
        Qt::QueuedConnection);
    probeThread_->start();
  }
  probing_ = true;
  QMetaObject::invokeMethod(probe_, &FileProbe::Probe, Qt::QueuedConnection);
}

FileProbe::FileProbe(DatabaseAddress address, QStringList pragmas)
    : address_(std::move(address)), pragmas_(std::move(pragmas)) {}

void FileProbe::Probe() {
  RecordDatabase file;
  const bool takesWrites = file.Open(address_, pragmas_).Ok() && file.TakesWrites().Ok();
  file.Close();
  emit Probed(takesWrites);
}

std::int64_t RecordQueue::HeldInMemory() {
  if (!memory_) return 0;
  DbResult r;
  return memory_->RecordCount(r);
}

bool RecordQueue::RetryFile() {
  if (!file_) {
    auto file = std::make_unique<RecordDatabase>();
    if (!file->Open(FileAddress(), options_.LocalPragmas).Ok()) return HeldInMemory() == 0;
    file_ = std::move(file);
  }
  if (sender_ && !senderHasFile_) {
    senderHasFile_ = true;
    QMetaObject::invokeMethod(sender_, "AddLocal", Qt::QueuedConnection,
                              Q_ARG(QString, options_.LocalPath), Q_ARG(bool, false));
  }
  if (!memory_) return true;
  DbResult r;
  const auto held = memory_->AllRecords(r);
  if (!r.Ok()) return false;
  if (held.empty()) {
    if (fileRetry_) fileRetry_->stop();
    return true;
  }
  // Records still queued in memory stay queued in the file; a record the
  // memory's sender sends meanwhile is sent once more from the file, which
  // its id makes harmless.
  std::vector<RepairRecord> queued, sent;
  for (const auto& [record, out] : held) (out ? queued : sent).push_back(record);
  if (!file_->Append(sent, false).Ok() || !file_->Append(queued, Queuing()).Ok()) return false;
  if (!memory_->ForgetAll().Ok()) return false;
  if (fileRetry_) fileRetry_->stop();
  emit HeldChanged(0);
  if (sender_) QMetaObject::invokeMethod(sender_, &RecordSender::Wake, Qt::QueuedConnection);
  return true;
}

QString RecordQueue::SaveHeld(const QString& path) {
  if (!memory_) return {};
  DbResult r;
  const auto held = memory_->AllRecords(r);
  if (!r.Ok()) return r.Message;
  if (held.empty()) return {};
  if (QFileInfo::exists(path)) return path + QStringLiteral(" exists already");
  RecordDatabase rescue;
  DatabaseAddress address;
  address.Path = path;
  r = rescue.Open(address);
  if (!r.Ok()) return r.Message;
  std::vector<RepairRecord> queued, sent;
  for (const auto& [record, out] : held) (out ? queued : sent).push_back(record);
  r = rescue.Append(sent, false);
  if (r.Ok()) r = rescue.Append(queued, Queuing());
  return r.Message;
}

std::vector<HistoryRow> RecordQueue::History(const QString& serial, DbResult& result) {
  std::vector<HistoryRow> rows;
  std::set<QString> ids;
  result = {};
  for (RecordDatabase* store : Stores()) {
    DbResult r;
    for (HistoryRow& h : store->History(serial, r))
      if (ids.insert(h.Id).second) rows.push_back(std::move(h));
    if (!r.Ok() && result.Ok()) result = r;
  }
  std::stable_sort(rows.begin(), rows.end(), [](const HistoryRow& a, const HistoryRow& b) {
    return a.RecordedAt != b.RecordedAt ? a.RecordedAt < b.RecordedAt : a.Id < b.Id;
  });
  return rows;
}

std::optional<RepairRecord> RecordQueue::RecordInForce(const QString& serial,
                                                       const QString& designHash,
                                                       const QString& itemText,
                                                       DbResult& result) {
  // A record in the file may be withdrawn by a correction held in memory,
  // and the other way round: the item's records from both decide.
  std::vector<RepairRecord> records;
  result = {};
  for (RecordDatabase* store : Stores()) {
    DbResult r;
    std::vector<RepairRecord> some = store->ItemRecords(serial, designHash, itemText, r);
    records.insert(records.end(), std::make_move_iterator(some.begin()),
                   std::make_move_iterator(some.end()));
    if (!r.Ok() && result.Ok()) result = r;
  }
  return InForceOf(records);
}

DesignFailureCounts RecordQueue::FailureCounts(const QString& designHash, DbResult& result,
                                               const DateRange& range) {
  if (!file_) return Local().FailureCounts(designHash, result, {}, range);
  std::vector<RepairRecord> held;
  if (memory_) {
    DbResult r;
    for (auto& [record, out] : memory_->AllRecords(r)) held.push_back(std::move(record));
  }
  return file_->FailureCounts(designHash, result, held, range);
}

std::vector<RepairRecord> RecordQueue::Pending() {
  std::vector<RepairRecord> pending;
  for (RecordDatabase* store : Stores()) {
    DbResult r;
    const std::vector<QString> ids = store->QueuedIds(std::numeric_limits<int>::max(), r);
    if (!r.Ok() || ids.empty()) continue;
    std::vector<RepairRecord> records = store->Records(ids, r);
    if (!r.Ok()) continue;
    pending.insert(pending.end(), std::make_move_iterator(records.begin()),
                   std::make_move_iterator(records.end()));
  }
  return pending;
}

std::vector<RecordDatabase::RefusedRecord> RecordQueue::Refused() {
  std::vector<RecordDatabase::RefusedRecord> refused;
  for (RecordDatabase* store : Stores()) {
    DbResult r;
    for (auto& one : store->Refused(r)) refused.push_back(std::move(one));
  }
  return refused;
}

DbResult RecordQueue::Resend() {
  DbResult result;
  for (RecordDatabase* store : Stores()) {
    const DbResult r = store->Resend();
    if (!r.Ok() && result.Ok()) result = r;
  }
  if (sender_) QMetaObject::invokeMethod(sender_, &RecordSender::Wake, Qt::QueuedConnection);
  return result;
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
  return Queuing() ? QStringLiteral("Records are held in memory and sent to the server; the "
                                    "record file is tried again every few seconds and takes "
                                    "them as soon as it can.")
                   : QStringLiteral("Records are held in memory; the record file is tried again "
                                    "every few seconds and takes them as soon as it can. The "
                                    "repair list's own progress is saved as before.");
}

QString RecordQueue::Open() {
  QStringList messages;
  file_ = std::make_unique<RecordDatabase>();
  const DbResult opened = file_->Open(FileAddress(), options_.LocalPragmas);
  if (!opened.Ok()) {
    file_.reset();
    messages << TellOnce(opened) << OpenMemory();
    StartFileRetry();
  }
  if (Queuing() && options_.Send && !sender_) {
    DatabaseAddress server;
    server.Kind = DatabaseKind::PostgreSQL;
    server.Server = options_.Server;
    sender_ = new RecordSender(server, options_.RetryMs, options_.BatchSize);
    thread_ = new QThread(this);
    sender_->moveToThread(thread_);
    connect(sender_, &RecordSender::WaitingChanged, this, &RecordQueue::WaitingChanged,
            Qt::QueuedConnection);
    connect(sender_, &RecordSender::Problem, this, &RecordQueue::SenderProblem,
            Qt::QueuedConnection);
    connect(sender_, &RecordSender::RecordRefused, this, &RecordQueue::RecordRefused,
            Qt::QueuedConnection);
    // The next time the server goes away is said again, whatever the reason.
    connect(sender_, &RecordSender::Reached, this, [this] { lastAway_.clear(); },
            Qt::QueuedConnection);
    thread_->setObjectName(QStringLiteral("record sender"));
    thread_->start();
    senderHasFile_ = file_ != nullptr;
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
  // A server away, crashed or frozen leaves every record queued here: a
  // line in the status bar, each time the reason changes, never a box.
  if (kind == static_cast<int>(DbProblem::CannotOpen)) {
    if (message == lastAway_) return;
    lastAway_ = message;
    emit Problem(message, true);
    return;
  }
  if (!told_.insert(kSenderKinds + kind).second) return;
  emit Problem(message, false);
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
  StartFileRetry();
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
    if (r.Ok()) emit HeldChanged(HeldInMemory());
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
  thread()->quit();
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
  if (stopped_ || Stopping) return;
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
    emit Reached();
  }
  bool more = false;
  for (const auto& local : locals_) {
    DbResult r;
    const std::vector<QString> ids = local->QueuedIds(batchSize_, r);
    if (!r.Ok() || ids.empty()) continue;
    const std::vector<RepairRecord> records = local->Records(ids, r);
    if (!r.Ok()) continue;
    DbResult sent = remote_->Append(records, false);
    if (sent.Problem == DbProblem::Refused) {
      // One record (or a few) the server will not take: sent one by one,
      // each refused one set aside with the server's reason, the rest sent.
      // The connection stays: it is not the server that failed.
      sent = {};
      for (const RepairRecord& one : records) {
        if (Stopping) return;
        const DbResult r1 = remote_->Append({one}, false);
        if (r1.Ok()) {
          local->Dequeue({one.Id});
        } else if (r1.Problem == DbProblem::Refused) {
          if (local->SetAside(one.Id, r1.Message).Ok()) emit RecordRefused(one.Id, r1.Message);
        } else {
          sent = r1;
          break;
        }
      }
      if (sent.Ok()) {
        more = true;
        continue;
      }
    }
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
