#include "record_reader.h"

#include <algorithm>
#include <limits>
#include <set>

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
