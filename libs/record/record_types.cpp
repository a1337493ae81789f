#include "record_types.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QSysInfo>
#include <QUuid>

#include "platform/board_text.h"

namespace kerrow::record {

namespace {

constexpr const char* kActionTexts[kActionCodeCount] = {
    "REPLACED", "RESOLDERED", "BRIDGE_REMOVED", "NO_DEFECT_FOUND", "PROBE_CLEANED", "OTHER"};

bool IsControl(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

const char* ActionText(ActionCode code) { return kActionTexts[static_cast<int>(code)]; }

std::optional<ActionCode> ActionOfText(const QString& text) {
  for (int i = 0; i < kActionCodeCount; ++i)
    if (text == QLatin1String(kActionTexts[i])) return static_cast<ActionCode>(i);
  return std::nullopt;
}

const char* ElementKindText(repair::ElementKind kind) {
  switch (kind) {
    case repair::ElementKind::Pin:
      return "pin";
    case repair::ElementKind::Part:
      return "part";
    case repair::ElementKind::Net:
      return "net";
    case repair::ElementKind::Nail:
      return "nail";
  }
  return "pin";
}

QString SerialProblem(const QString& serial) {
  if (serial.isEmpty()) return QStringLiteral("The serial is empty: scan or type the board's serial.");
  if (serial.size() > kSerialMaxLength)
    return QStringLiteral("The serial has %1 characters; a serial has at most %2. Scan it again.")
        .arg(serial.size())
        .arg(kSerialMaxLength);
  for (qsizetype i = 0; i < serial.size(); ++i)
    if (IsControl(serial[i].unicode()))
      return QStringLiteral(
                 "The serial holds a control character (U+%1 at position %2). Scan it again.")
          .arg(serial[i].unicode(), 4, 16, QLatin1Char('0'))
          .arg(i + 1);
  if (!serial.isValidUtf16())
    return QStringLiteral("The serial holds a broken character. Scan it again.");
  return {};
}

QString CleanNote(const QString& text) {
  QString clean = text.left(kNoteMaxLength);
  for (QChar& c : clean)
    if (IsControl(c.unicode())) c = QLatin1Char(' ');
  return clean;
}

QString NewRecordId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

QString NowUtc() {
  return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

QString StationName() { return QSysInfo::machineHostName(); }

QString LoginName() {
  for (const char* name : {"USER", "LOGNAME", "USERNAME"}) {
    const QString value = qEnvironmentVariable(name);
    if (!value.isEmpty()) return value;
  }
  return QStringLiteral("unknown");
}

QString FileHash(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&file)) return {};
  return QString::fromLatin1(hash.result().toHex());
}

RepairRecord RecordOfItem(const RecordSource& source, const repair::BoardRows& board,
                          const repair::BoardIndex& index, const repair::RepairItem& item,
                          ActionCode action, const QString& note) {
  RepairRecord r;
  r.Id = NewRecordId();
  r.RecordedAt = NowUtc();
  r.Serial = source.Serial;
  r.BoardFile = source.BoardFile;
  r.BoardHash = source.BoardHash;
  r.ReportFile = source.ReportFile;
  r.ReportHash = source.ReportHash;
  r.ItemText = platform::BoardText(item.Text);
  r.Action = action;
  r.Note = note;
  r.Station = source.Station.isEmpty() ? StationName() : source.Station;
  r.Operator = source.Operator.isEmpty() ? LoginName() : source.Operator;
  r.Elements.reserve(item.Elements.size());
  for (const repair::RepairElement& e : item.Elements) {
    RecordElement out;
    out.Kind = e.Kind;
    const auto row = static_cast<std::size_t>(e.Row);
    switch (e.Kind) {
      case repair::ElementKind::Pin: {
        const repair::PinRow& pin = board.Pins[row];
        out.Part = platform::BoardText(pin.PartName);
        out.PinNumber = pin.PinNumber;
        out.PinName = platform::BoardText(pin.PinName);
        out.Net = platform::BoardText(pin.NetName);
        out.Nail = pin.NailNumber;
        break;
      }
      case repair::ElementKind::Part:
        out.Part = platform::BoardText(board.Parts[row].Name);
        break;
      case repair::ElementKind::Net:
        out.Net = platform::BoardText(index.Nets()[row].Name);
        break;
      case repair::ElementKind::Nail:
        out.Net = platform::BoardText(board.Nails[row].NetName);
        out.Nail = board.Nails[row].NailNumber;
        break;
    }
    r.Elements.push_back(std::move(out));
  }
  return r;
}

RepairRecord CorrectionOf(const RepairRecord& withdrawn, const QString& operatorName,
                          const QString& station) {
  RepairRecord r = withdrawn;
  r.Id = NewRecordId();
  r.RecordedAt = NowUtc();
  r.Corrects = withdrawn.Id;
  r.Note.clear();
  r.Station = station.isEmpty() ? StationName() : station;
  r.Operator = operatorName.isEmpty() ? LoginName() : operatorName;
  return r;
}

}  // namespace kerrow::record
