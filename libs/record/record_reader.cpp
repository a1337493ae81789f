#include "record_reader.h"

#include <algorithm>
#include <limits>
#include <set>

#include "held_threads.h"
#include "record_queue.h"

namespace kerrow::record {

namespace {

// The station's records still waiting for the server, from every store the
// queue uses.
std::vector<RepairRecord> Pending(RecordQueue& queue) {
  std::vector<RepairRecord> pending;
  for (RecordDatabase* store : {queue.FileStore(), queue.MemoryStore()}) {
    if (!store) continue;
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

}  // namespace

RecordReader::RecordReader(ServerSettings server, int retryMs)
    : server_(std::move(server)), retryMs_(retryMs) {}

RecordReader::~RecordReader() = default;

RecordDatabase* RecordReader::Server() {
  if (!server_.Configured()) return nullptr;
  if (remote_) return remote_.get();
  if (sinceFailure_.isValid() && !sinceFailure_.hasExpired(retryMs_)) return nullptr;
  auto remote = std::make_unique<RecordDatabase>();
  DatabaseAddress address;
  address.Kind = DatabaseKind::PostgreSQL;
  address.Server = server_;
  const DbResult r = remote->Open(address);
  if (!r.Ok()) {
    problem_ = r.Message;
    sinceFailure_.start();
    return nullptr;
  }
  sinceFailure_.invalidate();
  remote_ = std::move(remote);
  return remote_.get();
}

void RecordReader::Lost(const DbResult& result) {
  problem_ = result.Message;
  remote_.reset();
}

std::vector<HistoryRow> RecordReader::History(RecordQueue& queue, const QString& serial,
                                              DbResult& result) {
  std::vector<HistoryRow> local = queue.Local().History(serial, result);
  if (!result.Ok()) return local;
  for (int attempt = 0; attempt < 2; ++attempt) {
    RecordDatabase* server = Server();
    if (!server) break;
    DbResult r;
    std::vector<HistoryRow> rows = server->History(serial, r);
    if (!r.Ok()) {
      Lost(r);
      continue;
    }
    // This station's records not yet sent join the server's, once each.
    std::set<QString> ids;
    for (const HistoryRow& h : rows) ids.insert(h.Id);
    for (HistoryRow& h : local)
      if (!ids.count(h.Id)) rows.push_back(std::move(h));
    std::stable_sort(rows.begin(), rows.end(), [](const HistoryRow& a, const HistoryRow& b) {
      return a.RecordedAt != b.RecordedAt ? a.RecordedAt < b.RecordedAt : a.Id < b.Id;
    });
    fromServer_ = true;
    problem_.clear();
    return rows;
  }
  fromServer_ = false;
  return local;
}

DesignFailureCounts RecordReader::FailureCounts(RecordQueue& queue, const QString& designHash,
                                                DbResult& result) {
  for (int attempt = 0; attempt < 2 && server_.Configured(); ++attempt) {
    RecordDatabase* server = Server();
    if (!server) break;
    DbResult r;
    DesignFailureCounts counts = server->FailureCounts(designHash, r, Pending(queue));
    if (!r.Ok()) {
      Lost(r);
      continue;
    }
    fromServer_ = true;
    problem_.clear();
    result = {};
    return counts;
  }
  fromServer_ = false;
  return queue.Local().FailureCounts(designHash, result);
}

}  // namespace kerrow::record

namespace kerrow::record {

// Lives on the reader's thread with the server's connection (Qt SQL
// connections belong to the thread that made them).
class ServerReadWorker : public QObject {
 public:
  ServerReadWorker(ServerSettings server, int retryMs)
      : server_(std::move(server)), retryMs_(retryMs) {}

  // The server's answer: rows or counts, or why there is none.
  struct Answer {
    bool Ok = false;
    QString Problem;
    std::vector<HistoryRow> Rows;
    DesignFailureCounts Counts;
  };

  Answer Read(bool counts, const QString& key, const std::vector<RepairRecord>& pending,
              const DateRange& range) {
    Answer answer;
    // A restarted server answers a new connection: a failed read is tried
    // once more on a fresh one.
    for (int attempt = 0; attempt < 2; ++attempt) {
      RecordDatabase* server = Server(answer.Problem);
      if (!server) return answer;
      DbResult r;
      if (counts)
        answer.Counts = server->FailureCounts(key, r, pending, range);
      else
        answer.Rows = server->History(key, r);
      if (r.Ok()) {
        answer.Ok = true;
        answer.Problem.clear();
        return answer;
      }
      answer.Problem = r.Message;
      remote_.reset();
    }
    return answer;
  }

 private:
  RecordDatabase* Server(QString& problem) {
    if (remote_) return remote_.get();
    if (sinceFailure_.isValid() && !sinceFailure_.hasExpired(retryMs_)) {
      problem = lastProblem_;
      return nullptr;
    }
    auto remote = std::make_unique<RecordDatabase>();
    DatabaseAddress address;
    address.Kind = DatabaseKind::PostgreSQL;
    address.Server = server_;
    const DbResult r = remote->Open(address);
    if (!r.Ok()) {
      problem = lastProblem_ = r.Message;
      sinceFailure_.start();
      return nullptr;
    }
    sinceFailure_.invalidate();
    remote_ = std::move(remote);
    return remote_.get();
  }

  ServerSettings server_;
  int retryMs_;
  std::unique_ptr<RecordDatabase> remote_;
  QElapsedTimer sinceFailure_;
  QString lastProblem_;
};

ServerReader::ServerReader(ServerSettings server, int retryMs, int deadlineMs, QObject* parent)
    : QObject(parent),
      server_(std::move(server)),
      deadlineMs_(deadlineMs),
      shared_(std::make_shared<Shared>()) {
  shared_->Owner = this;
  if (!server_.Configured()) return;
  thread_ = new QThread;
  thread_->setObjectName(QStringLiteral("record reader"));
  worker_ = new ServerReadWorker(server_, retryMs);
  worker_->moveToThread(thread_);
  QObject::connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
  thread_->start();
}

ServerReader::~ServerReader() {
  {
    const std::lock_guard<std::mutex> hold(shared_->Lock);
    shared_->Owner = nullptr;
  }
  if (!thread_) return;
  thread_->quit();
  // A request a frozen server holds would hold the window's closing: the
  // thread is left to end with the process.
  if (thread_->wait(1000))
    delete thread_;
  else
    HoldUntilProcessEnd(thread_, worker_);
}

void ServerReader::AskHistory(const QString& serial) {
  Job job;
  job.Key = serial;
  Send(std::move(job));
}

void ServerReader::AskCounts(const QString& designHash, std::vector<RepairRecord> pending,
                             DateRange range) {
  Job job;
  job.Counts = true;
  job.Key = designHash;
  job.Pending = std::move(pending);
  job.Range = std::move(range);
  Send(std::move(job));
}

void ServerReader::Send(Job job) {
  if (!worker_) return;
  const bool counts = job.Counts;
  bool& out = counts ? countsOut_ : historyOut_;
  if (out) {
    (counts ? countsNext_ : historyNext_) = std::move(job);
    return;
  }
  out = true;
  const quint64 ticket = ++ticket_;
  (counts ? countsTicket_ : historyTicket_) = ticket;
  QTimer::singleShot(deadlineMs_, this, [this, counts, ticket] { Deadline(counts, ticket); });
  std::shared_ptr<Shared> shared = shared_;
  ServerReadWorker* worker = worker_;
  QMetaObject::invokeMethod(
      worker_,
      [worker, shared, ticket, job = std::move(job)] {
        auto answer = std::make_shared<ServerReadWorker::Answer>(
            worker->Read(job.Counts, job.Key, job.Pending, job.Range));
        const std::lock_guard<std::mutex> hold(shared->Lock);
        ServerReader* owner = shared->Owner;
        if (!owner) return;
        // Posted while the owner cannot go: an event for an object that is
        // deleted later is dropped with it.
        QMetaObject::invokeMethod(
            owner,
            [owner, ticket, answer, counts = job.Counts, key = job.Key, range = job.Range] {
              const bool current =
                  ticket == (counts ? owner->countsTicket_ : owner->historyTicket_);
              if (current) {
                if (!answer->Ok) {
                  if (owner->OnAway) owner->OnAway(answer->Problem);
                } else if (counts) {
                  if (owner->OnCounts) owner->OnCounts(key, range, std::move(answer->Counts));
                } else if (owner->OnHistory) {
                  owner->OnHistory(key, std::move(answer->Rows));
                }
              }
              owner->Answered(counts, ticket);
            },
            Qt::QueuedConnection);
      },
      Qt::QueuedConnection);
}

void ServerReader::Answered(bool counts, quint64 ticket) {
  if (ticket != (counts ? countsTicket_ : historyTicket_)) return;
  (counts ? countsOut_ : historyOut_) = false;
  std::optional<Job>& next = counts ? countsNext_ : historyNext_;
  if (next) {
    Job job = std::move(*next);
    next.reset();
    Send(std::move(job));
  }
}

void ServerReader::Deadline(bool counts, quint64 ticket) {
  const bool out = counts ? countsOut_ : historyOut_;
  if (!out || ticket != (counts ? countsTicket_ : historyTicket_)) return;
  // Still out: the window goes on with this station's records. The request
  // stays out until the server answers it; later ones wait behind it.
  if (OnAway)
    OnAway(QStringLiteral("the record server %1 did not answer within %2 s")
               .arg(server_.Describe(), QString::number(deadlineMs_ / 1000.0, 'g', 3)));
}

}  // namespace kerrow::record
