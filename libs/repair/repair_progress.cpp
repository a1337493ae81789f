#include "repair_progress.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <algorithm>

#include "platform/file_bytes.h"

namespace kerrow::repair {
namespace {

constexpr std::string_view kHeader = "Kerrow repair progress";
constexpr std::string_view kReport = "report ";
constexpr std::string_view kDone = "done ";
constexpr std::string_view kText = "text ";
constexpr std::string_view kHash = "hash ";

std::string Escape(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out;
}

std::string Unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      const char next = text[++i];
      out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string RecordLine(const ProgressKey& key) {
  return std::string(kReport) + key.ReportDigest + " " + Escape(key.BoardFile);
}

// The file's lines, without their line ends.
std::vector<std::string_view> Lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const std::size_t lf = bytes.find('\n');
    std::string_view line = bytes.substr(0, lf);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (lf == std::string_view::npos) break;
    bytes.remove_prefix(lf + 1);
  }
  return lines;
}

void ParseNumbers(std::string_view text, std::vector<std::int32_t>& out) {
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::int64_t value = 0;
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      if (value <= 0x7FFFFFFF) value = value * 10 + (text[i] - '0');
      ++i;
      ++digits;
    }
    if (digits > 0 && value >= 1 && value <= 0x7FFFFFFF) {
      out.push_back(static_cast<std::int32_t>(value));
    }
    // A damaged word is skipped, not the rest of the line.
    while (i < text.size() && text[i] != ' ') ++i;
  }
}

// The first of marks (kept ascending by line) at line or after it.
template <typename Marks>
auto MarkAtOrAfter(Marks& marks, std::int32_t line) {
  return std::lower_bound(marks.begin(), marks.end(), line,
                          [](const LineMark& m, std::int32_t l) { return m.Line < l; });
}

}  // namespace

std::string ProgressPathFor(const std::string& reportPath) {
  return reportPath + ".krwdone";
}

LineMark MarkFor(std::int32_t line, std::int32_t occurrence, std::string_view text) {
  LineMark mark;
  mark.Line = line;
  mark.Occurrence = occurrence;
  mark.Hashed = text.size() > kTextKeptWhole;
  if (mark.Hashed) {
    mark.Text =
        QCryptographicHash::hash(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())),
                                 QCryptographicHash::Sha256)
            .toHex()
            .toStdString();
  } else {
    mark.Text = std::string(text);
  }
  return mark;
}

const LineMark* ProgressRecord::MarkOf(std::int32_t line) const {
  const auto at = MarkAtOrAfter(Marks, line);
  return at != Marks.end() && at->Line == line ? &*at : nullptr;
}

namespace {

// "L N TEXT" after "text " or "hash "; false for a damaged line.
bool ParseMark(std::string_view rest, bool hashed, LineMark& mark) {
  std::int32_t numbers[2] = {0, 0};
  for (std::int32_t& number : numbers) {
    const std::size_t space = rest.find(' ');
    if (space == std::string_view::npos) return false;
    std::vector<std::int32_t> parsed;
    ParseNumbers(rest.substr(0, space), parsed);
    if (parsed.size() != 1) return false;
    number = parsed.front();
    rest.remove_prefix(space + 1);
  }
  mark.Line = numbers[0];
  mark.Occurrence = numbers[1];
  mark.Hashed = hashed;
  mark.Text = hashed ? std::string(rest) : Unescape(rest);
  return true;
}

// Adds a record's line to it: its done lines and its marks.
void TakeRecordLine(std::string_view line, ProgressRecord& record) {
  if (line.substr(0, kDone.size()) == kDone) {
    ParseNumbers(line.substr(kDone.size()), record.DoneLines);
    return;
  }
  const bool text = line.substr(0, kText.size()) == kText;
  const bool hash = line.substr(0, kHash.size()) == kHash;
  LineMark mark;
  if ((text || hash) && ParseMark(line.substr(kText.size()), hash, mark))
    record.Marks.push_back(std::move(mark));
}

// Done lines ascending and unique; marks only of done lines, one per line.
void Tidy(ProgressRecord& record) {
  std::vector<std::int32_t>& done = record.DoneLines;
  std::sort(done.begin(), done.end());
  done.erase(std::unique(done.begin(), done.end()), done.end());
  std::vector<LineMark>& marks = record.Marks;
  std::stable_sort(marks.begin(), marks.end(),
                   [](const LineMark& a, const LineMark& b) { return a.Line < b.Line; });
  marks.erase(std::unique(marks.begin(), marks.end(),
                          [](const LineMark& a, const LineMark& b) { return a.Line == b.Line; }),
              marks.end());
  marks.erase(std::remove_if(marks.begin(), marks.end(),
                             [&done](const LineMark& m) {
                               return !std::binary_search(done.begin(), done.end(), m.Line);
                             }),
              marks.end());
}

// The first record whose "report" line passes wanted.
template <typename Wanted>
ProgressRecord FirstRecord(std::string_view bytes, Wanted wanted) {
  ProgressRecord record;
  bool inRecord = false;
  for (const std::string_view line : Lines(bytes)) {
    if (line.substr(0, kReport.size()) == kReport) {
      // Only the first matching record counts: the file keeps one per key,
      // newest first.
      if (record.Found) break;
      inRecord = wanted(line);
      record.Found = inRecord;
    } else if (inRecord) {
      TakeRecordLine(line, record);
    }
  }
  Tidy(record);
  return record;
}

}  // namespace

ProgressRecord ParseProgressRecord(std::string_view bytes, const ProgressKey& key) {
  const std::string wanted = RecordLine(key);
  return FirstRecord(bytes, [&wanted](std::string_view line) { return line == wanted; });
}

ProgressRecord ParseEarlierVersion(std::string_view bytes, const ProgressKey& key) {
  const std::string board = Escape(key.BoardFile);
  return FirstRecord(bytes, [&](std::string_view line) {
    line.remove_prefix(kReport.size());
    const std::size_t space = line.find(' ');
    return space != std::string_view::npos && line.substr(0, space) != key.ReportDigest &&
           line.substr(space + 1) == board;
  });
}

std::vector<std::int32_t> ParseProgress(std::string_view bytes, const ProgressKey& key) {
  return ParseProgressRecord(bytes, key).DoneLines;
}

std::string FormatProgress(std::string_view earlier, const ProgressKey& key,
                           const std::vector<std::int32_t>& doneLines, std::int32_t* dropped) {
  ProgressRecord record;
  record.DoneLines = doneLines;
  return FormatProgressRecord(earlier, key, record, dropped);
}

std::string FormatProgressRecord(std::string_view earlier, const ProgressKey& key,
                                 const ProgressRecord& record, std::int32_t* dropped) {
  const std::vector<std::int32_t>& doneLines = record.DoneLines;
  const std::string wanted = RecordLine(key);
  std::string out(kHeader);
  out += '\n';
  out += wanted;
  out += '\n';
  // Short lines keep the file readable in an editor.
  for (std::size_t i = 0; i < doneLines.size(); i += 20) {
    out += kDone;
    for (std::size_t j = i; j < std::min(doneLines.size(), i + 20); ++j) {
      if (j > i) out += ' ';
      out += std::to_string(doneLines[j]);
    }
    out += '\n';
  }
  for (const LineMark& mark : record.Marks) {
    if (mark.Occurrence < 1 || !std::binary_search(doneLines.begin(), doneLines.end(), mark.Line))
      continue;
    out += mark.Hashed ? kHash : kText;
    out += std::to_string(mark.Line) + ' ' + std::to_string(mark.Occurrence) + ' ';
    out += mark.Hashed ? mark.Text : Escape(mark.Text);
    out += '\n';
  }
  int kept = 0;
  bool copying = false;
  // A record left out counts once it shows a done line.
  bool leftOut = false, leftOutCounted = false;
  if (dropped) *dropped = 0;
  for (const std::string_view line : Lines(earlier)) {
    if (line.substr(0, kReport.size()) == kReport) {
      copying = line != wanted && kept < kKeptRecords;
      if (copying) ++kept;
      leftOut = line != wanted && !copying;
      leftOutCounted = false;
    }
    if (copying) {
      out.append(line.data(), line.size());
      out += '\n';
    } else if (leftOut && !leftOutCounted && dropped && line.substr(0, kDone.size()) == kDone) {
      std::vector<std::int32_t> numbers;
      ParseNumbers(line.substr(kDone.size()), numbers);
      if (!numbers.empty()) {
        ++*dropped;
        leftOutCounted = true;
      }
    }
  }
  return out;
}

bool IsProgressFile(std::string_view bytes) {
  const std::vector<std::string_view> lines = Lines(bytes.substr(0, kHeader.size() + 2));
  return !lines.empty() && lines.front() == kHeader;
}

std::string ReadProgressFile(const std::string& path) {
  // Only a file is read: a pipe at the name would hold the window forever.
  if (!QFileInfo(QString::fromStdString(path)).isFile()) return {};
  std::string bytes;
  std::string error;
  if (platform::ReadFileBytes(path, bytes, error) != platform::FileReadResult::Ok) return {};
  return bytes;
}

std::vector<std::int32_t> ReadProgress(const std::string& path, const ProgressKey& key) {
  return ParseProgress(ReadProgressFile(path), key);
}

ProgressSaved SaveProgressChanges(const std::string& path, const ProgressKey& key,
                                  const std::vector<ProgressChange>& changes) {
  ProgressSaved result;
  const auto refuse = [&](const std::string& reason) {
    result.Save.Error = "Cannot save \"" + path + "\": " + reason;
    return result;
  };
  // A link is refused whatever it points to: written through, the save
  // would replace its target, any file the user may write.
  const QFileInfo info(QString::fromStdString(path));
  if (info.isSymLink()) return refuse("it is a link, not a progress file");
  std::string earlier;
  if (info.exists()) {
    if (!info.isFile()) return refuse("it is not a file");
    std::string error;
    // The records of other boards in an unreadable file would be lost.
    if (platform::ReadFileBytes(path, earlier, error) != platform::FileReadResult::Ok)
      return refuse(error);
    if (!IsProgressFile(earlier)) return refuse("it is not a repair progress file");
  }
  ProgressRecord record = ParseProgressRecord(earlier, key);
  std::vector<std::int32_t>& lines = record.DoneLines;
  std::vector<LineMark>& marks = record.Marks;
  for (const ProgressChange& change : changes) {
    const auto at = std::lower_bound(lines.begin(), lines.end(), change.Line);
    const bool recorded = at != lines.end() && *at == change.Line;
    if (change.Done && !recorded) lines.insert(at, change.Line);
    if (!change.Done && recorded) lines.erase(at);
    const auto mark = MarkAtOrAfter(marks, change.Line);
    const bool marked = mark != marks.end() && mark->Line == change.Line;
    if (marked && (!change.Done || change.Mark.Occurrence > 0)) marks.erase(mark);
    if (change.Done && change.Mark.Occurrence > 0) {
      LineMark m = change.Mark;
      m.Line = change.Line;
      marks.insert(MarkAtOrAfter(marks, m.Line), std::move(m));
    }
  }
  std::int32_t dropped = 0;
  result.Save =
      platform::SaveFileAtomically(path, FormatProgressRecord(earlier, key, record, &dropped));
  if (result.Save.Ok) result.DroppedRecords = dropped;
  return result;
}

}  // namespace kerrow::repair
