#pragma once
// One repair record: what an operator did about one item of a board's repair
// list. Records are only ever appended; un-ticking an item appends a
// correction that names the record it withdraws.
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "board_rows.h"
#include "repair_report.h"
#include "repair_resolver.h"

namespace kerrow::record {

// The action codes. Their texts are stored and exported as they are, in
// every language of the window.
enum class ActionCode { Replaced, Resoldered, BridgeRemoved, NoDefectFound, ProbeCleaned, Other };
constexpr int kActionCodeCount = 6;

const char* ActionText(ActionCode code);
std::optional<ActionCode> ActionOfText(const QString& text);

// "pin", "part", "net", "nail".
const char* ElementKindText(repair::ElementKind kind);

// What one element of an item resolved to, by name rather than by table
// row, so the record still means the same on another copy of the design.
// Fields that do not apply to the kind stay empty (0 for numbers).
struct RecordElement {
  repair::ElementKind Kind = repair::ElementKind::Pin;
  QString Part;
  std::int32_t PinNumber = 0;
  QString PinName;
  QString Net;
  std::int32_t Nail = 0;
};

struct RepairRecord {
  QString Id;          // UUID, made once when the record is made: a resend is the same record
  QString RecordedAt;  // UTC, "2026-12-13T10:36:24.123Z"
  QString Serial;
  QString BoardFile;  // the board file's name, without its folder
  QString BoardHash;  // SHA-256 (hex) of the board file's bytes: one design, one hash
  QString ReportFile;
  QString ReportHash;
  QString ItemText;
  std::vector<RecordElement> Elements;
  ActionCode Action = ActionCode::Other;
  QString Note;
  QString Corrects;  // a correction: the Id of the record it withdraws; empty otherwise
  QString Station;
  QString Operator;
};

// Serials are typed or scanned: at most this many characters.
constexpr int kSerialMaxLength = 64;
// Empty when the serial can be recorded; otherwise what is wrong with it, in
// a sentence the window can show as it is.
QString SerialProblem(const QString& serial);

// A note typed for a record: at most this many characters; CleanNote turns
// line breaks, tabs and other control characters into spaces, so a record
// stays one line in the history and in exports.
constexpr int kNoteMaxLength = 500;
QString CleanNote(const QString& text);

// A fresh record id and the current time in the stored form.
QString NewRecordId();
QString NowUtc();
// The host name, and the login name of the user running the program.
QString StationName();
QString LoginName();

// The board's file name and content hash, and the report's, as a record
// names them.
struct RecordSource {
  QString Serial;
  QString BoardFile;
  QString BoardHash;
  QString ReportFile;
  QString ReportHash;
  QString Operator;  // empty: the login name
  QString Station;   // empty: the host name
};

// SHA-256 (hex) of a file's bytes; empty when it cannot be read.
QString FileHash(const QString& path);

// A new record of the item, with every element it resolved to, a new id,
// the time now and this station.
RepairRecord RecordOfItem(const RecordSource& source, const repair::BoardRows& board,
                          const repair::BoardIndex& index, const repair::RepairItem& item,
                          ActionCode action, const QString& note);
// The correction that withdraws an earlier record: the same board and item,
// a new id and time.
RepairRecord CorrectionOf(const RepairRecord& withdrawn, const QString& operatorName = {},
                          const QString& station = {});

}  // namespace kerrow::record
