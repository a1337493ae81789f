#pragma once
// Where a window reads a board's history and a design's failure counts: the
// line server when one is set and answers, so every station's records show;
// otherwise, and whenever the server cannot be reached, the station's own
// records. Either way this station's records not yet on the server count
// too, so what was just recorded always shows, and once only.
#include <QElapsedTimer>
#include <QString>
#include <memory>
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
