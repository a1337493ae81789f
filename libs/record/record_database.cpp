#include "record_database.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>
#include <QVariant>
#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <tuple>

namespace kerrow::record {

namespace {

// Each migration moves the schema one version on; its statements run inside
// the migration's transaction and are the same on both databases.
const std::vector<std::vector<const char*>>& Migrations() {
  static const std::vector<std::vector<const char*>> migrations = {
      {
          "CREATE TABLE repair_records ("
          " record_id TEXT PRIMARY KEY,"
          " recorded_at TEXT NOT NULL,"
          " serial TEXT NOT NULL,"
          " board_file TEXT NOT NULL,"
          " board_hash TEXT NOT NULL,"
          " report_file TEXT NOT NULL,"
          " report_hash TEXT NOT NULL,"
          " item_text TEXT NOT NULL,"
          " action TEXT NOT NULL,"
          " note TEXT NOT NULL,"
          " corrects TEXT,"
          " station TEXT NOT NULL,"
          " operator TEXT NOT NULL)",
          "CREATE INDEX repair_records_serial ON repair_records (serial, recorded_at)",
          "CREATE INDEX repair_records_design ON repair_records (board_hash, corrects)",
          "CREATE INDEX repair_records_corrects ON repair_records (corrects)",
          "CREATE TABLE repair_elements ("
          " record_id TEXT NOT NULL,"
          " element_no INTEGER NOT NULL,"
          " kind TEXT NOT NULL,"
          " part TEXT NOT NULL,"
          " pin_number INTEGER NOT NULL,"
          " pin_name TEXT NOT NULL,"
          " net TEXT NOT NULL,"
          " nail INTEGER NOT NULL,"
          " PRIMARY KEY (record_id, element_no))",
          // Records stored here and not yet on the server (a station's queue).
          "CREATE TABLE record_outbox (record_id TEXT PRIMARY KEY, queued_at TEXT NOT NULL)",
          // The failure map's sums, kept with the records in the same
          // transaction: per design, the records in force ("record"), and
          // how many name each part (per action, for the commonest one),
          // pin and nail. A correction takes its record's counts back. These
          // are the only rows ever changed; they follow from the records and
          // keep the map a read of a few thousand rows however long the
          // history grows.
          "CREATE TABLE failure_counts ("
          " board_hash TEXT NOT NULL,"
          " kind TEXT NOT NULL,"
          " part TEXT NOT NULL,"
          " pin_number INTEGER NOT NULL,"
          " nail INTEGER NOT NULL,"
          " action TEXT NOT NULL,"
          " count INTEGER NOT NULL,"
          " PRIMARY KEY (board_hash, kind, part, pin_number, nail, action))",
      },
      {
          // Records the server would not take, with its reason: out of the
          // outbox, so one record cannot hold back every later one.
          "CREATE TABLE record_refused (record_id TEXT PRIMARY KEY, refused_at TEXT NOT NULL,"
          " reason TEXT NOT NULL)",
      },
  };
  return migrations;
}

// SQLite's result codes, as Qt reports them.
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteIoError = 10;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteFull = 13;
constexpr int kSqliteCantOpen = 14;
constexpr int kSqliteNotADatabase = 26;

// Texts are stored as given, except NUL, which neither PostgreSQL nor a CSV
// cell can carry; an empty text is stored as empty, not as NULL.
QVariant Text(const QString& s) {
  if (s.contains(QChar(0))) {
    QString clean = s;
    clean.replace(QChar(0), QChar(0xFFFD));
    return clean;
  }
  return s.isNull() ? QStringLiteral("") : s;
}

QVariant NullableText(const QString& s) {
  return s.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : Text(s);
}

const char* const kRecordColumns =
    "record_id, recorded_at, serial, board_file, board_hash, report_file, report_hash, "
    "item_text, action, note, corrects, station, operator";

RepairRecord RecordOfRow(const QSqlQuery& q) {
  RepairRecord r;
  r.Id = q.value(0).toString();
  r.RecordedAt = q.value(1).toString();
  r.Serial = q.value(2).toString();
  r.BoardFile = q.value(3).toString();
  r.BoardHash = q.value(4).toString();
  r.ReportFile = q.value(5).toString();
  r.ReportHash = q.value(6).toString();
  r.ItemText = q.value(7).toString();
  r.Action = ActionOfText(q.value(8).toString()).value_or(ActionCode::Other);
  r.Note = q.value(9).toString();
  r.Corrects = q.value(10).toString();
  r.Station = q.value(11).toString();
  r.Operator = q.value(12).toString();
  return r;
}

repair::ElementKind KindOfText(const QString& text) {
  if (text == QLatin1String("part")) return repair::ElementKind::Part;
  if (text == QLatin1String("net")) return repair::ElementKind::Net;
  if (text == QLatin1String("nail")) return repair::ElementKind::Nail;
  return repair::ElementKind::Pin;
}

// Element columns from column `first` on: kind, part, pin_number, pin_name, net, nail.
RecordElement ElementOfRow(const QSqlQuery& q, int first) {
  RecordElement e;
  e.Kind = KindOfText(q.value(first).toString());
  e.Part = q.value(first + 1).toString();
  e.PinNumber = q.value(first + 2).toInt();
  e.PinName = q.value(first + 3).toString();
  e.Net = q.value(first + 4).toString();
  e.Nail = q.value(first + 5).toInt();
  return e;
}

// One row of failure_counts: design, kind, part, pin number, nail, action.
using CountKey = std::tuple<QString, QString, QString, std::int32_t, std::int32_t, QString>;

// Adds what a record counts: once the record, once each part, pin and nail
// it names (however often); -1 each for a correction.
void AddCounts(const RepairRecord& r, std::map<CountKey, std::int64_t>& counts) {
  std::set<CountKey> keys;
  const QString none = QStringLiteral("");
  keys.insert({r.BoardHash, QStringLiteral("record"), none, 0, 0, none});
  for (const RecordElement& e : r.Elements) {
    if (e.Kind == repair::ElementKind::Pin || e.Kind == repair::ElementKind::Part)
      keys.insert({r.BoardHash, QStringLiteral("part"), e.Part, 0, 0,
                   QString::fromLatin1(ActionText(r.Action))});
    if (e.Kind == repair::ElementKind::Pin)
      keys.insert({r.BoardHash, QStringLiteral("pin"), e.Part, e.PinNumber, 0, none});
    if (e.Kind == repair::ElementKind::Nail)
      keys.insert({r.BoardHash, QStringLiteral("nail"), none, 0, e.Nail, none});
  }
  for (const CountKey& k : keys) counts[k] += r.Corrects.isEmpty() ? 1 : -1;
}

}  // namespace

QString ServerSettings::Describe() const {
  QString text = User.isEmpty() ? QString() : User + QLatin1Char('@');
  text += Host + QLatin1Char(':') + QString::number(Port) + QLatin1Char('/') + Database;
  return text;
}

ServerSettings ReadServerSettings(QSettings& settings) {
  ServerSettings s;
  settings.beginGroup(QStringLiteral("RecordServer"));
  s.Host = settings.value(QStringLiteral("Host")).toString();
  bool ok = false;
  const int port = settings.value(QStringLiteral("Port"), 5432).toInt(&ok);
  s.Port = ok && port > 0 && port < 65536 ? port : 5432;
  s.Database = settings.value(QStringLiteral("Database")).toString();
  s.User = settings.value(QStringLiteral("User")).toString();
  settings.endGroup();
  return s;
}

void WriteServerSettings(QSettings& settings, const ServerSettings& server) {
  settings.beginGroup(QStringLiteral("RecordServer"));
  settings.setValue(QStringLiteral("Host"), server.Host);
  settings.setValue(QStringLiteral("Port"), server.Port);
  settings.setValue(QStringLiteral("Database"), server.Database);
  settings.setValue(QStringLiteral("User"), server.User);
  // A password written here by hand or by an older tool does not stay in the clear.
  settings.remove(QStringLiteral("Password"));
  settings.endGroup();
}

QString DatabaseAddress::Describe() const {
  if (Kind == DatabaseKind::PostgreSQL) return QStringLiteral("the record server ") + Server.Describe();
  return QStringLiteral("the record file ") + QDir::toNativeSeparators(Path);
}

std::optional<DatabaseAddress> ParseDatabaseAddress(const QString& text, QString& error) {
  DatabaseAddress a;
  if (!text.startsWith(QLatin1String("postgresql://")) &&
      !text.startsWith(QLatin1String("postgres://"))) {
    if (text.isEmpty()) {
      error = QStringLiteral("no database given");
      return std::nullopt;
    }
    a.Kind = DatabaseKind::SQLite;
    a.Path = text;
    return a;
  }
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid()) {
    error = QStringLiteral("'%1' is not a valid postgresql:// address").arg(text);
    return std::nullopt;
  }
  if (!url.password().isEmpty()) {
    error = QStringLiteral(
        "the address carries a password; put it in ~/.pgpass or the PGPASSWORD variable instead");
    return std::nullopt;
  }
  a.Kind = DatabaseKind::PostgreSQL;
  a.Server.Host = url.host();
  a.Server.Port = url.port(5432);
  a.Server.User = url.userName();
  a.Server.Database = url.path().mid(1);
  const QUrlQuery query(url);
  for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
    if (key == QLatin1String("host")) {
      a.Server.Host = value;
    } else if (key == QLatin1String("port")) {
      bool ok = false;
      a.Server.Port = value.toInt(&ok);
      if (!ok || a.Server.Port <= 0 || a.Server.Port > 65535) {
        error = QStringLiteral("the port '%1' is not a port number").arg(value);
        return std::nullopt;
      }
    } else if (key == QLatin1String("password")) {
      error = QStringLiteral(
          "the address carries a password; put it in ~/.pgpass or the PGPASSWORD variable instead");
      return std::nullopt;
    } else {
      error = QStringLiteral("the address option '%1' is not known (host and port are)").arg(key);
      return std::nullopt;
    }
  }
  if (a.Server.Host.isEmpty()) a.Server.Host = QStringLiteral("localhost");
  if (a.Server.Database.isEmpty()) {
    error = QStringLiteral("the address names no database (postgresql://HOST/DATABASE)");
    return std::nullopt;
  }
  return a;
}

std::optional<RepairRecord> InForceOf(const std::vector<RepairRecord>& itemRecords) {
  std::set<QString> withdrawn;
  for (const RepairRecord& r : itemRecords)
    if (!r.Corrects.isEmpty()) withdrawn.insert(r.Corrects);
  const RepairRecord* latest = nullptr;
  for (const RepairRecord& r : itemRecords) {
    if (!r.Corrects.isEmpty() || withdrawn.count(r.Id)) continue;
    if (!latest || std::tie(r.RecordedAt, r.Id) > std::tie(latest->RecordedAt, latest->Id))
      latest = &r;
  }
  if (!latest) return std::nullopt;
  return *latest;
}

QString DefaultLocalPath() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
         QStringLiteral("/repair-record.sqlite");
}

RecordDatabase::RecordDatabase()
    : connection_(QStringLiteral("kerrow-record-") + QUuid::createUuid().toString(QUuid::Id128)) {}

RecordDatabase::~RecordDatabase() { Close(); }

void RecordDatabase::Close() {
  if (!db_.isValid()) return;
  db_.close();
  db_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(connection_);
}

bool RecordDatabase::IsOpen() const { return db_.isValid() && db_.isOpen(); }

DbResult RecordDatabase::Problem(DbProblem kind, const QString& what,
                                 const QSqlError& error) const {
  QString reason = error.text().trimmed();
  if (reason.isEmpty()) reason = QStringLiteral("unknown error");
  return {kind, address_.Describe() + QStringLiteral(": ") + what + QStringLiteral(" (") + reason +
                    QStringLiteral(")")};
}

DbResult RecordDatabase::ErrorResult(const QString& what, const QSqlError& error) const {
  if (address_.Kind == DatabaseKind::SQLite) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xFF;
    if (ok) {
      if (code == kSqliteCorrupt || code == kSqliteNotADatabase)
        return Problem(DbProblem::Damaged,
                       QStringLiteral("the file is damaged or is no record file; move it away "
                                      "and a new one is started"),
                       error);
      if (code == kSqliteReadOnly || code == kSqliteFull || code == kSqliteIoError)
        return Problem(DbProblem::CannotWrite,
                       QStringLiteral("cannot write (read-only folder or full disk?)"), error);
      if (code == kSqliteBusy || code == kSqliteLocked)
        return Problem(DbProblem::CannotWrite,
                       QStringLiteral("cannot write (another program holds the file's lock)"),
                       error);
      if (code == kSqliteCantOpen)
        return Problem(DbProblem::CannotOpen, QStringLiteral("cannot open or make the file"),
                       error);
    }
  } else {
    // SQLSTATE classes 08 (connection), 57P (shutdown, crash, not yet
    // started) and 53 (out of resources), or no state at all (the driver
    // lost the socket): the server is away, and the records wait. A state of
    // another class is the server's answer about this statement.
    const QString state = error.nativeErrorCode();
    if (error.type() == QSqlError::ConnectionError || !IsOpen() || state.isEmpty() ||
        state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P")) ||
        state.startsWith(QLatin1String("53")))
      return Problem(DbProblem::CannotOpen, QStringLiteral("cannot be reached"), error);
    // Data the server cannot hold (22: encoding, length, value; 23: a
    // constraint): this record's fault, not the server's.
    if (state.startsWith(QLatin1String("22")) || state.startsWith(QLatin1String("23")))
      return Problem(DbProblem::Refused, what, error);
  }
  return Problem(DbProblem::Failed, what, error);
}

// A failed step of a write: the transaction is given up, the step told.
DbResult RecordDatabase::Abandon(const QString& what, const QSqlError& error) {
  const DbResult r = ErrorResult(what, error);
  QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
  return r;
}

DbResult RecordDatabase::Commit(const QString& what) {
  QSqlQuery commit(db_);
  if (!commit.exec(QStringLiteral("COMMIT"))) return Abandon(what, commit.lastError());
  return {};
}

DbResult RecordDatabase::TakesWrites() {
  QSqlError error;
  if (!Begin(error)) return ErrorResult(QStringLiteral("take the write lock"), error);
  QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
  return {};
}

bool RecordDatabase::Begin(QSqlError& error) {
  QSqlQuery q(db_);
  // IMMEDIATE takes SQLite's write lock at once, so two writers wait for
  // each other (busy timeout) instead of one failing on its first write.
  const bool ok = q.exec(address_.Kind == DatabaseKind::SQLite ? QStringLiteral("BEGIN IMMEDIATE")
                                                               : QStringLiteral("BEGIN"));
  // The failed statement's own error: the connection's is empty and read
  // "unknown error".
  if (!ok) error = q.lastError();
  return ok;
}

DbResult RecordDatabase::Connect(const DatabaseAddress& address, bool readOnly) {
  Close();
  address_ = address;
  if (address.Kind == DatabaseKind::SQLite) {
    if (!address.Uri) {
      const QFileInfo info(address.Path);
      if (info.isDir())
        return {DbProblem::CannotOpen, address.Describe() + QStringLiteral(" is a folder")};
      if (readOnly && !info.exists())
        return {DbProblem::CannotOpen, address.Describe() + QStringLiteral(" does not exist")};
      if (!readOnly && !QDir().mkpath(info.absolutePath()))
        return {DbProblem::CannotOpen,
                address.Describe() + QStringLiteral(": its folder cannot be made")};
    }
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    if (!db_.isValid()) {
      Close();
      return {DbProblem::Failed, QStringLiteral("Qt's SQLite driver (QSQLITE) is not installed")};
    }
    // A file read where it cannot be written (a read-only share): WAL mode
    // would make its shared-memory file beside it, so it is opened as
    // immutable while no -wal file stands there (no writer is at work on
    // it), else read-only.
    const bool immutable = readOnly && !address.Uri &&
                           !QFileInfo::exists(address.Path + QStringLiteral("-wal"));
    db_.setDatabaseName(immutable ? QUrl::fromLocalFile(QFileInfo(address.Path).absoluteFilePath())
                                            .toString(QUrl::FullyEncoded) +
                                        QStringLiteral("?immutable=1")
                                  : address.Path);
    QString options =
        QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(std::max(0, address.BusyTimeoutMs));
    if (address.Uri || immutable) options += QStringLiteral(";QSQLITE_OPEN_URI");
    if (readOnly) options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db_.setConnectOptions(options);
  } else {
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection_);
    if (!db_.isValid()) {
      Close();
      return {DbProblem::Failed,
              QStringLiteral("Qt's PostgreSQL driver (QPSQL) is not installed")};
    }
    db_.setHostName(address.Server.Host);
    db_.setPort(address.Server.Port);
    db_.setDatabaseName(address.Server.Database);
    db_.setUserName(address.Server.User);
    // No password is set: libpq takes it from PGPASSWORD or ~/.pgpass.
    // A dropped connection or a host that is gone is noticed within seconds
    // (keepalives, unacknowledged data), and a statement the server works
    // on too long is cancelled by it. A frozen server is bounded only by the
    // caller: its requests run off the window's thread.
    db_.setConnectOptions(QStringLiteral(
        "connect_timeout=3;application_name=kerrow;keepalives=1;keepalives_idle=2;"
        "keepalives_interval=1;keepalives_count=2;tcp_user_timeout=3000;"
        "options='-c statement_timeout=5000'"));
  }
  if (!db_.open()) {
    const DbResult r = address.Kind == DatabaseKind::PostgreSQL
                           ? Problem(DbProblem::CannotOpen, QStringLiteral("cannot be reached"),
                                     db_.lastError())
                           : ErrorResult(QStringLiteral("cannot be opened"), db_.lastError());
    Close();
    return r;
  }
  return {};
}

DbResult RecordDatabase::Open(const DatabaseAddress& address, const QStringList& extraPragmas) {
  if (DbResult r = Connect(address, false); !r.Ok()) return r;
  if (address.Kind == DatabaseKind::SQLite) {
    QStringList pragmas = {QStringLiteral("PRAGMA journal_mode=WAL"),
                           // WAL's usual setting: a commit survives the program's
                           // crash at once and a power cut from the next
                           // checkpoint on, at a fraction of a sync per commit.
                           QStringLiteral("PRAGMA synchronous=NORMAL")};
    pragmas += extraPragmas;
    for (const QString& pragma : pragmas) {
      QSqlQuery q(db_);
      if (!q.exec(pragma)) {
        const DbResult r = ErrorResult(QStringLiteral("cannot be opened"), q.lastError());
        Close();
        return r;
      }
    }
  }
  const DbResult migrated = Migrate();
  if (!migrated.Ok()) Close();
  return migrated;
}

DbResult RecordDatabase::OpenForReading(const DatabaseAddress& address) {
  if (DbResult r = Connect(address, true); !r.Ok()) return r;
  QSqlQuery q(db_);
  if (!q.exec(QStringLiteral("SELECT MAX(version) FROM kerrow_schema")) || !q.next()) {
    const DbResult r = ErrorResult(QStringLiteral("is no record database"), q.lastError());
    Close();
    return r.Problem == DbProblem::Failed
               ? DbResult{DbProblem::Damaged, address_.Describe() +
                                                  QStringLiteral(" is no record database")}
               : r;
  }
  const int version = q.value(0).toInt();
  // Older versions only lack tables a reader does not use.
  if (version < 1 || version > kSchemaVersion) {
    const DbResult r{DbProblem::OtherSchema,
                     address_.Describe() + QStringLiteral(" has schema version %1; this Kerrow "
                                                          "reads version %2.")
                                               .arg(version)
                                               .arg(kSchemaVersion)};
    Close();
    return r;
  }
  return {};
}

DbResult RecordDatabase::Migrate() {
  QSqlError error;
  if (!Begin(error)) return ErrorResult(QStringLiteral("cannot begin"), error);
  QSqlQuery q(db_);
  auto fail = [this, &q](const QString& what) { return Abandon(what, q.lastError()); };
  // Stations that start together must not migrate the same server twice.
  if (address_.Kind == DatabaseKind::PostgreSQL &&
      !q.exec(QStringLiteral("SELECT pg_advisory_xact_lock(7146201)")))
    return fail(QStringLiteral("cannot lock the schema"));
  if (!q.exec(QStringLiteral(
          "CREATE TABLE IF NOT EXISTS kerrow_schema (version INTEGER NOT NULL, applied_at TEXT "
          "NOT NULL)")))
    return fail(QStringLiteral("cannot make the schema table"));
  if (!q.exec(QStringLiteral("SELECT MAX(version) FROM kerrow_schema")) || !q.next())
    return fail(QStringLiteral("cannot read the schema version"));
  const int version = q.value(0).isNull() ? 0 : q.value(0).toInt();
  if (version > kSchemaVersion) {
    QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
    return {DbProblem::OtherSchema,
            address_.Describe() +
                QStringLiteral(" has schema version %1, made by a newer Kerrow; this one knows "
                               "version %2. Nothing is written there until Kerrow is updated.")
                    .arg(version)
                    .arg(kSchemaVersion)};
  }
  const auto& migrations = Migrations();
  for (int v = version; v < kSchemaVersion; ++v) {
    for (const char* statement : migrations[static_cast<std::size_t>(v)])
      if (!q.exec(QString::fromLatin1(statement)))
        return fail(QStringLiteral("cannot move the schema to version %1").arg(v + 1));
    q.prepare(QStringLiteral("INSERT INTO kerrow_schema (version, applied_at) VALUES (?, ?)"));
    q.addBindValue(v + 1);
    q.addBindValue(NowUtc());
    if (!q.exec()) return fail(QStringLiteral("cannot store the schema version"));
  }
  if (!q.exec(QStringLiteral("COMMIT"))) return fail(QStringLiteral("cannot commit the schema"));
  return {};
}

int RecordDatabase::StoredSchemaVersion(DbResult& result) {
  QSqlQuery q(db_);
  if (!q.exec(QStringLiteral("SELECT MAX(version) FROM kerrow_schema")) || !q.next()) {
    result = ErrorResult(QStringLiteral("cannot read the schema version"), q.lastError());
    return 0;
  }
  result = {};
  return q.value(0).toInt();
}

DbResult RecordDatabase::Append(const std::vector<RepairRecord>& records, bool queue) {
  if (!IsOpen()) return {DbProblem::CannotOpen, address_.Describe() + QStringLiteral(" is not open")};
  QSqlError error;
  if (!Begin(error)) return ErrorResult(QStringLiteral("cannot begin a write"), error);
  QSqlQuery rec(db_), elem(db_), out(db_), mark(db_);
  auto fail = [this](const QString& what, const QSqlQuery& q) {
    return Abandon(what, q.lastError());
  };
  const bool prepared =
      rec.prepare(QStringLiteral("INSERT INTO repair_records (%1) VALUES "
                                 "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING")
                      .arg(QLatin1String(kRecordColumns))) &&
      elem.prepare(QStringLiteral(
          "INSERT INTO repair_elements (record_id, element_no, kind, part, pin_number, pin_name, "
          "net, nail) VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING")) &&
      mark.prepare(QStringLiteral(
          "INSERT INTO failure_counts (board_hash, kind, part, pin_number, nail, action, count) "
          "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (board_hash, kind, part, pin_number, nail, "
          "action) DO UPDATE SET count = failure_counts.count + excluded.count")) &&
      (!queue || out.prepare(QStringLiteral("INSERT INTO record_outbox (record_id, queued_at) "
                                            "VALUES (?, ?) ON CONFLICT DO NOTHING")));
  if (!prepared) return fail(QStringLiteral("cannot prepare a write"), rec);
  std::map<CountKey, std::int64_t> counts;
  for (const RepairRecord& r : records) {
    int i = 0;
    for (const QVariant& v :
         {Text(r.Id), Text(r.RecordedAt), Text(r.Serial), Text(r.BoardFile), Text(r.BoardHash),
          Text(r.ReportFile), Text(r.ReportHash), Text(r.ItemText),
          QVariant(QString::fromLatin1(ActionText(r.Action))), Text(r.Note),
          NullableText(r.Corrects), Text(r.Station), Text(r.Operator)})
      rec.bindValue(i++, v);
    if (!rec.exec()) return fail(QStringLiteral("cannot store a record"), rec);
    // A record stored before (a resend) is not counted again.
    if (rec.numRowsAffected() == 0) continue;
    AddCounts(r, counts);
    int n = 0;
    for (const RecordElement& e : r.Elements) {
      elem.bindValue(0, Text(r.Id));
      elem.bindValue(1, n++);
      elem.bindValue(2, QString::fromLatin1(ElementKindText(e.Kind)));
      elem.bindValue(3, Text(e.Part));
      elem.bindValue(4, e.PinNumber);
      elem.bindValue(5, Text(e.PinName));
      elem.bindValue(6, Text(e.Net));
      elem.bindValue(7, e.Nail);
      if (!elem.exec()) return fail(QStringLiteral("cannot store a record"), elem);
    }
    if (queue) {
      out.bindValue(0, Text(r.Id));
      out.bindValue(1, NowUtc());
      if (!out.exec()) return fail(QStringLiteral("cannot queue a record"), out);
    }
  }
  // In key order: two stations' transactions take the server's row locks in
  // the same order and never wait for each other in a circle.
  for (const auto& [key, n] : counts) {
    if (n == 0) continue;
    mark.bindValue(0, Text(std::get<0>(key)));
    mark.bindValue(1, std::get<1>(key));
    mark.bindValue(2, Text(std::get<2>(key)));
    mark.bindValue(3, std::get<3>(key));
    mark.bindValue(4, std::get<4>(key));
    mark.bindValue(5, std::get<5>(key));
    mark.bindValue(6, static_cast<qlonglong>(n));
    if (!mark.exec()) return fail(QStringLiteral("cannot store a record"), mark);
  }
  QSqlQuery commit(db_);
  if (!commit.exec(QStringLiteral("COMMIT"))) return fail(QStringLiteral("cannot commit"), commit);
  return {};
}

std::vector<QString> RecordDatabase::QueuedIds(int limit, DbResult& result) {
  std::vector<QString> ids;
  QSqlQuery q(db_);
  q.prepare(QStringLiteral(
      "SELECT record_id FROM record_outbox ORDER BY queued_at, record_id LIMIT ?"));
  q.addBindValue(limit);
  if (!q.exec()) {
    result = ErrorResult(QStringLiteral("cannot read the queue"), q.lastError());
    return ids;
  }
  while (q.next()) ids.push_back(q.value(0).toString());
  result = {};
  return ids;
}

std::int64_t RecordDatabase::QueuedCount(DbResult& result) {
  QSqlQuery q(db_);
  if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM record_outbox")) || !q.next()) {
    result = ErrorResult(QStringLiteral("cannot read the queue"), q.lastError());
    return 0;
  }
  result = {};
  return q.value(0).toLongLong();
}

std::int64_t RecordDatabase::RecordCount(DbResult& result) {
  QSqlQuery q(db_);
  if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM repair_records")) || !q.next()) {
    result = ErrorResult(QStringLiteral("cannot read the records"), q.lastError());
    return 0;
  }
  result = {};
  return q.value(0).toLongLong();
}

DbResult RecordDatabase::Dequeue(const std::vector<QString>& ids) {
  QSqlError error;
  if (!Begin(error)) return ErrorResult(QStringLiteral("cannot begin a write"), error);
  QSqlQuery q(db_);
  q.prepare(QStringLiteral("DELETE FROM record_outbox WHERE record_id = ?"));
  for (const QString& id : ids) {
    q.bindValue(0, id);
    if (!q.exec()) {
      return Abandon(QStringLiteral("cannot update the queue"), q.lastError());
    }
  }
  return Commit(QStringLiteral("cannot update the queue"));
}

std::vector<RepairRecord> RecordDatabase::Records(const std::vector<QString>& ids,
                                                  DbResult& result) {
  std::vector<RepairRecord> records;
  QSqlQuery rec(db_), elem(db_);
  rec.prepare(QStringLiteral("SELECT %1 FROM repair_records WHERE record_id = ?")
                  .arg(QLatin1String(kRecordColumns)));
  elem.prepare(QStringLiteral(
      "SELECT kind, part, pin_number, pin_name, net, nail FROM repair_elements "
      "WHERE record_id = ? ORDER BY element_no"));
  for (const QString& id : ids) {
    rec.bindValue(0, id);
    if (!rec.exec()) {
      result = ErrorResult(QStringLiteral("cannot read a record"), rec.lastError());
      return {};
    }
    if (!rec.next()) continue;
    RepairRecord r = RecordOfRow(rec);
    elem.bindValue(0, id);
    if (!elem.exec()) {
      result = ErrorResult(QStringLiteral("cannot read a record"), elem.lastError());
      return {};
    }
    while (elem.next()) r.Elements.push_back(ElementOfRow(elem, 0));
    records.push_back(std::move(r));
  }
  result = {};
  return records;
}

std::vector<HistoryRow> RecordDatabase::History(const QString& serial, DbResult& result) {
  std::vector<HistoryRow> rows;
  QSqlQuery q(db_);
  q.prepare(QStringLiteral(
      "SELECT recorded_at, item_text, action, note, operator, station, record_id, corrects "
      "FROM repair_records WHERE serial = ? ORDER BY recorded_at, record_id"));
  q.addBindValue(Text(serial));
  if (!q.exec()) {
    result = ErrorResult(QStringLiteral("cannot read the board's history"), q.lastError());
    return rows;
  }
  while (q.next()) {
    HistoryRow h;
    h.RecordedAt = q.value(0).toString();
    h.ItemText = q.value(1).toString();
    h.Action = q.value(2).toString();
    h.Note = q.value(3).toString();
    h.Operator = q.value(4).toString();
    h.Station = q.value(5).toString();
    h.Id = q.value(6).toString();
    h.Corrects = q.value(7).toString();
    rows.push_back(std::move(h));
  }
  result = {};
  return rows;
}

std::vector<RepairRecord> RecordDatabase::ItemRecords(const QString& serial,
                                                      const QString& designHash,
                                                      const QString& itemText, DbResult& result) {
  QSqlQuery q(db_);
  q.prepare(QStringLiteral(
      "SELECT record_id FROM repair_records WHERE serial = ? AND board_hash = ? AND "
      "item_text = ? ORDER BY recorded_at, record_id"));
  q.addBindValue(Text(serial));
  q.addBindValue(Text(designHash));
  q.addBindValue(Text(itemText));
  if (!q.exec()) {
    result = ErrorResult(QStringLiteral("cannot read the board's history"), q.lastError());
    return {};
  }
  std::vector<QString> ids;
  while (q.next()) ids.push_back(q.value(0).toString());
  return Records(ids, result);
}

std::optional<RepairRecord> RecordDatabase::RecordInForce(const QString& serial,
                                                          const QString& designHash,
                                                          const QString& itemText,
                                                          DbResult& result) {
  const std::vector<RepairRecord> records = ItemRecords(serial, designHash, itemText, result);
  if (!result.Ok()) return std::nullopt;
  return InForceOf(records);
}

DbResult RecordDatabase::SetAside(const QString& id, const QString& reason) {
  QSqlError error;
  if (!Begin(error)) return ErrorResult(QStringLiteral("cannot begin a write"), error);
  QSqlQuery out(db_), aside(db_);
  out.prepare(QStringLiteral("DELETE FROM record_outbox WHERE record_id = ?"));
  out.addBindValue(Text(id));
  aside.prepare(QStringLiteral(
      "INSERT INTO record_refused (record_id, refused_at, reason) VALUES (?, ?, ?) "
      "ON CONFLICT (record_id) DO UPDATE SET refused_at = excluded.refused_at, "
      "reason = excluded.reason"));
  aside.addBindValue(Text(id));
  aside.addBindValue(NowUtc());
  aside.addBindValue(Text(reason));
  for (QSqlQuery* q : {&out, &aside}) {
    if (!q->exec()) {
      return Abandon(QStringLiteral("cannot set a refused record aside"), q->lastError());
    }
  }
  return Commit(QStringLiteral("cannot commit"));
}

std::vector<RecordDatabase::RefusedRecord> RecordDatabase::Refused(DbResult& result) {
  std::vector<RefusedRecord> refused;
  QSqlQuery q(db_);
  if (!q.exec(QStringLiteral(
          "SELECT record_id, refused_at, reason FROM record_refused ORDER BY refused_at, record_id"))) {
    result = ErrorResult(QStringLiteral("cannot read the refused records"), q.lastError());
    return refused;
  }
  while (q.next())
    refused.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
  result = {};
  return refused;
}

DbResult RecordDatabase::Resend(const std::vector<QString>& ids) {
  DbResult r;
  std::vector<QString> chosen = ids;
  if (chosen.empty())
    for (const RefusedRecord& refused : Refused(r)) chosen.push_back(refused.Id);
  if (!r.Ok()) return r;
  QSqlError error;
  if (!Begin(error)) return ErrorResult(QStringLiteral("cannot begin a write"), error);
  QSqlQuery take(db_), out(db_);
  take.prepare(QStringLiteral("DELETE FROM record_refused WHERE record_id = ?"));
  out.prepare(QStringLiteral(
      "INSERT INTO record_outbox (record_id, queued_at) VALUES (?, ?) ON CONFLICT DO NOTHING"));
  for (const QString& id : chosen) {
    take.bindValue(0, Text(id));
    if (!take.exec()) {
      return Abandon(QStringLiteral("cannot queue a record"), take.lastError());
    }
    if (take.numRowsAffected() == 0) continue;  // not a refused record
    out.bindValue(0, Text(id));
    out.bindValue(1, NowUtc());
    if (!out.exec()) {
      return Abandon(QStringLiteral("cannot queue a record"), out.lastError());
    }
  }
  return Commit(QStringLiteral("cannot commit"));
}

DbResult RecordDatabase::ForgetAll() {
  QSqlError error;
  if (!Begin(error)) return ErrorResult(QStringLiteral("cannot begin a write"), error);
  for (const char* table : {"repair_elements", "repair_records", "record_outbox", "record_refused",
                            "failure_counts"}) {
    QSqlQuery q(db_);
    // Fixed table names only.
    if (!q.exec(QStringLiteral("DELETE FROM ") + QLatin1String(table))) {
      return Abandon(QStringLiteral("cannot clear"), q.lastError());
    }
  }
  QSqlQuery commit(db_);
  if (!commit.exec(QStringLiteral("COMMIT")))
    return ErrorResult(QStringLiteral("cannot commit"), commit.lastError());
  return {};
}

std::vector<std::pair<RepairRecord, bool>> RecordDatabase::AllRecords(DbResult& result) {
  std::vector<std::pair<RepairRecord, bool>> all;
  QSqlQuery q(db_);
  if (!q.exec(QStringLiteral(
          "SELECT r.record_id, o.record_id IS NOT NULL FROM repair_records r LEFT JOIN "
          "record_outbox o ON o.record_id = r.record_id ORDER BY r.recorded_at, r.record_id"))) {
    result = ErrorResult(QStringLiteral("cannot read the records"), q.lastError());
    return all;
  }
  std::vector<QString> ids;
  std::set<QString> queued;
  while (q.next()) {
    ids.push_back(q.value(0).toString());
    if (q.value(1).toBool()) queued.insert(ids.back());
  }
  for (RepairRecord& r : Records(ids, result)) {
    const bool out = queued.count(r.Id) > 0;
    all.emplace_back(std::move(r), out);
  }
  return all;
}

DesignFailureCounts RecordDatabase::FailureCounts(const QString& designHash, DbResult& result,
                                                  const std::vector<RepairRecord>& pending,
                                                  const DateRange& range) {
  DesignFailureCounts counts;
  if (range.Set()) {
    // The stored counts hold no times: the range's records are counted
    // from the records themselves.
    ExportFilter filter;
    filter.DesignHash = designHash;
    filter.Since = range.Since;
    filter.Until = range.Until;
    std::vector<RepairRecord> records;
    std::set<QString> ids;
    result = ForEachRecord(filter, [&records, &ids](const RepairRecord& r) {
      ids.insert(r.Id);
      records.push_back(r);
    });
    if (!result.Ok()) return counts;
    std::set<QString> withdrawn = WithdrawnIds(result);
    if (!result.Ok()) return counts;
    for (const RepairRecord& r : pending) {
      // A correction withdraws whenever it was made.
      if (!r.Corrects.isEmpty()) withdrawn.insert(r.Corrects);
      if (r.BoardHash == designHash && range.Holds(r.RecordedAt) && !ids.count(r.Id))
        records.push_back(r);
    }
    return FailureCountsOf(records, withdrawn);
  }
  // One snapshot: a pending record the sender commits meanwhile is counted
  // either here or as pending, never both and never neither.
  QSqlQuery begin(db_);
  if (!begin.exec(address_.Kind == DatabaseKind::PostgreSQL
                      ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")
                      : QStringLiteral("BEGIN"))) {
    result = ErrorResult(QStringLiteral("cannot count the failures"), begin.lastError());
    return counts;
  }
  auto fail = [this, &result, &counts](const QSqlQuery& q) {
    result = ErrorResult(QStringLiteral("cannot count the failures"), q.lastError());
    QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
    return counts;
  };
  QSqlQuery q(db_);
  q.setForwardOnly(true);
  q.prepare(QStringLiteral(
      "SELECT kind, part, pin_number, nail, count FROM failure_counts "
      "WHERE board_hash = ? AND kind IN ('record', 'pin', 'nail')"));
  q.addBindValue(Text(designHash));
  if (!q.exec()) return fail(q);
  while (q.next()) {
    const std::int64_t n = q.value(4).toLongLong();
    const QString kind = q.value(0).toString();
    if (kind == QLatin1String("pin"))
      counts.Pins.push_back({q.value(1).toString(), q.value(2).toInt(), n});
    else if (kind == QLatin1String("nail"))
      counts.Nails.emplace_back(q.value(3).toInt(), n);
    else
      counts.Records = n;
  }
  struct PartRow {
    QString Part;
    int Action = 0;
    std::int64_t Count = 0;
  };
  std::vector<PartRow> partRows;  // by part
  QSqlQuery parts(db_);
  parts.setForwardOnly(true);
  parts.prepare(QStringLiteral(
      "SELECT part, action, count FROM failure_counts "
      "WHERE board_hash = ? AND kind = 'part' ORDER BY part"));
  parts.addBindValue(Text(designHash));
  if (!parts.exec()) return fail(parts);
  while (parts.next())
    partRows.push_back({parts.value(0).toString(),
                        static_cast<int>(ActionOfText(parts.value(1).toString()).value_or(ActionCode::Other)),
                        parts.value(2).toLongLong()});

  // The pending records this database lacks, counted as Append would.
  std::map<CountKey, std::int64_t> extra;
  QSqlQuery stored(db_);
  stored.prepare(QStringLiteral("SELECT 1 FROM repair_records WHERE record_id = ?"));
  for (const RepairRecord& r : pending) {
    if (r.BoardHash != designHash) continue;
    stored.bindValue(0, Text(r.Id));
    if (!stored.exec()) return fail(stored);
    if (!stored.next()) AddCounts(r, extra);
  }
  QSqlQuery(db_).exec(QStringLiteral("COMMIT"));
  if (!extra.empty()) {
    for (const auto& [key, n] : extra) {
      const QString& kind = std::get<1>(key);
      if (kind == QLatin1String("record")) {
        counts.Records += n;
      } else if (kind == QLatin1String("part")) {
        partRows.push_back({std::get<2>(key),
                            static_cast<int>(ActionOfText(std::get<5>(key)).value_or(ActionCode::Other)), n});
      } else if (kind == QLatin1String("pin")) {
        auto it = std::find_if(counts.Pins.begin(), counts.Pins.end(), [&key](const auto& p) {
          return p.Part == std::get<2>(key) && p.PinNumber == std::get<3>(key);
        });
        if (it != counts.Pins.end())
          it->Count += n;
        else
          counts.Pins.push_back({std::get<2>(key), std::get<3>(key), n});
      } else if (kind == QLatin1String("nail")) {
        auto it = std::find_if(counts.Nails.begin(), counts.Nails.end(),
                               [&key](const auto& p) { return p.first == std::get<4>(key); });
        if (it != counts.Nails.end())
          it->second += n;
        else
          counts.Nails.emplace_back(std::get<4>(key), n);
      }
    }
    std::stable_sort(partRows.begin(), partRows.end(),
                     [](const PartRow& a, const PartRow& b) { return a.Part < b.Part; });
  }
  counts.Pins.erase(std::remove_if(counts.Pins.begin(), counts.Pins.end(),
                                   [](const auto& p) { return p.Count <= 0; }),
                    counts.Pins.end());
  counts.Nails.erase(std::remove_if(counts.Nails.begin(), counts.Nails.end(),
                                    [](const auto& p) { return p.second <= 0; }),
                     counts.Nails.end());

  // A record has one action, so the counts of a part's actions add up to
  // the records that name the part.
  struct PartTally {
    QString Part;
    std::int64_t Total = 0;
    std::int64_t Best = 0;
    int BestAction = kActionCodeCount - 1;
  };
  std::vector<PartTally> tally;  // rows come grouped by part
  std::array<std::int64_t, kActionCodeCount> actions{};  // of the part being tallied
  auto close = [&tally, &actions] {
    if (tally.empty()) return;
    PartTally& t = tally.back();
    for (int action = 0; action < kActionCodeCount; ++action) {
      const std::int64_t n = actions[static_cast<std::size_t>(action)];
      if (n <= 0) continue;
      t.Total += n;
      // Ties go to the action listed first.
      if (n > t.Best) {
        t.Best = n;
        t.BestAction = action;
      }
    }
    actions.fill(0);
    if (t.Total <= 0) tally.pop_back();
  };
  for (const PartRow& row : partRows) {
    if (tally.empty() || tally.back().Part != row.Part) {
      close();
      tally.push_back({row.Part, 0, 0, kActionCodeCount - 1});
    }
    actions[static_cast<std::size_t>(std::clamp(row.Action, 0, kActionCodeCount - 1))] += row.Count;
  }
  close();
  counts.Parts.reserve(tally.size());
  counts.Pareto.reserve(tally.size());
  for (PartTally& t : tally) {
    counts.Parts.emplace_back(t.Part, t.Total);
    ParetoRow row;
    row.Part = std::move(t.Part);
    row.Count = t.Total;
    row.Share = counts.Records > 0 ? static_cast<double>(t.Total) / static_cast<double>(counts.Records) : 0;
    row.CommonestAction = QString::fromLatin1(ActionText(static_cast<ActionCode>(t.BestAction)));
    counts.Pareto.push_back(std::move(row));
  }
  std::sort(counts.Pareto.begin(), counts.Pareto.end(), [](const ParetoRow& a, const ParetoRow& b) {
    return a.Count != b.Count ? a.Count > b.Count : a.Part < b.Part;
  });
  std::sort(counts.Parts.begin(), counts.Parts.end());
  result = {};
  return counts;
}

DbResult RecordDatabase::ForEachRecord(const ExportFilter& filter,
                                       const std::function<void(const RepairRecord&)>& each) {
  // Fixed fragments only; the filter's values are bound.
  QString where = QStringLiteral(" WHERE 1 = 1");
  if (!filter.DesignHash.isEmpty()) where += QStringLiteral(" AND r.board_hash = ?");
  if (!filter.Since.isEmpty()) where += QStringLiteral(" AND r.recorded_at >= ?");
  if (!filter.Until.isEmpty()) where += QStringLiteral(" AND r.recorded_at < ?");
  if (!filter.BoardFile.isEmpty()) where += QStringLiteral(" AND r.board_file = ?");
  if (!filter.Station.isEmpty()) where += QStringLiteral(" AND r.station = ?");
  auto bind = [&filter](QSqlQuery& q) {
    if (!filter.DesignHash.isEmpty()) q.addBindValue(Text(filter.DesignHash));
    if (!filter.Since.isEmpty()) q.addBindValue(Text(filter.Since));
    if (!filter.Until.isEmpty()) q.addBindValue(Text(filter.Until));
    if (!filter.BoardFile.isEmpty()) q.addBindValue(Text(filter.BoardFile));
    if (!filter.Station.isEmpty()) q.addBindValue(Text(filter.Station));
  };
  QSqlQuery elem(db_);
  elem.setForwardOnly(true);
  elem.prepare(QStringLiteral(
                   "SELECT e.record_id, e.kind, e.part, e.pin_number, e.pin_name, e.net, e.nail "
                   "FROM repair_records r JOIN repair_elements e ON e.record_id = r.record_id") +
               where + QStringLiteral(" ORDER BY e.record_id, e.element_no"));
  bind(elem);
  if (!elem.exec()) return ErrorResult(QStringLiteral("cannot read the records"), elem.lastError());
  QHash<QString, std::vector<RecordElement>> elements;
  while (elem.next()) elements[elem.value(0).toString()].push_back(ElementOfRow(elem, 1));

  QSqlQuery q(db_);
  q.setForwardOnly(true);
  QString columns = QLatin1String(kRecordColumns);
  columns.replace(QLatin1String(", "), QLatin1String(", r."));
  q.prepare(QStringLiteral("SELECT r.") + columns + QStringLiteral(" FROM repair_records r") +
            where + QStringLiteral(" ORDER BY r.recorded_at, r.record_id"));
  bind(q);
  if (!q.exec()) return ErrorResult(QStringLiteral("cannot read the records"), q.lastError());
  while (q.next()) {
    RepairRecord r = RecordOfRow(q);
    auto it = elements.find(r.Id);
    if (it != elements.end()) r.Elements = std::move(*it);
    each(r);
  }
  return {};
}

std::set<QString> RecordDatabase::WithdrawnIds(DbResult& result) {
  std::set<QString> ids;
  QSqlQuery q(db_);
  q.setForwardOnly(true);
  if (!q.exec(QStringLiteral("SELECT corrects FROM repair_records WHERE corrects IS NOT NULL"))) {
    result = ErrorResult(QStringLiteral("cannot read the records"), q.lastError());
    return ids;
  }
  while (q.next()) ids.insert(q.value(0).toString());
  result = {};
  return ids;
}

ParetoOfRecords ParetoOf(const std::vector<RepairRecord>& records,
                         const std::set<QString>& withdrawn) {
  ParetoOfRecords pareto;
  std::map<QString, std::array<std::int64_t, kActionCodeCount>> parts;
  for (const RepairRecord& r : records) {
    if (!r.Corrects.isEmpty() || withdrawn.count(r.Id)) continue;
    ++pareto.Records;
    std::set<QString> named;
    for (const RecordElement& e : r.Elements)
      if (e.Kind == repair::ElementKind::Pin || e.Kind == repair::ElementKind::Part)
        named.insert(e.Part);
    for (const QString& part : named) {
      auto it = parts.try_emplace(part).first;
      ++it->second[static_cast<std::size_t>(r.Action)];
    }
  }
  for (const auto& [part, actions] : parts) {
    ParetoRow row;
    row.Part = part;
    std::int64_t best = 0;
    int bestAction = 0;
    for (int a = 0; a < kActionCodeCount; ++a) {
      const std::int64_t n = actions[static_cast<std::size_t>(a)];
      row.Count += n;
      if (n > best) {
        best = n;
        bestAction = a;
      }
    }
    row.Share = pareto.Records > 0 ? static_cast<double>(row.Count) / static_cast<double>(pareto.Records) : 0;
    row.CommonestAction = QString::fromLatin1(ActionText(static_cast<ActionCode>(bestAction)));
    pareto.Rows.push_back(std::move(row));
  }
  std::sort(pareto.Rows.begin(), pareto.Rows.end(), [](const ParetoRow& a, const ParetoRow& b) {
    return a.Count != b.Count ? a.Count > b.Count : a.Part < b.Part;
  });
  return pareto;
}

DesignFailureCounts FailureCountsOf(const std::vector<RepairRecord>& records,
                                    const std::set<QString>& withdrawn) {
  DesignFailureCounts counts;
  std::map<QString, std::int64_t> parts;
  std::map<std::pair<QString, std::int32_t>, std::int64_t> pins;
  std::map<std::int32_t, std::int64_t> nails;
  for (const RepairRecord& r : records) {
    if (!r.Corrects.isEmpty() || withdrawn.count(r.Id)) continue;
    ++counts.Records;
    std::set<QString> namedParts;
    std::set<std::pair<QString, std::int32_t>> namedPins;
    std::set<std::int32_t> namedNails;
    for (const RecordElement& e : r.Elements) {
      if (e.Kind == repair::ElementKind::Pin || e.Kind == repair::ElementKind::Part)
        namedParts.insert(e.Part);
      if (e.Kind == repair::ElementKind::Pin) namedPins.insert({e.Part, e.PinNumber});
      if (e.Kind == repair::ElementKind::Nail) namedNails.insert(e.Nail);
    }
    for (const QString& p : namedParts) ++parts[p];
    for (const auto& p : namedPins) ++pins[p];
    for (std::int32_t n : namedNails) ++nails[n];
  }
  for (const auto& [part, n] : parts) counts.Parts.emplace_back(part, n);
  for (const auto& [pin, n] : pins) counts.Pins.push_back({pin.first, pin.second, n});
  for (const auto& [nail, n] : nails) counts.Nails.emplace_back(nail, n);
  counts.Pareto = ParetoOf(records, withdrawn).Rows;
  return counts;
}

}  // namespace kerrow::record
