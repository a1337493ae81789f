#pragma once
// The repair list a window shows: a report resolved against the open board,
// with each item's done mark kept in the report's progress file.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board_data.h"
#include "repair_progress.h"
#include "repair_report.h"
#include "repair_resolver.h"

namespace kerrow::repair {

class RepairList {
 public:
  // Reads the report, resolves it with the open board's index (built once
  // for that board) and restores the done marks recorded for the same
  // report content and boardFile. On a problem the list is left as it was.
  ReportReadResult Load(const std::string& reportPath, const std::string& boardFile,
                        const BoardIndex& index);
  // A report that is no file (pasted text): nothing is saved or restored.
  ReportReadResult LoadText(std::string_view text, const BoardIndex& index);
  // Resolves the items again with another board's index (marks stay; the
  // caller loads the list again to restore another board's progress).
  void Resolve(const BoardIndex& index);
  void Clear();

  bool Loaded() const { return loaded_; }
  const RepairReport& Report() const { return report_; }
  std::int32_t Size() const { return static_cast<std::int32_t>(report_.Items.size()); }
  const RepairItem& Item(std::int32_t i) const {
    return report_.Items[static_cast<std::size_t>(i)];
  }
  bool Done(std::int32_t i) const { return done_[static_cast<std::size_t>(i)] != 0; }
  std::int32_t DoneCount() const { return doneCount_; }
  // Empty for a list from pasted text.
  const std::string& ProgressPath() const { return progressPath_; }

  // Marks item i done or not done and saves the progress at once. Returns
  // what to tell the user: the error of the first save that failed since
  // the list was loaded, empty otherwise (later failures are not told
  // again; every change still tries to save). The mark is kept either way.
  // The change (with those of earlier saves that failed) is applied to the
  // progress file as it is then, so the marks another window saved for the
  // same report and board stay there.
  std::string SetDone(std::int32_t i, bool done);
  // How many older records with done marks a save since the load left out of
  // the file (it keeps kKeptRecords besides this list's), once: 0 when none
  // or when already taken.
  std::int32_t TakeDroppedRecords();

 private:
  ReportReadResult Adopt(ReportReadResult read, RepairReport& report, const BoardIndex& index);

  RepairReport report_;
  std::vector<std::uint8_t> done_;
  std::int32_t doneCount_ = 0;
  std::string progressPath_;
  ProgressKey key_;
  bool loaded_ = false;
  bool saveFailureTold_ = false;
  bool dropTold_ = false;
  std::int32_t droppedToTell_ = 0;
  std::vector<ProgressChange> unsaved_;  // changes no save has taken yet
};

}  // namespace kerrow::repair
