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
// (read-only folder, full disk, a lock another program holds, damaged file,
// newer schema) makes the queue keep records in memory meanwhile (still sent
// to the server); the file is tried again every few seconds and the records
// held in memory are written to it as soon as it takes them. A server that
// is away only makes records wait; a record the server refuses is set aside
// with its reason and the rest go on. Each kind of trouble is told once.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <optional>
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
  // The caller's writes wait this long for another program's lock on the
  // file, then go to memory; the file is tried again this often.
  int LocalBusyMs = 100;
  int FileRetryMs = 2000;
  // The name this station's records carry (the settings' RecordServer/
  // Station): two stations on one host are told apart. Empty: the host name.
  QString Station;
};

class RecordSender;
class FileProbe;

class RecordQueue : public QObject {
  Q_OBJECT
 public:
  explicit RecordQueue(QueueOptions options, QObject* parent = nullptr);
  // Stops the sender after the batch it is on, waiting at most a second
  // for it (a frozen server); queued records stay queued.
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
  // True while the memory store is in use.
  bool InMemory() const { return memory_ != nullptr; }
  // Records this station holds in memory only (lost at exit unless the
  // file takes them first).
  std::int64_t HeldInMemory();
  // Tries the file again (opening it if it could not be) and moves every
  // record held in memory into it. True when none is left in memory.
  bool RetryFile();
  // Writes the records held in memory to a record file of their own at
  // path (made anew); they stay queued there for the server if one is set.
  // Empty when done, else why not.
  QString SaveHeld(const QString& path);

  // Reads over every store this station uses (the file and memory), so a
  // record shows wherever it is kept.
  std::vector<HistoryRow> History(const QString& serial, DbResult& result);
  std::optional<RepairRecord> RecordInForce(const QString& serial, const QString& designHash,
                                            const QString& itemText, DbResult& result);
  DesignFailureCounts FailureCounts(const QString& designHash, DbResult& result,
                                    const DateRange& range = {});
  // Records of this station not yet on the server, from every store.
  std::vector<RepairRecord> Pending();
  // Records the server refused, set aside with its reason, and putting them
  // back in the queue.
  std::vector<RecordDatabase::RefusedRecord> Refused();
  DbResult Resend();
  // Records go to the outbox while a server is set, whether or not this
  // run's sender is started.
  bool Queuing() const { return options_.Server.Configured(); }
  // The local file, or the memory store when the file cannot be used.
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
  // The number of records held in memory only changed.
  void HeldChanged(qint64 held);
  // The server refused a record; it is set aside and the rest go on.
  void RecordRefused(const QString& id, const QString& reason);

 private:
  QString TellOnce(const DbResult& result);
  QString OpenMemory();
  void SenderProblem(int kind, const QString& message);
  DatabaseAddress FileAddress() const;
  void StartFileRetry();
  void ProbeFile();
  std::vector<RecordDatabase*> Stores();

  QueueOptions options_;
  std::unique_ptr<RecordDatabase> file_;    // null when the file cannot be used
  std::unique_ptr<RecordDatabase> memory_;  // the store of last resort
  QString memoryUri_;
  QThread* thread_ = nullptr;       // left running, unowned, when a frozen server holds it at the end
  RecordSender* sender_ = nullptr;  // lives on thread_
  bool senderHasFile_ = false;
  QTimer* fileRetry_ = nullptr;
  QThread* probeThread_ = nullptr;  // the file probe's, made at the first retry
  FileProbe* probe_ = nullptr;      // lives on probeThread_
  bool probing_ = false;
  std::set<int> told_;
  QString lastAway_;  // the server's last reason for being away, said once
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
  // Ends the sender's work and its thread's loop.
  void Stop();

 public:
  // Asked from another thread: no next batch is begun.
  std::atomic<bool> Stopping{false};

 signals:
  void Problem(int kind, const QString& message);
  void WaitingChanged(qint64 waiting);
  void RecordRefused(const QString& id, const QString& reason);
  // A connection to the server was made (after it was away).
  void Reached();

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

// Tries the record file on a thread of its own, so that another program's
// lock holds the busy timeout there and never the window: the queue takes
// the file back only once a write would go through.
class FileProbe : public QObject {
  Q_OBJECT
 public:
  FileProbe(DatabaseAddress address, QStringList pragmas);

 public slots:
  void Probe();

 signals:
  void Probed(bool takesWrites);

 private:
  DatabaseAddress address_;
  QStringList pragmas_;
};

}  // namespace kerrow::record
