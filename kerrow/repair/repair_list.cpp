/*
 * Keeps one loaded repair report together with a done flag per item and the count of done items.
 * Load and LoadText both go through Adopt, which resets every mark and flag. Load then restores
 * marks from the report's progress file, found by report digest and board file. SetDone changes
 * one mark and saves right away. A change that fails to save is kept in unsaved_ and retried with
 * the next save. The told flags make a save error and a drop count reach the caller only once per
 * load.
 */
#include "repair_list.h"

#include <algorithm>
#include <utility>

namespace kerrow::repair {

// A failed read returns before any member changes, so the list on show stays as it was; on success
// the caller's report is moved from.
ReportReadResult RepairList::Adopt(ReportReadResult read, RepairReport& report,
                                   const BoardIndex& index) {
  if (!read.Ok()) return read;
  ResolveReport(index, report);
  report_ = std::move(report);
  // One byte per item, all cleared: marks from an earlier report never carry over.
  done_.assign(report_.Items.size(), 0);
  doneCount_ = 0;
  loaded_ = true;
  saveFailureTold_ = false;
  dropTold_ = false;
  droppedToTell_ = 0;
  unsaved_.clear();
  return read;
}

ReportReadResult RepairList::Load(const std::string& reportPath, const std::string& boardFile,
                                  const BoardIndex& index) {
  RepairReport report;
  ReportReadResult read = ReadRepairReport(reportPath, report);
  if (!read.Ok()) return read;
  read = Adopt(std::move(read), report, index);
  progressPath_ = ProgressPathFor(reportPath);
  // Marks are restored only for the same report content on the same board file.
  key_ = {report_.Digest, boardFile};
  // Items are in line order, so each recorded line is found by halving.
  for (const std::int32_t line : ReadProgress(progressPath_, key_)) {
    // The binary search relies on Items being sorted by Line. Recorded lines that match no item
    // are ignored, and ParseProgress returns each line once, so doneCount_ is not counted twice.
    const auto it =
        std::lower_bound(report_.Items.begin(), report_.Items.end(), line,
                         [](const RepairItem& item, std::int32_t l) { return item.Line < l; });
    if (it != report_.Items.end() && it->Line == line) {
      done_[static_cast<std::size_t>(it - report_.Items.begin())] = 1;
      ++doneCount_;
    }
  }
  return read;
}

ReportReadResult RepairList::LoadText(std::string_view text, const BoardIndex& index) {
  RepairReport report;
  ReportReadResult read = ParseRepairReport(text, report);
  if (!read.Ok()) return read;
  read = Adopt(std::move(read), report, index);
  progressPath_.clear();
  key_ = {};
  return read;
}

void RepairList::Resolve(const BoardIndex& index) {
  ResolveReport(index, report_);
}

// Resets every field to its default, so Loaded() turns false.
void RepairList::Clear() {
  *this = RepairList();
}

std::string RepairList::SetDone(std::int32_t i, bool done) {
  // An out-of-range index, or a mark already in that state, changes nothing and saves nothing.
  if (i < 0 || i >= Size() || Done(i) == done) return {};
  done_[static_cast<std::size_t>(i)] = done ? 1 : 0;
  doneCount_ += done ? 1 : -1;
  if (progressPath_.empty()) return {};
  // Only this list's own changes go to the file, so another window's marks
  // there stay; those of failed saves go with the next one.
  const std::int32_t line = report_.Items[static_cast<std::size_t>(i)].Line;
  // Only the newest change per line is kept: done and then undone before a successful save leaves
  // just {line, false}.
  unsaved_.erase(std::remove_if(unsaved_.begin(), unsaved_.end(),
                                [line](const ProgressChange& c) { return c.Line == line; }),
                 unsaved_.end());
  unsaved_.push_back({line, done});
  const ProgressSaved saved = SaveProgressChanges(progressPath_, key_, unsaved_);
  if (saved.Save.Ok) unsaved_.clear();
  // Only the first save since the load that reports dropped records sets the count to tell.
  if (saved.DroppedRecords > 0 && !dropTold_) {
    dropTold_ = true;
    droppedToTell_ = saved.DroppedRecords;
  }
  // Empty when the save worked or when a failure was already told once.
  if (saved.Save.Ok || saveFailureTold_) return {};
  saveFailureTold_ = true;
  return saved.Save.Error;
}

std::int32_t RepairList::TakeDroppedRecords() {
  // Returns the count once, then 0 until the list is loaded again.
  const std::int32_t dropped = droppedToTell_;
  droppedToTell_ = 0;
  return dropped;
}

}  // namespace kerrow::repair
