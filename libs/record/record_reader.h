#pragma once
// Where a window reads a board's history and a design's failure counts: the
// line server when one is set and answers, so every station's records show;
// otherwise, and whenever the server cannot be reached, the station's own
// records. Either way this station's records not yet on the server count
// too, so what was just recorded always shows, and once only.
#include <QElapsedTimer>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "record_database.h"

namespace kerrow::record {

class RecordQueue;

class RecordReader {
 public:
  // retryMs: after the server could not be reached, how long reads stay on
  // this station before it is tried again (a server that does not answer
  // costs a connection timeout per try).
  explicit RecordReader(ServerSettings server, int retryMs = 30000);
  ~RecordReader();

  std::vector<HistoryRow> History(RecordQueue& queue, const QString& serial, DbResult& result);
  DesignFailureCounts FailureCounts(RecordQueue& queue, const QString& designHash,
                                    DbResult& result);

  bool ServerSet() const { return server_.Configured(); }
  // Whether the last read came from the line server.
  bool FromServer() const { return fromServer_; }
  // Why the last read fell back to this station's records; empty when it
  // did not.
  const QString& ServerProblem() const { return problem_; }

 private:
  // The server's connection, null while it is away.
  RecordDatabase* Server();
  // A read on the server failed: the connection is dropped and tried again
  // at once, since a restarted server answers a new connection.
  void Lost(const DbResult& result);

  ServerSettings server_;
  int retryMs_;
  std::unique_ptr<RecordDatabase> remote_;
  QElapsedTimer sinceFailure_;
  bool fromServer_ = false;
  QString problem_;
};

}  // namespace kerrow::record

#include <QObject>
#include <QThread>
#include <QTimer>
#include <functional>
#include <mutex>

namespace kerrow::record {

class ServerReadWorker;

// The line server's history and counts, read on a thread of its own so the
// window never waits for the network: each answer comes back on the
// caller's thread through the callbacks. A request not answered within its
// deadline (a frozen server: no timeout of the connection helps) counts as
// the server away; while it is still out, later requests wait, the latest
// of each kind only, so a frozen server never piles them up.
class ServerReader : public QObject {
  Q_OBJECT
 public:
  ServerReader(ServerSettings server, int retryMs, int deadlineMs, QObject* parent = nullptr);
  // Waits at most a second for a request the server holds; the thread is
  // then left to end with the process.
  ~ServerReader() override;

  bool ServerSet() const { return server_.Configured(); }
  void AskHistory(const QString& serial);
  // pending: this station's records not yet on the server, counted too;
  // range: the recorded times counted (unset: all).
  void AskCounts(const QString& designHash, std::vector<RepairRecord> pending,
                 DateRange range = {});
  // A request is out (asked and neither answered nor given up).
  bool Waiting() const { return historyOut_ || countsOut_; }

  std::function<void(const QString& serial, std::vector<HistoryRow> rows)> OnHistory;
  std::function<void(const QString& designHash, const DateRange& range, DesignFailureCounts counts)>
      OnCounts;
  // The server could not be read (its reason) or did not answer in time.
  std::function<void(const QString& reason)> OnAway;

 private:
  struct Shared {
    std::mutex Lock;
    ServerReader* Owner = nullptr;  // cleared when the reader goes
  };
  struct Job {
    bool Counts = false;
    QString Key;  // serial or design
    std::vector<RepairRecord> Pending;
    DateRange Range;
  };
  void Send(Job job);
  void Answered(bool counts, quint64 ticket);
  void Deadline(bool counts, quint64 ticket);

  ServerSettings server_;
  int deadlineMs_;
  QThread* thread_ = nullptr;
  ServerReadWorker* worker_ = nullptr;
  std::shared_ptr<Shared> shared_;
  quint64 ticket_ = 0;
  bool historyOut_ = false, countsOut_ = false;
  quint64 historyTicket_ = 0, countsTicket_ = 0;
  std::optional<Job> historyNext_, countsNext_;
};

}  // namespace kerrow::record
