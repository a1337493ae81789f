#pragma once
// Stand-in for the registry: named 32-bit integer values under a key such as
// "Software\\Kerrow\\Config". On Windows they live in the registry itself,
// under the current user (the machine-wide key needs administrator rights to
// write); elsewhere the same key and value names live in an INI file at the
// user's configuration location.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

enum class ReadResult { Ok, Missing, NotInteger };

// One value of a batch read: Name goes in; Result comes out, and Value too
// when Result is Ok (otherwise Value keeps what the caller put there).
struct IntegerRead {
  std::string Name;
  std::int32_t Value = 0;
  ReadResult Result = ReadResult::Missing;
};

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // Missing: no such value. NotInteger: a value is stored but is not a
  // 32-bit integer; value is left unchanged then.
  virtual ReadResult ReadInteger(const std::string& key, const std::string& name,
                                 std::int32_t& value) = 0;
  // Each read as ReadInteger would give it, from one reading of the store.
  virtual void ReadIntegers(const std::string& key, std::vector<IntegerRead>& reads) = 0;
  // Writes the values as one save: either all of them reach the file or the
  // earlier file stays as it was. False with a message naming the file and
  // the failure.
  virtual bool WriteIntegers(const std::string& key,
                             const std::vector<std::pair<std::string, std::int32_t>>& values,
                             std::string& error) = 0;
};

// The user's settings: on Windows the registry of the current user
// (HKEY_CURRENT_USER), elsewhere "Kerrow/Kerrow.ini" under the configuration
// folder.
std::unique_ptr<SettingsStore> OpenUserSettings();
// Settings in a given INI file (tests, tools).
std::unique_ptr<SettingsStore> OpenIniSettings(const std::string& path);
// The registry store's code run on a file in QSettings' own INI format, so
// that it is tested on every system.
std::unique_ptr<SettingsStore> OpenQSettingsIniFile(const std::string& path);

}  // namespace platform
