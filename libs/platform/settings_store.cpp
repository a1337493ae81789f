#include "settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "conversions.h"
#include "safe_save.h"

namespace platform {
namespace {

// The INI layout: one section per registry key, named by the key text as
// given ("[Software\Kerrow\Config]"), one "Name=value" line per value.
// Section and value names match without regard to case, as registry names
// do. Lines the store does not understand (comments, other sections) are
// kept as they were when the file is written back.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return false;
  }
  return true;
}

// Section name of a "[...]" line, or nullopt.
std::optional<std::string_view> SectionOf(std::string_view line) {
  line = Trim(line);
  if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
    return Trim(line.substr(1, line.size() - 2));
  return std::nullopt;
}

// Name and value of a "name=value" line.
bool EntryOf(std::string_view line, std::string_view& name, std::string_view& value) {
  std::string_view t = Trim(line);
  if (t.empty() || t.front() == ';' || t.front() == '#') return false;
  std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) return false;
  name = Trim(t.substr(0, eq));
  value = Trim(t.substr(eq + 1));
  return true;
}

class IniSettingsStore : public SettingsStore {
 public:
  explicit IniSettingsStore(std::string path) : path_(std::move(path)) {}

  ReadResult ReadInteger(const std::string& key, const std::string& name,
                         std::int32_t& value) override {
    std::vector<std::string> lines;
    std::string error;
    if (!Load(lines, error)) return ReadResult::Missing;
    return Find(lines, key, name, value);
  }

  void ReadIntegers(const std::string& key, std::vector<IntegerRead>& reads) override {
    std::vector<std::string> lines;
    std::string error;
    const bool loaded = Load(lines, error);
    for (IntegerRead& read : reads)
      read.Result = loaded ? Find(lines, key, read.Name, read.Value) : ReadResult::Missing;
  }

  bool WriteIntegers(const std::string& key,
                     const std::vector<std::pair<std::string, std::int32_t>>& values,
                     std::string& error) override {
    std::vector<std::string> lines;
    if (!Load(lines, error)) return false;
    for (const auto& [name, value] : values) Set(lines, key, name, std::to_string(value));

    QString folder = QFileInfo(QString::fromStdString(path_)).absolutePath();
    if (!QDir().mkpath(folder)) {
      error = "Cannot save \"" + path_ + "\": cannot create the folder \"" + folder.toStdString() +
              "\"";
      return false;
    }
    std::string content;
    for (const std::string& line : lines) content += line + "\n";
    SaveResult saved = SaveFileAtomically(path_, content);
    if (!saved.Ok) {
      error = saved.Error;
      return false;
    }
    return true;
  }

 private:
  // Lines of the file; a missing file is empty. False (with a message) when
  // the file exists but cannot be read: writing then would lose its content.
  bool Load(std::vector<std::string>& lines, std::string& error) const {
    lines.clear();
    const QString path = QString::fromStdString(path_);
    QFileInfo info(path);
    if (!info.exists()) return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
      error = "Cannot read \"" + path_ + "\": " + file.errorString().toStdString();
      return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
      error = "Cannot read \"" + path_ + "\"";
      return false;
    }
    std::string_view rest(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    while (!rest.empty()) {
      const std::size_t lf = rest.find('\n');
      std::string_view line = rest.substr(0, lf);
      rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      lines.emplace_back(line);
    }
    return true;
  }

  // The first value of that name in any section of that key.
  static ReadResult Find(const std::vector<std::string>& lines, const std::string& key,
                         const std::string& name, std::int32_t& value) {
    bool inSection = false;
    for (const std::string& line : lines) {
      if (auto section = SectionOf(line)) {
        inSection = SameName(*section, key);
        continue;
      }
      std::string_view n, v;
      if (inSection && EntryOf(line, n, v) && SameName(n, name)) {
        std::optional<std::int32_t> parsed = StrToInt(v);
        if (!parsed) return ReadResult::NotInteger;
        value = *parsed;
        return ReadResult::Ok;
      }
    }
    return ReadResult::Missing;
  }

  static void Set(std::vector<std::string>& lines, const std::string& key, const std::string& name,
                  const std::string& value) {
    std::string entry = name + "=" + value;
    bool inSection = false;
    std::size_t lastEntry = std::string::npos;  // insertion point in the section
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (auto section = SectionOf(lines[i])) {
        if (inSection) break;
        inSection = SameName(*section, key);
        if (inSection) lastEntry = i;
        continue;
      }
      if (!inSection) continue;
      std::string_view n, v;
      if (EntryOf(lines[i], n, v)) {
        if (SameName(n, name)) {
          lines[i] = entry;
          return;
        }
      }
      if (!Trim(lines[i]).empty()) lastEntry = i;
    }
    if (lastEntry != std::string::npos) {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastEntry + 1), entry);
      return;
    }
    if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
    lines.push_back("[" + key + "]");
    lines.push_back(entry);
  }

  std::string path_;
};

// The registry through QSettings. Values are written as 32-bit integers
// (QSettings makes them REG_DWORD values); a value read back may be an
// integer of the registry, or text where the format has no types (QSettings'
// INI files) or someone stored a string.
class QSettingsStore : public SettingsStore {
 public:
  // open makes a fresh QSettings at the root the keys start from, so every
  // call sees the store as it is now.
  using Opener = std::function<std::unique_ptr<QSettings>()>;
  // location names the store in messages; keyed adds the key to it (the
  // registry, where the key is the place).
  QSettingsStore(Opener open, std::string location, bool keyed)
      : open_(std::move(open)), location_(std::move(location)), keyed_(keyed) {}

  ReadResult ReadInteger(const std::string& key, const std::string& name,
                         std::int32_t& value) override {
    std::vector<IntegerRead> reads = {{name, value}};
    ReadIntegers(key, reads);
    if (reads[0].Result == ReadResult::Ok) value = reads[0].Value;
    return reads[0].Result;
  }

  void ReadIntegers(const std::string& key, std::vector<IntegerRead>& reads) override {
    std::unique_ptr<QSettings> settings = open_();
    // A store that cannot be read answers as an empty one: the defaults.
    const bool readable = settings->status() == QSettings::NoError;
    settings->beginGroup(Group(key));
    for (IntegerRead& read : reads) {
      read.Result = ReadResult::Missing;
      if (!readable) continue;
      const QVariant stored = settings->value(QString::fromStdString(read.Name));
      if (!stored.isValid()) continue;
      std::optional<std::int32_t> parsed = ToInt32(stored);
      read.Result = parsed ? ReadResult::Ok : ReadResult::NotInteger;
      if (parsed) read.Value = *parsed;
    }
  }

  bool WriteIntegers(const std::string& key,
                     const std::vector<std::pair<std::string, std::int32_t>>& values,
                     std::string& error) override {
    std::unique_ptr<QSettings> settings = open_();
    settings->beginGroup(Group(key));
    for (const auto& [name, value] : values)
      settings->setValue(QString::fromStdString(name), static_cast<int>(value));
    settings->endGroup();
    settings->sync();
    const std::string where =
        "Cannot save \"" + (keyed_ ? location_ + "\\" + key : location_) + "\"";
    switch (settings->status()) {
      case QSettings::NoError:
        return true;
      case QSettings::AccessError:
        error = where + ": access denied";
        return false;
      case QSettings::FormatError:
        error = where + ": the stored settings are not readable";
        return false;
    }
    error = where;
    return false;
  }

 private:
  // QSettings separates keys with "/"; the registry's key text uses "\".
  static QString Group(const std::string& key) {
    return QString::fromStdString(key).replace('\\', '/');
  }

  static std::optional<std::int32_t> ToInt32(const QVariant& stored) {
    switch (stored.typeId()) {
      case QMetaType::Int:
        return stored.toInt();
      // A DWORD holds 32 bits; a colour value above 0x7FFFFFFF reads back as
      // the same bits.
      case QMetaType::UInt:
        return static_cast<std::int32_t>(stored.toUInt());
      case QMetaType::QString:
        return StrToInt(stored.toString().toStdString());
      case QMetaType::QByteArray:
        return StrToInt(stored.toByteArray().toStdString());
      default:
        return std::nullopt;  // another type: a 64-bit value, binary data, a list
    }
  }

  Opener open_;
  std::string location_;
  bool keyed_;
};

}  // namespace

std::unique_ptr<SettingsStore> OpenIniSettings(const std::string& path) {
  return std::make_unique<IniSettingsStore>(path);
}

std::unique_ptr<SettingsStore> OpenQSettingsIniFile(const std::string& path) {
  const QString file = QString::fromStdString(path);
  return std::make_unique<QSettingsStore>(
      [file] { return std::make_unique<QSettings>(file, QSettings::IniFormat); }, path, false);
}

std::unique_ptr<SettingsStore> OpenUserSettings() {
#if defined(Q_OS_WIN)
  return std::make_unique<QSettingsStore>(
      [] { return std::make_unique<QSettings>("HKEY_CURRENT_USER", QSettings::NativeFormat); },
      "HKEY_CURRENT_USER", true);
#else
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return OpenIniSettings((base + "/Kerrow/Kerrow.ini").toStdString());
#endif
}

}  // namespace platform
