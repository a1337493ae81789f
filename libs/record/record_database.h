#pragma once
// The record database: one schema on SQLite and PostgreSQL, created and moved
// forward by numbered migrations inside a transaction, the version kept in
// the database itself. Every value is bound; nothing typed by a user or read
// from a file becomes part of an SQL text.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "record_types.h"

class QSettings;
class QSqlError;

namespace kerrow::record {

// The migrations this program knows: a database at a higher version was
// made by a newer program and is left alone.
constexpr int kSchemaVersion = 2;

// The server of a line of stations. The password never lives here: libpq
// reads it from the user's .pgpass file or the PGPASSWORD variable.
struct ServerSettings {
  QString Host;  // a host name, an address, or a folder holding the server's socket
  int Port = 5432;
  QString Database;
  QString User;
  bool Configured() const { return !Host.isEmpty() && !Database.isEmpty(); }
  // "user@host:port/database", for messages.
  QString Describe() const;
};

// The settings group "RecordServer": Host, Port, Database, User.
ServerSettings ReadServerSettings(QSettings& settings);
void WriteServerSettings(QSettings& settings, const ServerSettings& server);

enum class DatabaseKind { SQLite, PostgreSQL };

struct DatabaseAddress {
  DatabaseKind Kind = DatabaseKind::SQLite;
  QString Path;  // SQLite: a file, or an SQLite URI when Uri is set
  bool Uri = false;
  // SQLite: how long a write waits for another process's lock. The window's
  // own writes wait briefly and keep the record in memory meanwhile.
  int BusyTimeoutMs = 10000;
  ServerSettings Server;
  QString Describe() const;
};

// A path to an SQLite file, or "postgresql://[user@][host][:port]/database"
// with an optional "?host=/socket/folder". An address that carries a
// password is refused: the password belongs in .pgpass or PGPASSWORD.
std::optional<DatabaseAddress> ParseDatabaseAddress(const QString& text, QString& error);

// The station's own record file: repair-record.sqlite in the user's data folder.
QString DefaultLocalPath();

// Of several records of one item (corrections among them): the latest that
// no correction withdraws, if any.
std::optional<RepairRecord> InForceOf(const std::vector<RepairRecord>& itemRecords);

enum class DbProblem {
  None,
  CannotOpen,   // no file can be made there, or the server is not reached
  Damaged,      // not an SQLite database, or a damaged one
  CannotWrite,  // read-only, full disk
  OtherSchema,  // made by a newer program
  Refused,      // the server is there but will not take this record (its encoding, a constraint)
  Failed,       // any other error of the database
};

struct DbResult {
  DbProblem Problem = DbProblem::None;
  QString Message;  // one sentence naming the database and the reason
  bool Ok() const { return Problem == DbProblem::None; }
};

struct HistoryRow {
  QString RecordedAt;
  QString ItemText;
  QString Action;  // an action code's text
  QString Note;
  QString Operator;
  QString Station;
  QString Id;
  QString Corrects;  // set on a correction
};

// Counts of the records of one design that are in force (not withdrawn by a
// correction). A record counts once per part it names, by the part or by any
// of its pins; once per pin and once per nail it names.
struct ParetoRow {
  QString Part;
  std::int64_t Count = 0;
  double Share = 0;  // of all records of the design in force
  QString CommonestAction;
};
struct DesignFailureCounts {
  std::int64_t Records = 0;
  struct PinCount {
    QString Part;
    std::int32_t PinNumber = 0;
    std::int64_t Count = 0;
  };
  std::vector<std::pair<QString, std::int64_t>> Parts;
  std::vector<PinCount> Pins;
  std::vector<std::pair<std::int32_t, std::int64_t>> Nails;
  std::vector<ParetoRow> Pareto;  // most records first, then by part name
};

// Recorded times a reading takes, in the stored UTC form: from Since on,
// before Until; an empty end is open. Both empty: every record.
struct DateRange {
  QString Since;
  QString Until;
  bool Set() const { return !Since.isEmpty() || !Until.isEmpty(); }
  bool Holds(const QString& recordedAt) const {
    return (Since.isEmpty() || recordedAt >= Since) && (Until.isEmpty() || recordedAt < Until);
  }
  bool operator==(const DateRange& o) const { return Since == o.Since && Until == o.Until; }
  bool operator!=(const DateRange& o) const { return !(*this == o); }
};

struct ExportFilter {
  QString DesignHash;  // empty: every design
  QString Since;       // stored-form UTC time; empty: from the start
  QString Until;       // stored-form UTC time, not included; empty: to the end
  QString BoardFile;   // the board file's name; empty: every one
  QString Station;     // empty: every station
};

// The Pareto of records in force (corrections and the records they withdraw
// left out): per part, the records naming it (by the part or any of its
// pins), their share of all records counted, the commonest action (ties to
// the action listed first); most records first, then by part name.
struct ParetoOfRecords {
  std::int64_t Records = 0;
  std::vector<ParetoRow> Rows;
};
ParetoOfRecords ParetoOf(const std::vector<RepairRecord>& records,
                         const std::set<QString>& withdrawn);
// The counts of records in force (as the stored counts would hold them for
// these records alone): every record of one design, each once.
DesignFailureCounts FailureCountsOf(const std::vector<RepairRecord>& records,
                                    const std::set<QString>& withdrawn);

class RecordDatabase {
 public:
  RecordDatabase();
  ~RecordDatabase();
  RecordDatabase(const RecordDatabase&) = delete;
  RecordDatabase& operator=(const RecordDatabase&) = delete;

  // Opens the database and moves its schema to kSchemaVersion. An SQLite
  // file (and its folder) is made when missing, and runs in WAL mode.
  // extraPragmas run after the connection's own ("PRAGMA max_page_count=20").
  DbResult Open(const DatabaseAddress& address, const QStringList& extraPragmas = {});
  // Opens an existing database to read (exports, krwtool): nothing is made
  // or migrated; a database of another schema version is refused.
  DbResult OpenForReading(const DatabaseAddress& address);
  void Close();
  bool IsOpen() const;
  // Whether a write would go through now: the write lock is taken (waiting
  // at most the busy timeout for another program's) and given back.
  DbResult TakesWrites();
  const DatabaseAddress& Address() const { return address_; }

  // Appends the records in one transaction. A record whose id is stored
  // already is left as it is, so a resend changes nothing. With queue set,
  // each record is also put in the outbox of records for the server.
  DbResult Append(const std::vector<RepairRecord>& records, bool queue);

  // The outbox, oldest first.
  std::vector<QString> QueuedIds(int limit, DbResult& result);
  std::int64_t QueuedCount(DbResult& result);
  // How many records are stored here.
  std::int64_t RecordCount(DbResult& result);
  DbResult Dequeue(const std::vector<QString>& ids);
  // The records with these ids (missing ones left out), in the given order.
  std::vector<RepairRecord> Records(const std::vector<QString>& ids, DbResult& result);

  std::vector<HistoryRow> History(const QString& serial, DbResult& result);
  // Every record of one item on one board (corrections too), by the item's
  // identity: the serial, the design and the line's text. The report's
  // digest is no part of it: a tick carried over from an earlier version of
  // the report is the same item.
  std::vector<RepairRecord> ItemRecords(const QString& serial, const QString& designHash,
                                        const QString& itemText, DbResult& result);
  // The latest record of the item in force (neither a correction nor
  // withdrawn), for un-ticking; empty when there is none.
  std::optional<RepairRecord> RecordInForce(const QString& serial, const QString& designHash,
                                            const QString& itemText, DbResult& result);

  // Records the server refused, set aside here with its reason: they leave
  // the outbox so the rest can go, and go back into it on request.
  struct RefusedRecord {
    QString Id;
    QString RefusedAt;
    QString Reason;
  };
  DbResult SetAside(const QString& id, const QString& reason);
  std::vector<RefusedRecord> Refused(DbResult& result);
  // Puts the refused records back into the outbox (all when ids is empty).
  DbResult Resend(const std::vector<QString>& ids = {});
  // Removes records and everything kept with them (the memory store, once
  // its records are safe in the file). Counts are not taken back: only a
  // store that is emptied entirely uses it.
  DbResult ForgetAll();
  // Every record held here, oldest first, and whether each is in the outbox.
  std::vector<std::pair<RepairRecord, bool>> AllRecords(DbResult& result);
  // pending: records kept elsewhere (a station's queue) that count as well
  // unless this database holds them already. With a range, the records
  // recorded in it that are in force now (a later correction withdraws one).
  DesignFailureCounts FailureCounts(const QString& designHash, DbResult& result,
                                    const std::vector<RepairRecord>& pending = {},
                                    const DateRange& range = {});
  // Every record that passes the filter, oldest first, with its elements.
  DbResult ForEachRecord(const ExportFilter& filter,
                         const std::function<void(const RepairRecord&)>& each);

  // The ids every correction stored here withdraws.
  std::set<QString> WithdrawnIds(DbResult& result);

  // The schema version stored, 0 for none (tests).
  int StoredSchemaVersion(DbResult& result);

 private:
  DbResult Connect(const DatabaseAddress& address, bool readOnly);
  DbResult Migrate();
  DbResult Problem(DbProblem kind, const QString& what, const QSqlError& error) const;
  DbResult ErrorResult(const QString& what, const QSqlError& error) const;
  bool Begin(QSqlError& error);
  DbResult Abandon(const QString& what, const QSqlError& error);
  DbResult Commit(const QString& what);

  QString connection_;
  QSqlDatabase db_;
  DatabaseAddress address_;
};

}  // namespace kerrow::record
