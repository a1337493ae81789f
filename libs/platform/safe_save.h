#pragma once
// Every file the viewers write (initial-state, .con, settings) goes through
// here: the content is written to a temporary file beside the target, synced
// to the disk and renamed into place, so an interrupted or failed save never
// leaves a truncated file and never harms the earlier one.
#include <QString>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class SaveStage { Open, Write, Flush, Rename };

struct SaveResult {
  bool Ok = false;
  std::string Error;  // names the file and what failed; empty when Ok
};

SaveResult SaveFileAtomically(const QString& path, std::string_view content);
// path in UTF-8, as the programs keep paths in plain strings.
SaveResult SaveFileAtomically(const std::string& path, std::string_view content);

// Test seam: when set, called before each stage; returning true makes that
// stage fail as the operating system would (read-only folder, full disk).
using SaveFaultHook = std::function<bool(SaveStage)>;
void SetSaveFaultHook(SaveFaultHook hook);

// Test seam: when set, told the folder each successful save synced.
using FolderSyncHook = std::function<void(const QString& folder)>;
void SetFolderSyncHook(FolderSyncHook hook);

}  // namespace platform
