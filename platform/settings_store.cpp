#include "settings_store.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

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
    QFileInfo info(QString::fromStdString(path_));
    if (!info.exists()) return true;
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
      error = "Cannot read \"" + path_ + "\": " + std::strerror(errno);
      return false;
    }
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    if (in.bad()) {
      error = "Cannot read \"" + path_ + "\"";
      return false;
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

}  // namespace

std::unique_ptr<SettingsStore> OpenIniSettings(const std::string& path) {
  return std::make_unique<IniSettingsStore>(path);
}

std::unique_ptr<SettingsStore> OpenUserSettings() {
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return OpenIniSettings((base + "/Kerrow/Kerrow.ini").toStdString());
}

}  // namespace platform
