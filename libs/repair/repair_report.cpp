#include "repair_report.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <exception>

#include "platform/file_bytes.h"
#include "platform/board_text.h"

namespace kerrow::repair {

bool LooksLikeValue(std::string_view token) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // p n u m k K M G, and R (ohms) as European parts lists write it.
  const auto multiplier = [](char c) { return c != 0 && std::strchr("pnumkKMGR", c) != nullptr; };
  // Farads, henries, volts, amperes, watts, hertz; "ohm" for resistors.
  const auto unit = [](std::string_view u) {
    return u.empty() || u == "F" || u == "H" || u == "V" || u == "A" || u == "W" || u == "Hz" ||
           u == "ohm";
  };
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t from = i;
    while (i < token.size() && digit(token[i])) ++i;
    return i > from;
  };
  if (!digits()) return false;
  if (i < token.size() && token[i] == '.') {
    ++i;
    if (!digits()) return false;
  }
  if (i == token.size()) return false;  // a bare number: a nail or a net
  const bool decimal = token.substr(0, i).find('.') != std::string_view::npos;
  if (!unit(token.substr(i))) {
    if (!multiplier(token[i])) return false;
    ++i;
    // "4u7": the multiplier as the decimal point, never after another one.
    if (digits() && decimal) return false;
  }
  return unit(token.substr(i));
}
namespace {

// Binary data is told by its NUL bytes, or by control bytes making up more
// than an eighth of the start of the file (tabs, line ends, form feeds and
// ESC, which coloured tester logs hold, do not count).
constexpr std::size_t kControlWindow = 65536;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}
bool IsSeparator(char c) {
  return IsBlank(c) || c == ',' || c == ';';
}

QStringDecoder Big5Decoder() {
  return QStringDecoder("Big5", QStringDecoder::Flag::Stateless);
}

ReportEncoding EncodingOf(const RepairReport& report) {
  bool utf8 = true;
  for (const RepairItem& item : report.Items)
    if (!platform::IsUtf8(item.Text)) {
      utf8 = false;
      break;
    }
  if (utf8) return ReportEncoding::Utf8;
  // Stateless: each line decodes on its own, as it is shown.
  QStringDecoder big5 = Big5Decoder();
  if (!big5.isValid()) return ReportEncoding::Latin1;
  for (const RepairItem& item : report.Items) {
    const QString line =
        big5.decode(QByteArrayView(item.Text.data(), static_cast<qsizetype>(item.Text.size())));
    if (big5.hasError()) return ReportEncoding::Latin1;
    // Bytes Big5 leaves unassigned come back as replacement or private-use
    // characters rather than errors: no tester writes those.
    for (const QChar ch : line)
      if (ch == QChar::ReplacementCharacter || (ch.unicode() >= 0xE000 && ch.unicode() <= 0xF8FF))
        return ReportEncoding::Latin1;
  }
  return ReportEncoding::Big5;
}

class ReportParser {
 public:
  explicit ReportParser(RepairReport& report) : report_(report) {}

  // Takes the next piece of the input; false once no more is wanted (a cap
  // was reached or the input is not text).
  bool Feed(std::string_view chunk) {
    if (stopped_) return false;
    if (first_) {
      first_ = false;
      utf16_ = chunk.size() >= 2 && ((static_cast<unsigned char>(chunk[0]) == 0xFF &&
                                      static_cast<unsigned char>(chunk[1]) == 0xFE) ||
                                     (static_cast<unsigned char>(chunk[0]) == 0xFE &&
                                      static_cast<unsigned char>(chunk[1]) == 0xFF));
      // A UTF-8 byte-order mark is no part of the first token.
      if (chunk.substr(0, 3) == "\xEF\xBB\xBF") {
        hash_.addData(QByteArrayView(chunk.data(), 3));
        consumed_ += 3;
        chunk.remove_prefix(3);
      }
    }
    std::size_t start = 0;
    std::size_t i = 0;
    const std::size_t n = chunk.size();
    if (pendingCr_ && n > 0) {
      pendingCr_ = false;
      if (chunk[0] == '\n') start = i = 1;
    }
    for (; i < n; ++i) {
      const char c = chunk[i];
      if (static_cast<unsigned char>(c) >= 0x20) continue;
      if (c == '\n' || c == '\r') {
        EndLine(chunk.substr(start, i - start));
        if (c == '\r') {
          if (i + 1 < n) {
            if (chunk[i + 1] == '\n') ++i;
          } else {
            pendingCr_ = true;
          }
        }
        start = i + 1;
        if (stopped_) {
          Consume(chunk.substr(0, start));
          return false;
        }
        continue;
      }
      if (c == '\0') {
        nulAt_ = consumed_ + i;
        stopped_ = true;
        return false;
      }
      if (!IsBlank(c) && c != 0x1B && consumed_ + i < kControlWindow) ++controls_;
    }
    Keep(chunk.substr(start));
    Consume(chunk);
    return true;
  }

  // The input ended: a last line without a line end is still a line.
  ReportReadResult Finish(const std::string& name) {
    if (!stopped_ && carryStarted_) EndLine({});
    ReportReadResult result;
    if (nulAt_ >= 0 || controls_ * 8 > std::min(consumed_, kControlWindow)) {
      result.Problem = ReportProblem::NotText;
      if (utf16_) {
        result.Message = name +
                         " is UTF-16 text; save the report as UTF-8 (or one byte per "
                         "character) to open it";
      } else if (nulAt_ >= 0) {
        result.Message = name + " is not a plain-text report: it holds a NUL byte at offset " +
                         std::to_string(nulAt_);
      } else {
        result.Message = name + " is not a plain-text report: it is mostly control bytes";
      }
      report_ = RepairReport();
      return result;
    }
    report_.Digest = hash_.result().toHex().toStdString();
    report_.Encoding = EncodingOf(report_);
    return result;
  }

 private:
  void Consume(std::string_view bytes) {
    hash_.addData(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    consumed_ += bytes.size();
  }

  // Part of a line whose end lies in a later chunk.
  void Keep(std::string_view part) {
    if (part.empty()) return;
    carryStarted_ = true;
    const std::size_t room = kReportLineCap - carry_.size();
    if (part.size() > room) {
      carryCut_ = true;
      part = part.substr(0, room);
    }
    carry_.append(part.data(), part.size());
  }

  void EndLine(std::string_view tail) {
    ++line_;
    if (carryStarted_) {
      Keep(tail);
      const bool cut = carryCut_;
      Line(carry_, cut);
      carry_.clear();
      carryCut_ = false;
      carryStarted_ = false;
    } else {
      const bool cut = tail.size() > kReportLineCap;
      Line(cut ? tail.substr(0, kReportLineCap) : tail, cut);
    }
  }

  void Line(std::string_view text, bool cut) {
    std::size_t p = 0;
    while (p < text.size() && IsBlank(text[p])) ++p;
    if (p == text.size()) return;
    // "# board 42" is a comment; "#12 open" names nail 12.
    if (text[p] == '#' && (p + 1 == text.size() || IsBlank(text[p + 1]))) return;
    if (report_.Items.size() >= static_cast<std::size_t>(kReportItemCap) ||
        textBytes_ + text.size() > kReportTextCap) {
      report_.Truncated = true;
      stopped_ = true;
      return;
    }
    textBytes_ += text.size();
    RepairItem& item = report_.Items.emplace_back();
    item.Line = line_;
    item.Text.assign(text.data(), text.size());
    if (cut) report_.CutLines.push_back(line_);
    const std::size_t n = text.size();
    while (p < n) {
      while (p < n && IsSeparator(text[p])) ++p;
      const std::size_t begin = p;
      while (p < n && !IsSeparator(text[p])) ++p;
      if (p > begin) {
        item.Tokens.push_back(
            {static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(p - begin)});
      }
    }
  }

  RepairReport& report_;
  QCryptographicHash hash_{QCryptographicHash::Sha256};
  std::string carry_;
  bool carryCut_ = false;
  bool carryStarted_ = false;
  bool pendingCr_ = false;
  bool first_ = true;
  bool utf16_ = false;
  bool stopped_ = false;
  std::int32_t line_ = 0;
  std::size_t consumed_ = 0;
  std::size_t textBytes_ = 0;
  std::size_t controls_ = 0;
  long long nulAt_ = -1;
};

}  // namespace

ReportReadResult ParseRepairReport(std::string_view bytes, RepairReport& report,
                                   const std::string& name) {
  report = RepairReport();
  try {
    ReportParser parser(report);
    parser.Feed(bytes);
    return parser.Finish(name);
  } catch (const std::exception&) {  // bad_alloc, length_error
    report = RepairReport();
    return {ReportProblem::OutOfMemory, "not enough memory to read " + name};
  }
}

ReportReadResult ReadRepairReport(const std::string& path, RepairReport& report) {
  report = RepairReport();
  QFile file;
  std::string reason;
  if (!platform::OpenFileByName(file, path, reason))
    return {ReportProblem::CannotOpen, "cannot open " + path + ": " + reason};
  // Read in pieces: a huge file is read only as far as the caps reach.
  try {
    ReportParser parser(report);
    // A small file needs no megabyte buffer (one more byte sees its end).
    std::size_t piece = 1u << 20;
    if (!file.isSequential() && file.size() >= 0)
      piece = std::min<std::size_t>(piece, static_cast<std::size_t>(file.size()) + 1);
    std::string chunk(piece, '\0');
    for (;;) {
      const qint64 got = file.read(chunk.data(), static_cast<qint64>(chunk.size()));
      if (got < 0) {
        report = RepairReport();
        return {ReportProblem::CannotOpen,
                "cannot read " + path + ": " + file.errorString().toStdString()};
      }
      if (got == 0 || !parser.Feed(std::string_view(chunk.data(), static_cast<std::size_t>(got))))
        break;
    }
    return parser.Finish(path);
  } catch (const std::exception&) {  // bad_alloc, length_error
    report = RepairReport();
    return {ReportProblem::OutOfMemory, "not enough memory to read " + path};
  }
}

QString ReportText(const RepairReport& report, std::string_view bytes) {
  if (report.Encoding != ReportEncoding::Big5) return platform::BoardText(bytes);
  QStringDecoder big5 = Big5Decoder();
  return big5.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string ReportTextUtf8(const RepairReport& report, std::string_view bytes) {
  if (report.Encoding != ReportEncoding::Big5) return platform::BoardTextUtf8(bytes);
  return ReportText(report, bytes).toStdString();
}

}  // namespace kerrow::repair
