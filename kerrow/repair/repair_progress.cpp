#include "repair_progress.h"

#include <QFileInfo>
#include <algorithm>

#include "platform/file_bytes.h"

namespace kerrow::repair {
namespace {

constexpr std::string_view kHeader = "Kerrow repair progress";
constexpr std::string_view kReport = "report ";
constexpr std::string_view kDone = "done ";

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

}  // namespace

std::string ProgressPathFor(const std::string& reportPath) {
  return reportPath + ".krwdone";
}

std::vector<std::int32_t> ParseProgress(std::string_view bytes, const ProgressKey& key) {
  const std::string wanted = RecordLine(key);
  std::vector<std::int32_t> done;
  bool inRecord = false;
  for (const std::string_view line : Lines(bytes)) {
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
                           const std::vector<std::int32_t>& doneLines) {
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
  for (const std::string_view line : Lines(earlier)) {
    if (line.substr(0, kReport.size()) == kReport) {
      copying = line != wanted && kept < kKeptRecords;
      if (copying) ++kept;
    }
    if (copying) {
      out.append(line.data(), line.size());
      out += '\n';
    }
  }
  return out;
}

std::vector<std::int32_t> ReadProgress(const std::string& path, const ProgressKey& key) {
  std::string bytes;
  std::string error;
  if (platform::ReadFileBytes(path, bytes, error) != platform::FileReadResult::Ok) return {};
  return ParseProgress(bytes, key);
}

platform::SaveResult WriteProgress(const std::string& path, const ProgressKey& key,
                                   const std::vector<std::int32_t>& doneLines) {
  std::string earlier;
  std::string error;
  if (platform::ReadFileBytes(path, earlier, error) != platform::FileReadResult::Ok) {
    // Only a missing file may be replaced without being read: the records
    // of other boards in an unreadable one would be lost.
    const QFileInfo info(QString::fromStdString(path));
    if (info.exists() || info.isSymLink()) {
      platform::SaveResult refused;
      refused.Error = "Cannot save \"" + path + "\": " + error;
      return refused;
    }
    earlier.clear();
  }
  return platform::SaveFileAtomically(path, FormatProgress(earlier, key, doneLines));
}

}  // namespace kerrow::repair
