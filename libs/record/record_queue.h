#pragma once
// A station's records: each is written to the station's own SQLite file first
// (one transaction), and, when a line server is set, sent on to it in the
// background by a sender on its own thread with its own connections (Qt SQL
// connections belong to the thread that made them). A record leaves the
// queue only after the server has committed it; its id makes a resend after
// a crash or a lost answer harmless. What is still queued when the program
// ends is sent at its next start.
//
// Trouble never stops the caller: a file that cannot be opened or written
// (read-only folder, full disk, damaged file, newer schema) makes the queue
// keep records in memory for this run (still sent to the server), and a
// server that is away only makes records wait. Each kind of trouble is told
// once.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <set>

#include "record_database.h"

namespace kerrow::record {

struct QueueOptions {
  QString LocalPath;      // empty: DefaultLocalPath()
  ServerSettings Server;  // not configured: the records stay on this station
  int RetryMs = 5000;     // between attempts while the server is away
  int BatchSize = 200;    // records sent in one server transaction
  bool Send = true;       // false: queue for the server, but start no sender
  QStringList LocalPragmas;  // run on the local file after its own (limits, tests)
};

class RecordSender;

class RecordQueue : public QObject {
  Q_OBJECT
 public:
  explicit RecordQueue(QueueOptions options, QObject* parent = nullptr);
  // Stops the sender after the batch it is on; queued records stay queued.
  ~RecordQueue() override;

  // Opens the local file (and starts the sender). Returns what to tell the
  // user, empty when all is well; the queue works either way.
  QString Open();
  // Stores the record (and queues it for the server). Returns what to tell
  // the user the first time a kind of trouble happens, empty otherwise; the
  // record is kept either way.
  QString Append(const RepairRecord& record);

  // Records not yet on the server (0 without one).
  std::int64_t Waiting();
  // "N records waiting for the server", empty for none.
  static QString WaitingText(std::int64_t waiting);
  // True while records are kept in memory only.
  bool InMemory() const { return memory_ != nullptr; }
  // Records go to the outbox while a server is set, whether or not this
  // run's sender is started.
  bool Queuing() const { return options_.Server.Configured(); }
  // Where history and failure counts are read: the local file, or the
  // memory store when the file cannot be used.
  RecordDatabase& Local();
  // The file and the memory store, null when not in use.
  RecordDatabase* FileStore() { return file_.get(); }
  RecordDatabase* MemoryStore() { return memory_.get(); }

 signals:
  // From the sender, on the caller's thread.
  void WaitingChanged(qint64 waiting);
  // A message to tell, once per kind of trouble. recordsWait: only the
  // server is away, every record is kept here and waits for it (a word in
  // the status bar is enough; nothing is lost).
  void Problem(const QString& message, bool recordsWait = false);

 private:
  QString TellOnce(const DbResult& result);
  QString OpenMemory();
  void SenderProblem(int kind, const QString& message);

  QueueOptions options_;
  std::unique_ptr<RecordDatabase> file_;    // null when the file cannot be used
  std::unique_ptr<RecordDatabase> memory_;  // the store of last resort
  QString memoryUri_;
  QThread thread_;
  RecordSender* sender_ = nullptr;  // lives on thread_
  std::set<int> told_;
};

// The sender's side: runs on the queue's thread, drains the outboxes of the
// local stores it is given into the server.
class RecordSender : public QObject {
  Q_OBJECT
 public:
  RecordSender(DatabaseAddress server, int retryMs, int batchSize);

 public slots:
  void Start();
  void AddLocal(const QString& path, bool uri);
  void Wake();
  void Stop();

 signals:
  void Problem(int kind, const QString& message);
  void WaitingChanged(qint64 waiting);

 private:
  void Tick();
  std::int64_t CountWaiting();

  DatabaseAddress server_;
  int retryMs_;
  int batchSize_;
  std::vector<std::unique_ptr<RecordDatabase>> locals_;
  std::unique_ptr<RecordDatabase> remote_;
  QTimer* timer_ = nullptr;
  bool stopped_ = false;
};

}  // namespace kerrow::record
