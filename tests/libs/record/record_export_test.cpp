#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "record_database.h"
#include "record_export.h"
#include "record_fixtures.h"

namespace kerrow::record {
namespace {

using test::MakeRecord;
using test::NailElement;
using test::PinElement;

TEST(RecordExport, CsvCellsAreQuotedAndFormulasGuarded) {
  struct Case {
    QString text;
    QString cell;
  };
  const Case cases[] = {
      {QStringLiteral("plain"), QStringLiteral("\"plain\"")},
      {QString(), QStringLiteral("\"\"")},
      {QStringLiteral("a,b"), QStringLiteral("\"a,b\"")},
      {QStringLiteral("say \"hi\""), QStringLiteral("\"say \"\"hi\"\"\"")},
      {QStringLiteral("two\nlines"), QStringLiteral("\"two\nlines\"")},
      {QStringLiteral("=HYPERLINK(\"x\")"), QStringLiteral("\"'=HYPERLINK(\"\"x\"\")\"")},
      {QStringLiteral("+1"), QStringLiteral("\"'+1\"")},
      {QStringLiteral("-2+3"), QStringLiteral("\"'-2+3\"")},
      {QStringLiteral("@SUM(A1)"), QStringLiteral("\"'@SUM(A1)\"")},
      {QStringLiteral("\tx"), QStringLiteral("\"'\tx\"")},
      {QStringLiteral("a=b"), QStringLiteral("\"a=b\"")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(CsvCell(c.text), c.cell);
  }
}

// A part named R%1 with pin 5 was exported as "pin R5.%2": the pin number
// filled the name's own %1.
TEST(RecordExport, NamesHoldingPercentSignsStayAsTheyAre) {
  const RepairRecord r = MakeRecord("SN", "d", "R%1.5", {PinElement("R%1", 5, "N%2")});
  EXPECT_TRUE(CsvRow(r).contains("pin R%1.5, net N%2")) << CsvRow(r).toStdString();
}

TEST(RecordExport, RowsAndJsonCarryEveryField) {
  RepairRecord r = MakeRecord("=SN1", "d", "U1.2 #7", {PinElement("U1", 2, "VCC", 7), NailElement(7)},
                              ActionCode::NoDefectFound);
  r.Note = QStringLiteral("checked, \"twice\"");
  const QByteArray row = CsvRow(r);
  EXPECT_TRUE(row.endsWith("\r\n"));
  EXPECT_TRUE(row.contains("\"'=SN1\""));
  EXPECT_TRUE(row.contains("\"NO_DEFECT_FOUND\""));
  EXPECT_TRUE(row.contains("\"checked, \"\"twice\"\"\""));
  EXPECT_TRUE(row.contains("pin U1.2, net VCC, nail 7; nail 7, net N1"));
  EXPECT_EQ(CsvHeader().count(','), row.count("\",\""));

  const QJsonObject o = QJsonDocument::fromJson(JsonRecord(r)).object();
  EXPECT_EQ(o[QLatin1String("serial")].toString(), QStringLiteral("=SN1"));
  EXPECT_EQ(o[QLatin1String("action")].toString(), QStringLiteral("NO_DEFECT_FOUND"));
  EXPECT_TRUE(o[QLatin1String("corrects")].isNull());
  const QJsonArray e = o[QLatin1String("elements")].toArray();
  ASSERT_EQ(e.size(), 2);
  EXPECT_EQ(e[0].toObject()[QLatin1String("kind")].toString(), QStringLiteral("pin"));
  EXPECT_EQ(e[0].toObject()[QLatin1String("nail")].toInt(), 7);
}

TEST(RecordExport, SinceTakesADayOrATime) {
  EXPECT_EQ(SinceOfText(QStringLiteral("2026-12-01")), QStringLiteral("2026-12-01T00:00:00.000Z"));
  EXPECT_EQ(SinceOfText(QStringLiteral("2026-12-01T08:30:00Z")),
            QStringLiteral("2026-12-01T08:30:00.000Z"));
  EXPECT_EQ(SinceOfText(QStringLiteral("2026-12-01T08:30:00+02:00")),
            QStringLiteral("2026-12-01T06:30:00.000Z"));
  EXPECT_FALSE(SinceOfText(QStringLiteral("yesterday")));
  EXPECT_FALSE(SinceOfText(QStringLiteral("2026-13-01")));
}

TEST(RecordExport, FilterByDesignAndTime) {
  QTemporaryDir dir;
  RecordDatabase db;
  DatabaseAddress a;
  a.Path = dir.filePath(QStringLiteral("r.sqlite"));
  ASSERT_TRUE(db.Open(a).Ok());
  const QString early = QStringLiteral("2026-01-01T00:00:00.000Z");
  const QString late = QStringLiteral("2026-06-01T00:00:00.000Z");
  ASSERT_TRUE(db.Append({MakeRecord("A", "d1", "1", {PinElement("U1", 1)}, ActionCode::Other, early),
                         MakeRecord("B", "d1", "2", {}, ActionCode::Other, late),
                         MakeRecord("C", "d2", "3", {NailElement(3)}, ActionCode::Other,
                                    QStringLiteral("2026-07-01T00:00:00.000Z"))},
                        false)
                  .Ok());
  auto serials = [&db](const QString& design, const QString& since, const QString& until = {}) {
    ExportFilter f;
    f.DesignHash = design;
    f.Since = since;
    f.Until = until;
    QStringList s;
    EXPECT_TRUE(db.ForEachRecord(f, [&s](const RepairRecord& r) {
                    s << r.Serial + QString::number(r.Elements.size());
                  }).Ok());
    return s.join(QLatin1Char(','));
  };
  EXPECT_EQ(serials({}, {}), QStringLiteral("A1,B0,C1"));
  EXPECT_EQ(serials(QStringLiteral("d1"), {}), QStringLiteral("A1,B0"));
  EXPECT_EQ(serials({}, QStringLiteral("2026-03-01T00:00:00.000Z")), QStringLiteral("B0,C1"));
  EXPECT_EQ(serials(QStringLiteral("d2"), late), QStringLiteral("C1"));
  EXPECT_EQ(serials(QStringLiteral("d1"), late), QStringLiteral("B0"));
  EXPECT_EQ(serials({}, {}, late), QStringLiteral("A1"));
}

}  // namespace
}  // namespace kerrow::record
