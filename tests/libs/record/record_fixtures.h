#pragma once
// Records made up for the tests: each with a new id and the given content.
#include <QString>
#include <initializer_list>

#include "record_types.h"

namespace kerrow::test {

inline record::RecordElement PinElement(const char* part, int number, const char* net = "N1",
                                        int nail = 0) {
  return {repair::ElementKind::Pin, QString::fromUtf8(part), number, QString::number(number),
          QString::fromUtf8(net), nail};
}
inline record::RecordElement PartElement(const char* part) {
  return {repair::ElementKind::Part, QString::fromUtf8(part), 0, {}, {}, 0};
}
inline record::RecordElement NailElement(int nail, const char* net = "N1") {
  return {repair::ElementKind::Nail, {}, 0, {}, QString::fromUtf8(net), nail};
}

inline record::RepairRecord MakeRecord(const QString& serial, const QString& design,
                                       const QString& item,
                                       std::initializer_list<record::RecordElement> elements,
                                       record::ActionCode action = record::ActionCode::Other,
                                       const QString& at = record::NowUtc()) {
  record::RepairRecord r;
  r.Id = record::NewRecordId();
  r.RecordedAt = at;
  r.Serial = serial;
  r.BoardFile = QStringLiteral("board.krw");
  r.BoardHash = design;
  r.ReportFile = QStringLiteral("report.txt");
  r.ReportHash = QStringLiteral("report-hash");
  r.ItemText = item;
  r.Elements = elements;
  r.Action = action;
  r.Station = QStringLiteral("station-1");
  r.Operator = QStringLiteral("ann");
  return r;
}

}  // namespace kerrow::test
