// krwtool record export DB: the repair record's rows for spreadsheets and the
// factory's own systems; and the failure map that render --failure-map draws.
#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <set>
#include <string>

#include "commands.h"
#include "failure_counts.h"
#include "failure_map.h"
#include "record_database.h"
#include "record_export.h"

namespace krwtool {

namespace {

using namespace kerrow::record;

const char kRecordUsage[] =
    "usage: krwtool record export DB [--design HASH] [--since DATE] --csv|--json\n"
    "                             [--elements] [--excel]\n"
    "Writes every record of the repair record DB to standard output, oldest\n"
    "first, one row (CSV) or one object (JSON) per record. DB is an SQLite\n"
    "file or postgresql://[USER@]HOST[:PORT]/DATABASE (a socket folder as\n"
    "?host=/FOLDER); the password comes from ~/.pgpass or PGPASSWORD.\n"
    "  --design HASH   only the records of one design (the board file's SHA-256)\n"
    "  --since DATE    only records from DATE on (2026-12-01 or an ISO time, UTC)\n"
    "  --elements      CSV: one row per element a record names\n"
    "  --excel         CSV: begins with a byte-order mark, so Excel reads it as UTF-8\n"
    "Every row or object says in_force: no for a withdrawn record and a correction.\n"
    "usage: krwtool record pareto DB [--design FILE|--board NAME] [--since DATE]\n"
    "                             [--until DATE] [--station NAME] [--csv|--json]\n"
    "Prints the parts that fail most among the records in force (withdrawn\n"
    "records and their corrections left out): part, records, share of all\n"
    "records counted, commonest action.\n"
    "  --design FILE   only the records of the design of the board file FILE\n"
    "  --board NAME    only the records of boards whose file is named NAME\n"
    "  --until DATE    only records before DATE's end (or before an ISO time)\n"
    "  --station NAME  only the records of one station\n"
    "usage: krwtool record refused FILE\n"
    "Lists the records the line server refused, which the station's record FILE\n"
    "keeps aside: id, when, the server's reason, serial and item.\n"
    "usage: krwtool record resend FILE\n"
    "Puts the refused records of FILE back in its queue: the station sends them\n"
    "at its next attempt (after the server or the record was mended).\n";

// Opens DB to read; the error is krwtool's one line.
bool OpenDatabase(const std::string& text, RecordDatabase& db, std::string& error) {
  QString parseError;
  const auto address = ParseDatabaseAddress(QString::fromStdString(text), parseError);
  if (!address) {
    error = parseError.toStdString();
    return false;
  }
  const DbResult r = db.OpenForReading(*address);
  if (!r.Ok()) {
    error = r.Message.toStdString();
    return false;
  }
  return true;
}

void Write(const QByteArray& bytes) { std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout); }

// krwtool record pareto DB [filters] [--csv|--json]
int ParetoCommand(const Args& args) {
  if (args.size() < 2) return Fail("record pareto needs a database", 2);
  ExportFilter filter;
  std::string designFile;
  enum class Format { Text, Csv, Json } format = Format::Text;
  bool formatGiven = false;
  for (std::size_t i = 2; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
    if (a == "--csv" || a == "--json") {
      const Format f = a == "--csv" ? Format::Csv : Format::Json;
      if (formatGiven && format != f) return Fail("choose one of --csv and --json", 2);
      format = f;
      formatGiven = true;
    } else if (a == "--design" || a == "--board" || a == "--station") {
      const std::string* v = value();
      if (!v || v->empty()) return Fail(a + " needs a value", 2);
      if (a == "--design") designFile = *v;
      if (a == "--board") filter.BoardFile = QString::fromStdString(*v);
      if (a == "--station") filter.Station = QString::fromStdString(*v);
    } else if (a == "--since" || a == "--until") {
      const std::string* v = value();
      if (!v) return Fail(a + " needs a date", 2);
      const QString text = QString::fromStdString(*v);
      const auto t = a == "--since" ? SinceOfText(text) : UntilOfText(text);
      if (!t) return Fail(a + " needs a date as 2026-12-01 or an ISO time", 2);
      (a == "--since" ? filter.Since : filter.Until) = *t;
    } else {
      return Fail("unknown option '" + a + "' (try 'krwtool record --help')", 2);
    }
  }
  if (!designFile.empty() && !filter.BoardFile.isEmpty())
    return Fail("choose one of --design and --board", 2);
  static int argc = 1;
  static char name[] = "krwtool";
  static char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  if (!designFile.empty()) {
    filter.DesignHash = FileHash(QString::fromStdString(designFile));
    if (filter.DesignHash.isEmpty()) return Fail("cannot read '" + designFile + "'");
  }
  RecordDatabase db;
  std::string error;
  if (!OpenDatabase(args[1], db, error)) return Fail(error);
  DbResult r;
  const std::set<QString> withdrawn = db.WithdrawnIds(r);
  if (!r.Ok()) return Fail(r.Message.toStdString());
  std::vector<RepairRecord> records;
  r = db.ForEachRecord(filter, [&records](const RepairRecord& record) { records.push_back(record); });
  if (!r.Ok()) return Fail(r.Message.toStdString());
  const ParetoOfRecords pareto = ParetoOf(records, withdrawn);
  QByteArray out;
  if (format == Format::Csv) {
    out += "\"part\",\"count\",\"share\",\"commonest_action\"\r\n";
    for (const ParetoRow& row : pareto.Rows)
      out += (CsvCell(row.Part) + QLatin1Char(',') + CsvCell(QString::number(row.Count)) +
              QLatin1Char(',') + CsvCell(QString::number(row.Share, 'f', 4)) + QLatin1Char(',') +
              CsvCell(row.CommonestAction) + QStringLiteral("\r\n"))
                 .toUtf8();
  } else if (format == Format::Json) {
    QJsonArray parts;
    for (const ParetoRow& row : pareto.Rows)
      parts.append(QJsonObject{{QStringLiteral("part"), row.Part},
                               {QStringLiteral("count"), static_cast<qint64>(row.Count)},
                               {QStringLiteral("share"), row.Share},
                               {QStringLiteral("commonest_action"), row.CommonestAction}});
    out = QJsonDocument(QJsonObject{{QStringLiteral("records"), static_cast<qint64>(pareto.Records)},
                                    {QStringLiteral("parts"), parts}})
              .toJson(QJsonDocument::Indented);
  } else {
    out += QStringLiteral("%1 records in force\n").arg(pareto.Records).toUtf8();
    for (const ParetoRow& row : pareto.Rows)
      out += QStringLiteral("%1\t%2\t%3%\t%4\n")
                 .arg(row.Part, QString::number(row.Count),
                      QString::number(row.Share * 100, 'f', 1), row.CommonestAction)
                 .toUtf8();
  }
  Write(out);
  if (std::fflush(stdout) != 0) return Fail("cannot write the output");
  return 0;
}

// krwtool record refused|resend FILE: a station's own file only (the server
// keeps no refused records).
int RefusedCommand(const Args& args) {
  if (args.size() != 2) return Fail("record " + args[0] + " needs one station record file", 2);
  static int argc = 1;
  static char name[] = "krwtool";
  static char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  QString parseError;
  const auto address = ParseDatabaseAddress(QString::fromStdString(args[1]), parseError);
  if (!address) return Fail(parseError.toStdString());
  if (address->Kind != DatabaseKind::SQLite)
    return Fail("refused records are kept in a station's record file, not on the server", 2);
  if (!QFileInfo(address->Path).isFile()) return Fail("'" + args[1] + "' is no file");
  RecordDatabase db;
  DbResult r = db.Open(*address);
  if (!r.Ok()) return Fail(r.Message.toStdString());
  const auto refused = db.Refused(r);
  if (!r.Ok()) return Fail(r.Message.toStdString());
  if (args[0] == "resend") {
    r = db.Resend();
    if (!r.Ok()) return Fail(r.Message.toStdString());
    std::printf("%zu record%s back in the queue\n", refused.size(), refused.size() == 1 ? "" : "s");
    return 0;
  }
  for (const auto& one : refused) {
    std::vector<RepairRecord> records = db.Records({one.Id}, r);
    const QString what = records.empty()
                             ? QString()
                             : records[0].Serial + QLatin1Char('\t') + records[0].ItemText;
    std::printf("%s\t%s\t%s\t%s\n", one.Id.toUtf8().constData(),
                one.RefusedAt.toUtf8().constData(), one.Reason.toUtf8().constData(),
                what.toUtf8().constData());
  }
  return 0;
}

}  // namespace

int RecordCommand(const Args& args) {
  for (const std::string& a : args)
    if (a == "--help" || a == "-h") {
      std::fputs(kRecordUsage, stdout);
      return 0;
    }
  if (!args.empty() && (args[0] == "refused" || args[0] == "resend")) return RefusedCommand(args);
  if (!args.empty() && args[0] == "pareto") return ParetoCommand(args);
  if (args.empty() || args[0] != "export")
    return Fail("record needs 'export', 'pareto', 'refused' or 'resend' (try 'krwtool record --help')",
                2);
  if (args.size() < 2) return Fail("record export needs a database", 2);
  ExportFilter filter;
  enum class Format { None, Csv, Json } format = Format::None;
  bool perElement = false, excel = false;
  for (std::size_t i = 2; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--elements") {
      perElement = true;
    } else if (a == "--excel") {
      excel = true;
    } else if (a == "--csv" || a == "--json") {
      const Format f = a == "--csv" ? Format::Csv : Format::Json;
      if (format != Format::None && format != f) return Fail("choose one of --csv and --json", 2);
      format = f;
    } else if (a == "--design") {
      if (i + 1 >= args.size()) return Fail("--design needs a design hash", 2);
      filter.DesignHash = QString::fromStdString(args[++i]);
    } else if (a == "--since") {
      if (i + 1 >= args.size()) return Fail("--since needs a date", 2);
      const auto since = SinceOfText(QString::fromStdString(args[++i]));
      if (!since) return Fail("--since needs a date as 2026-12-01 or an ISO time", 2);
      filter.Since = *since;
    } else {
      return Fail("unknown option '" + a + "' (try 'krwtool record --help')", 2);
    }
  }
  if (format == Format::None) return Fail("record export needs --csv or --json", 2);
  if (format == Format::Json && (perElement || excel))
    return Fail("--elements and --excel are for --csv", 2);

  static int argc = 1;
  static char name[] = "krwtool";
  static char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  RecordDatabase db;
  std::string error;
  if (!OpenDatabase(args[1], db, error)) return Fail(error);
  DbResult read;
  const std::set<QString> withdrawn = db.WithdrawnIds(read);
  if (!read.Ok()) return Fail(read.Message.toStdString());
  bool first = true;
  if (format == Format::Csv && excel) Write("\xEF\xBB\xBF");
  if (format == Format::Csv) Write(CsvHeader(perElement));
  if (format == Format::Json) Write("[");
  const DbResult r = db.ForEachRecord(filter, [&](const RepairRecord& record) {
    const bool inForce = record.Corrects.isEmpty() && !withdrawn.count(record.Id);
    if (format == Format::Csv) {
      Write(CsvRow(record, inForce, perElement));
    } else {
      Write(first ? "\n" : ",\n");
      Write(JsonRecord(record, inForce));
    }
    first = false;
  });
  if (format == Format::Json) Write(first ? "]\n" : "\n]\n");
  if (std::fflush(stdout) != 0) return Fail("cannot write the output");
  if (!r.Ok()) return Fail(r.Message.toStdString());
  return 0;
}

std::string DrawFailureMapFrom(kerrow::KerrowState& state, const std::string& boardPath,
                               const std::string& database) {
  RecordDatabase db;
  std::string error;
  if (!OpenDatabase(database, db, error)) return error;
  const QString design = FileHash(QString::fromStdString(boardPath));
  if (design.isEmpty()) return "cannot read '" + boardPath + "'";
  DbResult r;
  const DesignFailureCounts counts = db.FailureCounts(design, r);
  if (!r.Ok()) return r.Message.toStdString();
  BoardFailureCounts onBoard = CountsOnBoard(state.Board, counts);
  kerrow::FailureMapCounts drawn;
  drawn.Parts = std::move(onBoard.Parts);
  drawn.Pins = std::move(onBoard.Pins);
  drawn.Nails = std::move(onBoard.Nails);
  kerrow::DrawFailureMap(state, drawn);
  std::fprintf(stderr, "krwtool: failure map: %lld records of this design\n",
               static_cast<long long>(counts.Records));
  return {};
}

}  // namespace krwtool
