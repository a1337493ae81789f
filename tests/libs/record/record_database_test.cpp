#include "record_database.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "failure_counts.h"
#include "record_export.h"
#include "record_fixtures.h"
#include "repair_board.h"

namespace kerrow::record {
namespace {

using test::MakeRecord;
using test::NailElement;
using test::PartElement;
using test::PinElement;

class RecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    address_.Path = dir_.filePath(QStringLiteral("records.sqlite"));
    const DbResult r = db_.Open(address_);
    ASSERT_TRUE(r.Ok()) << r.Message.toStdString();
  }
  void Append(const std::vector<RepairRecord>& records) {
    const DbResult r = db_.Append(records, false);
    ASSERT_TRUE(r.Ok()) << r.Message.toStdString();
  }
  QTemporaryDir dir_;
  DatabaseAddress address_;
  RecordDatabase db_;
};

TEST_F(RecordFileTest, FreshFileGetsTheSchemaInWalModeAndKeepsItOnReopen) {
  DbResult r;
  EXPECT_EQ(db_.StoredSchemaVersion(r), kSchemaVersion);
  Append({MakeRecord("SN1", "d", "U1.1", {PinElement("U1", 1)})});
  db_.Close();
  ASSERT_TRUE(db_.Open(address_).Ok());
  EXPECT_EQ(db_.StoredSchemaVersion(r), kSchemaVersion);
  EXPECT_EQ(db_.History(QStringLiteral("SN1"), r).size(), 1u);
  // One migration row per version: opening again migrated nothing.
  QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
  raw.setDatabaseName(address_.Path);
  ASSERT_TRUE(raw.open());
  {
    QSqlQuery q(raw);
    ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("wal"));
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM kerrow_schema")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), kSchemaVersion);
  }
  raw.close();
  raw = QSqlDatabase();
  QSqlDatabase::removeDatabase(QStringLiteral("raw"));
}

TEST_F(RecordFileTest, ResendOfARecordChangesNothing) {
  const RepairRecord r = MakeRecord("SN1", "d", "U1.1", {PinElement("U1", 1), NailElement(7)});
  Append({r});
  Append({r, r});
  DbResult result;
  const auto history = db_.History(QStringLiteral("SN1"), result);
  ASSERT_EQ(history.size(), 1u);
  const auto back = db_.Records({r.Id}, result);
  ASSERT_EQ(back.size(), 1u);
  ASSERT_EQ(back[0].Elements.size(), 2u);
  EXPECT_EQ(back[0].Elements[1].Nail, 7);
  EXPECT_EQ(back[0].ItemText, r.ItemText);
  // Nor is it counted twice on the failure map.
  const DesignFailureCounts counts = db_.FailureCounts(QStringLiteral("d"), result);
  EXPECT_EQ(counts.Records, 1);
  EXPECT_EQ(counts.Nails, (std::vector<std::pair<std::int32_t, std::int64_t>>{{7, 1}}));
}

TEST_F(RecordFileTest, HostileTextsAreStoredAsTheyAre) {
  // Bound values, never SQL text: quotes and statements come back unchanged.
  const QString serial = QStringLiteral("SN'); DROP TABLE repair_records;--");
  RepairRecord r = MakeRecord(serial, "d'\"", "U1.1 \"x\" 'y'", {PinElement("U'1", 1)});
  r.Note = QStringLiteral("a\nb, \"c\"");
  Append({r});
  DbResult result;
  const auto history = db_.History(serial, result);
  ASSERT_TRUE(result.Ok());
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].ItemText, r.ItemText);
  EXPECT_EQ(history[0].Note, r.Note);
  EXPECT_EQ(db_.Records({r.Id}, result)[0].Elements[0].Part, QStringLiteral("U'1"));
}

TEST_F(RecordFileTest, UntickingWithdrawsTheRecordInForce) {
  const RepairRecord first =
      MakeRecord("SN1", "d", "U1.1", {PinElement("U1", 1)}, ActionCode::Replaced,
                 QStringLiteral("2026-01-01T10:00:00.000Z"));
  Append({first});
  DbResult r;
  auto inForce = db_.RecordInForce(QStringLiteral("SN1"), first.BoardHash, first.ItemText, r);
  ASSERT_TRUE(inForce.has_value());
  EXPECT_EQ(inForce->Id, first.Id);
  Append({CorrectionOf(*inForce)});
  EXPECT_FALSE(db_.RecordInForce(QStringLiteral("SN1"), first.BoardHash, first.ItemText, r));
  const auto history = db_.History(QStringLiteral("SN1"), r);
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[1].Corrects, first.Id);
  // Withdrawn records and corrections count for no failure.
  EXPECT_EQ(db_.FailureCounts(QStringLiteral("d"), r).Records, 0);
}

TEST_F(RecordFileTest, FailureCountsPerPartPinAndNailWithParetoList) {
  const QString d = QStringLiteral("design");
  Append({
      MakeRecord("A", d, "U1.1", {PinElement("U1", 1)}, ActionCode::Resoldered),
      // Two pins of one part in one record: the part counts once.
      MakeRecord("B", d, "U1.1 U1.2", {PinElement("U1", 1), PinElement("U1", 2)},
                 ActionCode::Resoldered),
      MakeRecord("C", d, "U1", {PartElement("U1")}, ActionCode::Replaced),
      MakeRecord("D", d, "R5 #12", {PartElement("R5"), NailElement(12)}, ActionCode::Replaced),
      MakeRecord("E", d, "#12", {NailElement(12)}, ActionCode::ProbeCleaned),
      MakeRecord("F", QStringLiteral("other"), "U1.1", {PinElement("U1", 1)}),
  });
  DbResult r;
  const DesignFailureCounts c = db_.FailureCounts(d, r);
  ASSERT_TRUE(r.Ok()) << r.Message.toStdString();
  EXPECT_EQ(c.Records, 5);
  using PartCount = std::pair<QString, std::int64_t>;
  EXPECT_EQ(c.Parts, (std::vector<PartCount>{{"R5", 1}, {"U1", 3}}));
  ASSERT_EQ(c.Pins.size(), 2u);
  EXPECT_EQ(c.Pins[0].Count + c.Pins[1].Count, 3);  // U1.1 twice, U1.2 once
  EXPECT_EQ(c.Nails, (std::vector<std::pair<std::int32_t, std::int64_t>>{{12, 2}}));
  ASSERT_EQ(c.Pareto.size(), 2u);
  EXPECT_EQ(c.Pareto[0].Part, QStringLiteral("U1"));
  EXPECT_EQ(c.Pareto[0].Count, 3);
  EXPECT_DOUBLE_EQ(c.Pareto[0].Share, 0.6);
  EXPECT_EQ(c.Pareto[0].CommonestAction, QStringLiteral("RESOLDERED"));
  EXPECT_EQ(c.Pareto[1].CommonestAction, QStringLiteral("REPLACED"));
}

// The map and the list in a window count the days chosen as krwtool's
// Pareto does: the records recorded in them that are in force now.
TEST_F(RecordFileTest, FailureCountsOfADateRangeCountItsRecordsInForce) {
  const QString d = QStringLiteral("design");
  const auto at = [](const char* day) { return QString::fromLatin1(day) + "T10:00:00.000Z"; };
  const RepairRecord withdrawn =
      MakeRecord("D", d, "U1.2", {PinElement("U1", 2)}, ActionCode::Resoldered, at("2026-12-04"));
  RepairRecord correction = CorrectionOf(withdrawn);
  correction.RecordedAt = at("2026-12-06");
  Append({
      MakeRecord("A", d, "U1.1", {PinElement("U1", 1)}, ActionCode::Resoldered, at("2026-12-01")),
      MakeRecord("B", d, "U1", {PartElement("U1")}, ActionCode::Replaced, at("2026-12-02")),
      MakeRecord("C", d, "C1 #12", {PartElement("C1"), NailElement(12)}, ActionCode::Replaced,
                 at("2026-12-03")),
      withdrawn,
      correction,
      MakeRecord("E", QStringLiteral("other"), "U1", {PartElement("U1")}, ActionCode::Other,
                 at("2026-12-02")),
  });
  // Still in the station's queue: counted once, like the stored ones.
  const std::vector<RepairRecord> pending = {
      MakeRecord("P", d, "R5", {PartElement("R5")}, ActionCode::Replaced, at("2026-12-03"))};
  const struct {
    const char* since;
    const char* until;
    std::int64_t records;
    std::vector<std::pair<QString, std::int64_t>> parts;
    std::int64_t nail12;
  } cases[] = {
      {"", "", 4, {{"C1", 1}, {"R5", 1}, {"U1", 2}}, 1},
      {"2000-01-01", "2100-01-01", 4, {{"C1", 1}, {"R5", 1}, {"U1", 2}}, 1},
      {"2026-12-02", "", 3, {{"C1", 1}, {"R5", 1}, {"U1", 1}}, 1},
      {"", "2026-12-02", 2, {{"U1", 2}}, 0},
      {"2026-12-03", "2026-12-03", 2, {{"C1", 1}, {"R5", 1}}, 1},
      {"2026-12-04", "", 0, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.since) + ".." + c.until);
    DateRange range;
    if (*c.since) range.Since = *SinceOfText(QString::fromLatin1(c.since));
    if (*c.until) range.Until = *UntilOfText(QString::fromLatin1(c.until));
    DbResult r;
    const DesignFailureCounts counts = db_.FailureCounts(d, r, pending, range);
    ASSERT_TRUE(r.Ok()) << r.Message.toStdString();
    EXPECT_EQ(counts.Records, c.records);
    EXPECT_EQ(counts.Parts, c.parts);
    std::int64_t nail12 = 0;
    for (const auto& [nail, n] : counts.Nails)
      if (nail == 12) nail12 = n;
    EXPECT_EQ(nail12, c.nail12);
    std::int64_t pareto = 0;
    for (const ParetoRow& row : counts.Pareto) pareto += row.Count;
    std::int64_t parts = 0;
    for (const auto& p : c.parts) parts += p.second;
    EXPECT_EQ(pareto, parts);
    // The withdrawn pin never counts, whatever the days.
    for (const auto& pin : counts.Pins) EXPECT_NE(pin.PinNumber, 2);
  }
  // A range over every day counts as the stored counts do.
  DbResult r;
  const DesignFailureCounts stored = db_.FailureCounts(d, r, pending);
  DateRange every;
  every.Since = *SinceOfText(QStringLiteral("2000-01-01"));
  const DesignFailureCounts counted = db_.FailureCounts(d, r, pending, every);
  ASSERT_EQ(stored.Pareto.size(), counted.Pareto.size());
  for (std::size_t i = 0; i < stored.Pareto.size(); ++i) {
    EXPECT_EQ(stored.Pareto[i].Part, counted.Pareto[i].Part);
    EXPECT_EQ(stored.Pareto[i].Count, counted.Pareto[i].Count);
    EXPECT_EQ(stored.Pareto[i].CommonestAction, counted.Pareto[i].CommonestAction);
  }
  ASSERT_EQ(stored.Pins.size(), counted.Pins.size());
  EXPECT_EQ(stored.Nails, counted.Nails);
}

TEST(RecordFile, DamagedFileIsToldAndLeftAsItWas) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("records.sqlite"));
  const QByteArray junk = QByteArray("this is no database, ") .repeated(300);
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(junk);
  }
  RecordDatabase db;
  DatabaseAddress a;
  a.Path = path;
  const DbResult r = db.Open(a);
  EXPECT_EQ(r.Problem, DbProblem::Damaged);
  EXPECT_TRUE(r.Message.contains(QStringLiteral("damaged"))) << r.Message.toStdString();
  EXPECT_TRUE(r.Message.contains(path)) << r.Message.toStdString();
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), junk);
}

TEST(RecordFile, NewerSchemaIsToldAndNotTouched) {
  QTemporaryDir dir;
  DatabaseAddress a;
  a.Path = dir.filePath(QStringLiteral("records.sqlite"));
  {
    RecordDatabase db;
    ASSERT_TRUE(db.Open(a).Ok());
  }
  {
    QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
    raw.setDatabaseName(a.Path);
    ASSERT_TRUE(raw.open());
    QSqlQuery(raw).exec(QStringLiteral("INSERT INTO kerrow_schema VALUES (7, 'later')"));
    raw.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("raw"));
  RecordDatabase db;
  const DbResult r = db.Open(a);
  EXPECT_EQ(r.Problem, DbProblem::OtherSchema);
  EXPECT_TRUE(r.Message.contains(QStringLiteral("schema version 7"))) << r.Message.toStdString();
}

TEST(RecordAddress, PathsAndServerAddresses) {
  struct Case {
    const char* text;
    bool ok;
    DatabaseKind kind;
    const char* host;
    int port;
    const char* database;
    const char* user;
    const char* error;  // a word the message holds
  };
  const Case cases[] = {
      {"/var/records.sqlite", true, DatabaseKind::SQLite, "", 0, "", "", ""},
      {"postgresql://line@db.factory:5433/repairs", true, DatabaseKind::PostgreSQL, "db.factory",
       5433, "repairs", "line", ""},
      {"postgresql://kerrow@/repairs?host=/tmp/pg", true, DatabaseKind::PostgreSQL, "/tmp/pg", 5432,
       "repairs", "kerrow", ""},
      {"postgresql://line:secret@db/repairs", false, DatabaseKind::PostgreSQL, "", 0, "", "",
       "password"},
      {"postgresql://db/repairs?password=x", false, DatabaseKind::PostgreSQL, "", 0, "", "",
       "password"},
      {"postgresql://db/", false, DatabaseKind::PostgreSQL, "", 0, "", "", "no database"},
      {"postgresql://db/r?sslmode=x", false, DatabaseKind::PostgreSQL, "", 0, "", "", "sslmode"},
      {"", false, DatabaseKind::SQLite, "", 0, "", "", "no database"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    QString error;
    const auto a = ParseDatabaseAddress(QString::fromUtf8(c.text), error);
    ASSERT_EQ(a.has_value(), c.ok) << error.toStdString();
    if (!c.ok) {
      EXPECT_TRUE(error.contains(QLatin1String(c.error))) << error.toStdString();
      continue;
    }
    EXPECT_EQ(a->Kind, c.kind);
    if (c.kind == DatabaseKind::SQLite) {
      EXPECT_EQ(a->Path, QString::fromUtf8(c.text));
      continue;
    }
    EXPECT_EQ(a->Server.Host, QLatin1String(c.host));
    EXPECT_EQ(a->Server.Port, c.port);
    EXPECT_EQ(a->Server.Database, QLatin1String(c.database));
    EXPECT_EQ(a->Server.User, QLatin1String(c.user));
  }
}

TEST(RecordSerial, ProblemsAreToldInASentence) {
  struct Case {
    QString serial;
    const char* says;  // empty: accepted
  };
  const Case cases[] = {
      {QStringLiteral("SN-2026-00042"), ""},
      {QStringLiteral("板號 123"), ""},
      {QString(kSerialMaxLength, QLatin1Char('9')), ""},
      {QString(), "empty"},
      {QString(10000, QLatin1Char('7')), "10000 characters"},
      {QStringLiteral("SN\x01" "2"), "control character (U+0001 at position 3)"},
      {QStringLiteral("SN\t2"), "control character"},
      {QStringLiteral("SN2\r"), "control character"},
      {QStringLiteral("SN") + QChar(0x7F), "control character"},
      {QStringLiteral("SN") + QChar(0x85), "control character"},
      {QStringLiteral("SN") + QChar(0xD800), "broken character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.serial.left(20).toStdString());
    const QString problem = SerialProblem(c.serial);
    if (!*c.says) {
      EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    } else {
      EXPECT_TRUE(problem.contains(QLatin1String(c.says))) << problem.toStdString();
    }
  }
}

TEST(RecordOfItem, NamesEveryElementTheItemResolvedTo) {
  auto board = test::EmptyBoard();
  test::AddPart(*board, "U1", "(T)", {{1, "1", "VCC", 0, 0}, {2, "K", "GND", 1, 0}});
  test::AddNail(*board, 12, "(B)", "GND", 1, 0);
  board->Pins[1].NailNumber = 12;
  const repair::BoardIndex index(*board);
  repair::RepairReport report;
  ASSERT_TRUE(repair::ParseRepairReport("U1.K #12 GND nothing\n", report).Ok());
  repair::ResolveReport(index, report);
  RecordSource source;
  source.Serial = QStringLiteral("SN1");
  source.Operator = QStringLiteral("bo");
  const RepairRecord r = RecordOfItem(source, *board, index, report.Items[0],
                                      ActionCode::BridgeRemoved, QStringLiteral("note"));
  ASSERT_EQ(r.Elements.size(), 3u);
  EXPECT_EQ(r.Elements[0].Kind, repair::ElementKind::Pin);
  EXPECT_EQ(r.Elements[0].Part, QStringLiteral("U1"));
  EXPECT_EQ(r.Elements[0].PinNumber, 2);
  EXPECT_EQ(r.Elements[0].PinName, QStringLiteral("K"));
  EXPECT_EQ(r.Elements[0].Net, QStringLiteral("GND"));
  EXPECT_EQ(r.Elements[0].Nail, 12);
  EXPECT_EQ(r.Elements[1].Kind, repair::ElementKind::Nail);
  EXPECT_EQ(r.Elements[1].Nail, 12);
  EXPECT_EQ(r.Elements[2].Kind, repair::ElementKind::Net);
  EXPECT_EQ(r.Elements[2].Net, QStringLiteral("GND"));
  EXPECT_EQ(r.ItemText, QStringLiteral("U1.K #12 GND nothing"));
  EXPECT_EQ(r.Operator, QStringLiteral("bo"));
  EXPECT_EQ(r.Id.size(), 36);
  EXPECT_TRUE(r.RecordedAt.endsWith(QLatin1Char('Z')));
}

TEST(CountsOnBoard, CountsLandOnTheirRows) {
  auto board = test::EmptyBoard();
  test::AddPart(*board, "U1", "(T)", {{1, "1", "A", 0, 0}, {2, "2", "B", 1, 0}});
  test::AddPart(*board, "R5", "(B)", {{1, "1", "A", 5, 5}});
  test::AddNail(*board, 12, "(T)", "A", 1, 1);
  test::AddNail(*board, 13, "(T)", "B", 2, 1);
  DesignFailureCounts c;
  c.Parts = {{"U1", 4}, {"GONE", 9}};
  c.Pins = {{"U1", 2, 3}, {"R5", 2, 1}};
  c.Nails = {{13, 5000000000LL}};
  const BoardFailureCounts m = CountsOnBoard(*board, c);
  EXPECT_EQ(m.Parts, (std::vector<std::int32_t>{4, 0}));
  EXPECT_EQ(m.Pins, (std::vector<std::int32_t>{0, 3, 0}));
  EXPECT_EQ(m.Nails, (std::vector<std::int32_t>{0, 2147483647}));
}

}  // namespace
}  // namespace kerrow::record
