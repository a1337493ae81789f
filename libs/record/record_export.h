#pragma once
// Records as rows for spreadsheets and the factory's own systems: one row
// (CSV) or one object (JSON) per record.
#include <QByteArray>
#include <QString>
#include <optional>

#include "record_types.h"

namespace kerrow::record {

// The header row and a record's row, each ending in CRLF. Every cell is
// quoted; a cell a spreadsheet would take for a formula (starting with =, +,
// -, @, tab or carriage return) gets a leading apostrophe.
// The last column, in_force, says "yes" for a record no correction
// withdraws ("no" for a withdrawn record and for a correction itself).
// perElement: one row per element (a record without elements still gets
// one), its kind, part, pin number and name, net and nail in columns of
// their own in place of the elements text.
QByteArray CsvHeader(bool perElement = false);
QByteArray CsvRow(const RepairRecord& record, bool inForce = true, bool perElement = false);
QString CsvCell(const QString& text);

// One record as a compact JSON object, elements as an array of objects.
QByteArray JsonRecord(const RepairRecord& record, bool inForce = true);

// "pin U1.3 (A), net VCC, nail 12; part R5": what the elements name.
QString ElementsText(const RepairRecord& record);

// "2026-12-01" or "2026-12-01T08:00:00Z" (UTC) as the stored time form, for
// --since; nothing when the text is no such date.
std::optional<QString> SinceOfText(const QString& text);
// The same for --until, which ends before the time given, or after the
// whole day given as a date.
std::optional<QString> UntilOfText(const QString& text);

}  // namespace kerrow::record
