/*
 * Reads and writes the progress file kept beside a repair report. The file holds a header line,
 * then records: each starts with "report <digest> <escaped board file>" and is followed by "done"
 * lines of recorded line numbers. ParseProgress gathers the numbers under the record matching a
 * key. SaveProgressChanges reads the current file and applies the changes to that record's
 * numbers. FormatProgress then writes the matching record first, copies up to kKeptRecords other
 * records after it, and counts those left out. The whole file is replaced atomically, so records
 * saved by other windows survive.
 */
#include "repair_progress.h"

#include <QFileInfo>
#include <algorithm>

#include "platform/file_bytes.h"

namespace kerrow::repair {
namespace {

constexpr std::string_view kHeader = "Kerrow repair progress";
constexpr std::string_view kReport = "report ";
constexpr std::string_view kDone = "done ";

// The backslash is doubled first so an escaped newline stays different from a backslash followed
// by n; a board file name can then never break its record line, which Lines splits on '\n'.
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

std::string RecordLine(const ProgressKey& key) {
  return std::string(kReport) + key.ReportDigest + " " + Escape(key.BoardFile);
}

// The file's lines, without their line ends.
std::vector<std::string_view> Lines(std::string_view bytes) {
  // "a\r\n\nb\n" gives "a", "" and "b": a trailing line end adds no empty line.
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

// Space-separated words. "12 x7 0 99999999999 5" gives 12 and 5: a word not starting with a digit,
// zero, and values over INT32_MAX are dropped. Digits stop adding once past INT32_MAX, so the
// int64 never overflows. A word such as "7x" still yields 7.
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

}  // namespace

std::string ProgressPathFor(const std::string& reportPath) {
  return reportPath + ".krwdone";
}

std::vector<std::int32_t> ParseProgress(std::string_view bytes, const ProgressKey& key) {
  const std::string wanted = RecordLine(key);
  std::vector<std::int32_t> done;
  bool inRecord = false;
  for (const std::string_view line : Lines(bytes)) {
    // A record runs until the next report line. Several records with the same key have their
    // numbers merged, and sort plus unique leaves each line once.
    if (line.substr(0, kReport.size()) == kReport) {
      inRecord = line == wanted;
    } else if (inRecord && line.substr(0, kDone.size()) == kDone) {
      ParseNumbers(line.substr(kDone.size()), done);
    }
  }
  std::sort(done.begin(), done.end());
  done.erase(std::unique(done.begin(), done.end()), done.end());
  return done;
}

std::string FormatProgress(std::string_view earlier, const ProgressKey& key,
                           const std::vector<std::int32_t>& doneLines, std::int32_t* dropped) {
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
  int kept = 0;
  bool copying = false;
  // A record left out counts once it shows a done line.
  bool leftOut = false, leftOutCounted = false;
  if (dropped) *dropped = 0;
  // copying starts false, so the earlier header and anything before the first record are never
  // copied twice. The old record for this key is skipped because the new one above replaces it.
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
        // A left-out record counts once, and only if a done line of it holds a valid number.
        ++*dropped;
        leftOutCounted = true;
      }
    }
  }
  return out;
}

bool IsProgressFile(std::string_view bytes) {
  // Only the first bytes are split, enough for the header and a "\r\n"; an empty file has no lines
  // and fails.
  const std::vector<std::string_view> lines = Lines(bytes.substr(0, kHeader.size() + 2));
  return !lines.empty() && lines.front() == kHeader;
}

std::vector<std::int32_t> ReadProgress(const std::string& path, const ProgressKey& key) {
  // Only a file is read: a pipe at the name would hold the window forever.
  if (!QFileInfo(QString::fromStdString(path)).isFile()) return {};
  std::string bytes;
  std::string error;
  // Any read failure just means no restored marks.
  if (platform::ReadFileBytes(path, bytes, error) != platform::FileReadResult::Ok) return {};
  return ParseProgress(bytes, key);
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
  // This check comes before exists(), which follows the link.
  if (info.isSymLink()) return refuse("it is a link, not a progress file");
  std::string earlier;
  // A missing file is written fresh with only this key's record.
  if (info.exists()) {
    if (!info.isFile()) return refuse("it is not a file");
    std::string error;
    // The records of other boards in an unreadable file would be lost.
    if (platform::ReadFileBytes(path, earlier, error) != platform::FileReadResult::Ok)
      return refuse(error);
    if (!IsProgressFile(earlier)) return refuse("it is not a repair progress file");
  }
  std::vector<std::int32_t> lines = ParseProgress(earlier, key);
  // Changes are applied in order on the sorted list, and lower_bound keeps it sorted and free of
  // duplicates.
  for (const ProgressChange& change : changes) {
    const auto at = std::lower_bound(lines.begin(), lines.end(), change.Line);
    const bool recorded = at != lines.end() && *at == change.Line;
    if (change.Done && !recorded) lines.insert(at, change.Line);
    if (!change.Done && recorded) lines.erase(at);
  }
  std::int32_t dropped = 0;
  result.Save = platform::SaveFileAtomically(path, FormatProgress(earlier, key, lines, &dropped));
  // Dropped records are reported only when the write actually happened.
  if (result.Save.Ok) result.DroppedRecords = dropped;
  return result;
}

}  // namespace kerrow::repair
