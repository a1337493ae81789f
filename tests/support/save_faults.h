#pragma once
// Failures of the platform's atomic save, injected through its seam: tests
// run as root, whom folder permissions do not stop, so a read-only folder or
// a full disk cannot be made for real.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/safe_save.h"

namespace testsupport {

// Fails the given stage of every save while it lives and records the stages
// the saves reached.
class InjectedSaveFault {
 public:
  explicit InjectedSaveFault(platform::SaveStage failing) : failing_(failing) {
    platform::SetSaveFaultHook([this](platform::SaveStage stage) {
      reached_.push_back(stage);
      return stage == failing_;
    });
  }
  ~InjectedSaveFault() { platform::SetSaveFaultHook(nullptr); }
  InjectedSaveFault(const InjectedSaveFault&) = delete;
  InjectedSaveFault& operator=(const InjectedSaveFault&) = delete;

  bool Reached(platform::SaveStage stage) const {
    return std::find(reached_.begin(), reached_.end(), stage) != reached_.end();
  }
  // How many times the failing stage was reached (and failed).
  int Failures() const {
    return static_cast<int>(std::count(reached_.begin(), reached_.end(), failing_));
  }

 private:
  platform::SaveStage failing_;
  std::vector<platform::SaveStage> reached_;
};

struct SaveFaultCase {
  const char* situation;
  platform::SaveStage stage;
  const char* told;  // part of the error text
};

inline const SaveFaultCase kSaveFaults[] = {
    {"read-only folder: no temporary file", platform::SaveStage::Open, "Permission denied"},
    {"full disk: write fails", platform::SaveStage::Write, "No space left on device"},
    {"failing disk: flush fails", platform::SaveStage::Flush, "Input/output error"},
    {"read-only folder: rename refused", platform::SaveStage::Rename, "Permission denied"},
};

// The names of the files in a folder, sorted.
inline std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace testsupport
