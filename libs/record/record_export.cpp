#include "record_export.h"

#include <QDateTime>
#include <QTimeZone>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace kerrow::record {

namespace {

QStringList Cells(const RepairRecord& r) {
  return {r.Id,        r.RecordedAt, r.Serial,     r.BoardFile,
          r.BoardHash, r.ReportFile, r.ReportHash, r.ItemText,
          QString::fromLatin1(ActionText(r.Action)), r.Note, r.Corrects, r.Station,
          r.Operator};
}

QStringList ElementCells(const RecordElement& e) {
  return {QString::fromLatin1(ElementKindText(e.Kind)), e.Part,
          e.PinNumber != 0 ? QString::number(e.PinNumber) : QString(), e.PinName, e.Net,
          e.Nail != 0 ? QString::number(e.Nail) : QString()};
}

QByteArray Row(const QStringList& cells) {
  QStringList quoted;
  quoted.reserve(cells.size());
  for (const QString& c : cells) quoted << CsvCell(c);
  return quoted.join(QLatin1Char(',')).toUtf8() + "\r\n";
}

}  // namespace

QString CsvCell(const QString& text) {
  QString cell = text;
  if (!cell.isEmpty()) {
    const QChar first = cell.front();
    if (first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-') ||
        first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r'))
      cell.prepend(QLatin1Char('\''));
  }
  cell.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + cell + QLatin1Char('"');
}

QByteArray CsvHeader(bool perElement) {
  return Row(QStringList{QStringLiteral("record_id"), QStringLiteral("recorded_at"), QStringLiteral("serial"),
              QStringLiteral("board_file"), QStringLiteral("board_hash"),
              QStringLiteral("report_file"), QStringLiteral("report_hash"), QStringLiteral("item"),
              QStringLiteral("action"), QStringLiteral("note"), QStringLiteral("corrects"),
              QStringLiteral("station"), QStringLiteral("operator")} +
             (perElement ? QStringList{QStringLiteral("element_kind"), QStringLiteral("part"),
                                       QStringLiteral("pin_number"), QStringLiteral("pin_name"),
                                       QStringLiteral("net"), QStringLiteral("nail")}
                         : QStringList{QStringLiteral("elements")}) +
             QStringList{QStringLiteral("in_force")});
}

QByteArray CsvRow(const RepairRecord& record, bool inForce, bool perElement) {
  const QString force = inForce ? QStringLiteral("yes") : QStringLiteral("no");
  if (!perElement) return Row(Cells(record) + QStringList{ElementsText(record), force});
  if (record.Elements.empty()) return Row(Cells(record) + QStringList{{}, {}, {}, {}, {}, {}, force});
  QByteArray rows;
  for (const RecordElement& e : record.Elements) rows += Row(Cells(record) + ElementCells(e) + QStringList{force});
  return rows;
}

QString ElementsText(const RepairRecord& record) {
  QStringList parts;
  for (const RecordElement& e : record.Elements) {
    QString t;
    switch (e.Kind) {
      case repair::ElementKind::Pin:
        t = QStringLiteral("pin %1.%2").arg(e.Part, QString::number(e.PinNumber));
        if (e.PinName != QString::number(e.PinNumber)) t += QStringLiteral(" (%1)").arg(e.PinName);
        if (!e.Net.isEmpty()) t += QStringLiteral(", net ") + e.Net;
        if (e.Nail != 0) t += QStringLiteral(", nail %1").arg(e.Nail);
        break;
      case repair::ElementKind::Part:
        t = QStringLiteral("part ") + e.Part;
        break;
      case repair::ElementKind::Net:
        t = QStringLiteral("net ") + e.Net;
        break;
      case repair::ElementKind::Nail:
        t = QStringLiteral("nail %1").arg(e.Nail);
        if (!e.Net.isEmpty()) t += QStringLiteral(", net ") + e.Net;
        break;
    }
    parts << t;
  }
  return parts.join(QLatin1String("; "));
}

QByteArray JsonRecord(const RepairRecord& r, bool inForce) {
  QJsonObject o;
  o[QLatin1String("record_id")] = r.Id;
  o[QLatin1String("recorded_at")] = r.RecordedAt;
  o[QLatin1String("serial")] = r.Serial;
  o[QLatin1String("board_file")] = r.BoardFile;
  o[QLatin1String("board_hash")] = r.BoardHash;
  o[QLatin1String("report_file")] = r.ReportFile;
  o[QLatin1String("report_hash")] = r.ReportHash;
  o[QLatin1String("item")] = r.ItemText;
  o[QLatin1String("action")] = QString::fromLatin1(ActionText(r.Action));
  o[QLatin1String("note")] = r.Note;
  o[QLatin1String("corrects")] = r.Corrects.isEmpty() ? QJsonValue() : QJsonValue(r.Corrects);
  o[QLatin1String("station")] = r.Station;
  o[QLatin1String("operator")] = r.Operator;
  QJsonArray elements;
  for (const RecordElement& e : r.Elements) {
    QJsonObject j;
    j[QLatin1String("kind")] = QString::fromLatin1(ElementKindText(e.Kind));
    j[QLatin1String("part")] = e.Part;
    j[QLatin1String("pin_number")] = e.PinNumber;
    j[QLatin1String("pin_name")] = e.PinName;
    j[QLatin1String("net")] = e.Net;
    j[QLatin1String("nail")] = e.Nail;
    elements.append(j);
  }
  o[QLatin1String("elements")] = elements;
  o[QLatin1String("in_force")] = inForce;
  return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<QString> SinceOfText(const QString& text) {
  const QString format = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ");
  const QDate day = QDate::fromString(text, Qt::ISODate);
  if (day.isValid() && text.size() == 10)
    return QDateTime(day, QTime(0, 0), QTimeZone::utc()).toString(format);
  QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!t.isValid()) return std::nullopt;
  // A time without a zone is taken as UTC, as every stored time is.
  if (t.timeSpec() == Qt::LocalTime) t.setTimeZone(QTimeZone::utc());
  return t.toUTC().toString(format);
}

std::optional<QString> UntilOfText(const QString& text) {
  const QDate day = QDate::fromString(text, Qt::ISODate);
  if (day.isValid() && text.size() == 10)
    return SinceOfText(day.addDays(1).toString(Qt::ISODate));
  return SinceOfText(text);
}

}  // namespace kerrow::record
