// krwtool's record commands: export as CSV and JSON with their filters, the
// failure map drawn by render, and clear refusals.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include "record_database.h"
#include "record_fixtures.h"
#include "run_tool.h"

namespace kerrow::record {
namespace {

using test::MakeRecord;
using test::NailElement;
using test::PartElement;
using test::PinElement;
using test::RunTool;

class RecordToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    board_ = qEnvironmentVariable("KERROW_SAMPLES") + QStringLiteral("/demo.krw");
    design_ = FileHash(board_);
    ASSERT_FALSE(design_.isEmpty());
    path_ = dir_.filePath(QStringLiteral("records.sqlite")).toStdString();
    RecordDatabase db;
    DatabaseAddress a;
    a.Path = QString::fromStdString(path_);
    ASSERT_TRUE(db.Open(a).Ok());
    // U1.4 (top) failing most, nail 47 (bottom) too, and another design.
    std::vector<RepairRecord> records;
    for (int i = 0; i < 6; ++i)
      records.push_back(MakeRecord(QStringLiteral("SN%1").arg(i), design_, "OPEN U1.4",
                                   {PinElement("U1", 4, "N00039", 47)}, ActionCode::Resoldered,
                                   QStringLiteral("2026-12-0%1T10:00:00.000Z").arg(i + 1)));
    records.push_back(MakeRecord("SN9", design_, "nail 47", {NailElement(47)},
                                 ActionCode::ProbeCleaned, QStringLiteral("2026-12-09T00:00:00.000Z")));
    records.push_back(MakeRecord("=cmd|' /C calc'!A0", "other", "R1", {PartElement("R1")},
                                 ActionCode::Replaced, QStringLiteral("2026-12-10T00:00:00.000Z")));
    ASSERT_TRUE(db.Append(records, false).Ok());
  }
  QTemporaryDir dir_;
  QString board_, design_;
  std::string path_;
};

TEST_F(RecordToolTest, ExportCsvAndJsonWithFilters) {
  const auto csv = RunTool(KRWTOOL_PATH, {"record", "export", path_, "--csv"});
  ASSERT_EQ(csv.Exit, 0) << csv.Err;
  const QStringList lines = QString::fromStdString(csv.Out).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 9);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("\"record_id\",\"recorded_at\",\"serial\"")));
  // The hostile serial cannot run as a formula.
  EXPECT_TRUE(lines[8].contains(QStringLiteral("\"'=cmd|' /C calc'!A0\""))) << lines[8].toStdString();

  const auto json = RunTool(KRWTOOL_PATH, {"record", "export", path_, "--design",
                                           design_.toStdString(), "--since", "2026-12-04", "--json"});
  ASSERT_EQ(json.Exit, 0) << json.Err;
  QJsonParseError error;
  const QJsonArray rows = QJsonDocument::fromJson(QByteArray::fromStdString(json.Out), &error).array();
  ASSERT_EQ(error.error, QJsonParseError::NoError) << json.Out;
  ASSERT_EQ(rows.size(), 4);  // SN3..SN5 and SN9
  EXPECT_EQ(rows[0].toObject()[QLatin1String("serial")].toString(), QStringLiteral("SN3"));
  EXPECT_EQ(rows[3].toObject()[QLatin1String("action")].toString(), QStringLiteral("PROBE_CLEANED"));

  const auto none = RunTool(KRWTOOL_PATH, {"record", "export", path_, "--design", "nothing", "--json"});
  ASSERT_EQ(none.Exit, 0) << none.Err;
  EXPECT_EQ(none.Out, "[]\n");
}

TEST_F(RecordToolTest, ExportRefusesClearly) {
  struct Case {
    std::vector<std::string> args;
    int exit;
    const char* says;
  };
  const std::string missing = dir_.filePath(QStringLiteral("missing.sqlite")).toStdString();
  const Case cases[] = {
      {{"record", "export", path_}, 2, "--csv or --json"},
      {{"record", "export", path_, "--csv", "--json"}, 2, "one of"},
      {{"record", "export", path_, "--since", "soon", "--csv"}, 2, "--since needs a date"},
      {{"record", "export", missing, "--csv"}, 1, "does not exist"},
      {{"record", "export", board_.toStdString(), "--csv"}, 1, "damaged"},
      {{"record", "export", "postgresql://u:pw@db/x", "--csv"}, 1, "password"},
      {{"record", "export", "postgresql://kerrow@/x?host=" + dir_.path().toStdString(), "--csv"},
       1, "cannot be reached"},
      {{"record", "import"}, 2, "needs 'export'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const auto run = RunTool(KRWTOOL_PATH, c.args);
    EXPECT_EQ(run.Exit, c.exit) << run.Err;
    EXPECT_NE(run.Err.find(c.says), std::string::npos) << run.Err;
    EXPECT_EQ(run.Out.find("record_id"), std::string::npos);
  }
  // Reading never makes a file.
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(missing)));
}

TEST_F(RecordToolTest, RenderDrawsTheFailureMapOfTheBoardsDesign) {
  const std::string plain = dir_.filePath(QStringLiteral("plain.png")).toStdString();
  const std::string mapped = dir_.filePath(QStringLiteral("map.png")).toStdString();
  const std::string board = board_.toStdString();
  ASSERT_EQ(RunTool(KRWTOOL_PATH, {"render", board, "-o", plain, "--map", "pinnail"}).Exit, 0);
  const auto run = RunTool(KRWTOOL_PATH,
                           {"render", board, "-o", mapped, "--map", "pinnail", "--failure-map", path_});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  EXPECT_NE(run.Err.find("failure map: 7 records"), std::string::npos) << run.Err;
  const QImage a(QString::fromStdString(plain)), b(QString::fromStdString(mapped));
  ASSERT_FALSE(a.isNull());
  ASSERT_EQ(a.size(), b.size());
  EXPECT_NE(a, b);
  // The legend's first swatch (counts 1 to 2 of a largest 6 on the top side).
  const QRgb swatch = b.pixel(8 + 6 + 6, b.height() - 8 - (5 * 16 + 12) + 6 + 6);
  EXPECT_EQ(swatch, qRgb(122, 99, 129));

  const auto bad = RunTool(KRWTOOL_PATH, {"render", board, "-o", mapped, "--failure-map",
                                          dir_.filePath(QStringLiteral("none.sqlite")).toStdString()});
  EXPECT_EQ(bad.Exit, 1);
  EXPECT_NE(bad.Err.find("does not exist"), std::string::npos) << bad.Err;
}

// A record file on a read-only share could not be exported: reading a WAL
// file wanted to write its shared-memory file beside it. Here the share is
// a folder its reader may not write (the user nobody; root writes anywhere).
TEST_F(RecordToolTest, ExportReadsAFileInAFolderItCannotWrite) {
  if (::geteuid() != 0 || std::system("command -v runuser >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "needs root and runuser to read as another user";
  const QString share = dir_.filePath(QStringLiteral("share"));
  ASSERT_TRUE(QDir().mkpath(share));
  const QString copy = share + QStringLiteral("/records.sqlite");
  ASSERT_TRUE(QFile::copy(QString::fromStdString(path_), copy));
  const auto readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                        QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                        QFileDevice::ExeOther;
  ASSERT_TRUE(QFile::setPermissions(dir_.path(), readable));
  ASSERT_TRUE(QFile::setPermissions(share, readable));
  ASSERT_TRUE(QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ReadGroup | QFileDevice::ReadOther));
  const auto run = RunTool("runuser", {"-u", "nobody", "--", KRWTOOL_PATH, "record", "export",
                                       copy.toStdString(), "--csv"});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  EXPECT_EQ(QString::fromStdString(run.Out).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size(), 9);
  EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral("-shm")));
}

// The records the server refused are listed and go back in the queue on
// request; the server's own database is no place for them.
TEST_F(RecordToolTest, RefusedRecordsAreListedAndResent) {
  RecordDatabase db;
  DatabaseAddress a;
  a.Path = QString::fromStdString(path_);
  ASSERT_TRUE(db.Open(a).Ok());
  RepairRecord r = MakeRecord("SN-R", design_, "OPEN U1.4", {PinElement("U1", 4)});
  ASSERT_TRUE(db.Append({r}, true).Ok());
  ASSERT_TRUE(db.SetAside(r.Id, QStringLiteral("character not in LATIN1")).Ok());
  db.Close();
  const auto listed = RunTool(KRWTOOL_PATH, {"record", "refused", path_});
  ASSERT_EQ(listed.Exit, 0) << listed.Err;
  EXPECT_NE(listed.Out.find(r.Id.toStdString()), std::string::npos) << listed.Out;
  EXPECT_NE(listed.Out.find("character not in LATIN1"), std::string::npos) << listed.Out;
  EXPECT_NE(listed.Out.find("OPEN U1.4"), std::string::npos) << listed.Out;
  const auto resent = RunTool(KRWTOOL_PATH, {"record", "resend", path_});
  ASSERT_EQ(resent.Exit, 0) << resent.Err;
  EXPECT_EQ(resent.Out, "1 record back in the queue\n");
  ASSERT_TRUE(db.Open(a).Ok());
  DbResult result;
  EXPECT_TRUE(db.Refused(result).empty());
  EXPECT_EQ(db.QueuedIds(10, result), std::vector<QString>{r.Id});
  const auto server = RunTool(KRWTOOL_PATH, {"record", "refused", "postgresql://kerrow@/x"});
  EXPECT_EQ(server.Exit, 2);
  EXPECT_NE(server.Err.find("station's record file"), std::string::npos) << server.Err;
}

// A line's figures without a viewer: the Pareto of the records in force,
// by design or board name, date range and station.
TEST_F(RecordToolTest, ParetoOfTheRecordsInForce) {
  {
    RecordDatabase db;
    DatabaseAddress a;
    a.Path = QString::fromStdString(path_);
    ASSERT_TRUE(db.Open(a).Ok());
    const RepairRecord wrong = MakeRecord("SN7", design_, "C1", {PartElement("C1")}, ActionCode::Replaced,
                                          QStringLiteral("2026-12-04T12:00:00.000Z"));
    ASSERT_TRUE(db.Append({wrong, CorrectionOf(wrong)}, false).Ok());
  }
  const auto all = RunTool(KRWTOOL_PATH, {"record", "pareto", path_});
  ASSERT_EQ(all.Exit, 0) << all.Err;
  EXPECT_EQ(all.Out, "8 records in force\nU1\t6\t75.0%\tRESOLDERED\nR1\t1\t12.5%\tREPLACED\n");

  const auto range = RunTool(KRWTOOL_PATH, {"record", "pareto", path_, "--design", board_.toStdString(),
                                            "--since", "2026-12-04", "--until", "2026-12-05", "--json"});
  ASSERT_EQ(range.Exit, 0) << range.Err;
  const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(range.Out)).object();
  EXPECT_EQ(o[QLatin1String("records")].toInt(), 2);  // SN3 and SN4; C1 withdrawn
  const QJsonArray parts = o[QLatin1String("parts")].toArray();
  ASSERT_EQ(parts.size(), 1);
  EXPECT_EQ(parts[0].toObject()[QLatin1String("part")].toString(), QStringLiteral("U1"));
  EXPECT_DOUBLE_EQ(parts[0].toObject()[QLatin1String("share")].toDouble(), 1.0);

  const auto csv = RunTool(KRWTOOL_PATH, {"record", "pareto", path_, "--board", "board.krw",
                                          "--station", "station-1", "--csv"});
  ASSERT_EQ(csv.Exit, 0) << csv.Err;
  EXPECT_EQ(csv.Out.substr(0, csv.Out.find("\r\n")), "\"part\",\"count\",\"share\",\"commonest_action\"");
  EXPECT_NE(csv.Out.find("\"U1\",\"6\",\"0.7500\",\"RESOLDERED\""), std::string::npos) << csv.Out;

  const auto none = RunTool(KRWTOOL_PATH, {"record", "pareto", path_, "--station", "elsewhere"});
  EXPECT_EQ(none.Out, "0 records in force\n");
  const auto both = RunTool(KRWTOOL_PATH, {"record", "pareto", path_, "--design", board_.toStdString(),
                                           "--board", "board.krw"});
  EXPECT_EQ(both.Exit, 2);
  EXPECT_NE(both.Err.find("one of --design and --board"), std::string::npos) << both.Err;
}

// Exports say which records are in force, give one row per element where
// asked and a byte-order mark for Excel where asked.
TEST_F(RecordToolTest, ExportSaysWhatIsInForcePerElementAndForExcel) {
  RepairRecord wrong = MakeRecord("SN-W", design_, "U1.4 R1", {PinElement("U1", 4, "N00039", 47), PartElement("R1")},
                                  ActionCode::Replaced, QStringLiteral("2026-12-11T00:00:00.000Z"));
  {
    RecordDatabase db;
    DatabaseAddress a;
    a.Path = QString::fromStdString(path_);
    ASSERT_TRUE(db.Open(a).Ok());
    ASSERT_TRUE(db.Append({wrong, CorrectionOf(wrong)}, false).Ok());
  }
  const auto csv = RunTool(KRWTOOL_PATH, {"record", "export", path_, "--csv", "--elements", "--excel"});
  ASSERT_EQ(csv.Exit, 0) << csv.Err;
  ASSERT_EQ(csv.Out.substr(0, 3), "\xEF\xBB\xBF");
  const QStringList lines =
      QString::fromUtf8(QByteArray::fromStdString(csv.Out.substr(3))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral("\"element_kind\",\"part\",\"pin_number\",\"pin_name\",\"net\",\"nail\",\"in_force\"")))
      << lines[0].toStdString();
  QStringList withdrawnRows;
  for (const QString& line : lines)
    if (line.contains(QStringLiteral("\"SN-W\""))) withdrawnRows << line;
  // The record and its correction, each a row per element, none in force.
  ASSERT_EQ(withdrawnRows.size(), 4);
  for (const QString& row : withdrawnRows) EXPECT_TRUE(row.endsWith(QStringLiteral(",\"no\""))) << row.toStdString();
  EXPECT_TRUE(withdrawnRows[0].contains(QStringLiteral("\"pin\",\"U1\",\"4\",\"4\",\"N00039\",\"47\"")))
      << withdrawnRows[0].toStdString();
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral(",\"yes\""))) << lines[1].toStdString();

  const auto json = RunTool(KRWTOOL_PATH, {"record", "export", path_, "--json"});
  ASSERT_EQ(json.Exit, 0) << json.Err;
  const QJsonArray rows = QJsonDocument::fromJson(QByteArray::fromStdString(json.Out)).array();
  int inForce = 0;
  for (const auto& row : rows) inForce += row.toObject()[QLatin1String("in_force")].toBool() ? 1 : 0;
  EXPECT_EQ(inForce, 8);
  EXPECT_EQ(rows.size(), 10);
  const auto bad = RunTool(KRWTOOL_PATH, {"record", "export", path_, "--json", "--excel"});
  EXPECT_EQ(bad.Exit, 2);
}

}  // namespace
}  // namespace kerrow::record
