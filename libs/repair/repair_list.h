#pragma once
// The repair list a window shows: a report resolved against the open board,
// with each item's done mark kept in the report's progress file.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
  // When the report changed since its progress was saved for boardFile,
  // the ticks of the version saved last follow their lines' texts: the n-th
  // line of a text gets the n-th tick of that text; TicksNotCarried counts
  // those that found no line (and those of older files, which kept no text).
  //
  // A report that is no file (pasted text): with a progressFolder, its
  // progress is kept there in a file named by the text's digest, so the
  // same text pasted again gets its ticks back; without one, nothing is
  // saved or restored.
  ReportReadResult LoadText(std::string_view text, const BoardIndex& index);
  ReportReadResult LoadText(std::string_view text, const std::string& boardFile,
                            const BoardIndex& index, const std::string& progressFolder);
  // Resolves the items again with another board's index (marks stay; the
  // caller loads the list again to restore another board's progress).
  void Resolve(const BoardIndex& index);
  void Clear();
  // The board the ticks are kept for changes (the same board file with
  // another serial): the list's ticks become those saved for it, none when
  // none were. Changes not saved yet are saved for the board before.
  void Rekey(const std::string& boardFile);

  bool Loaded() const { return loaded_; }
  const RepairReport& Report() const { return report_; }
  std::int32_t Size() const { return static_cast<std::int32_t>(report_.Items.size()); }
  const RepairItem& Item(std::int32_t i) const {
    return report_.Items[static_cast<std::size_t>(i)];
  }
  bool Done(std::int32_t i) const { return done_[static_cast<std::size_t>(i)] != 0; }
  std::int32_t DoneCount() const { return doneCount_; }
  // Empty for a list from pasted text that is not kept.
  const std::string& ProgressPath() const { return progressPath_; }
  // Ticks of the report's earlier version that no line of this one took.
  std::int32_t TicksNotCarried() const { return notCarried_; }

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
  // Restores key_'s ticks from the progress file, or carries an earlier
  // version's over.
  void Restore();
  void CarryOver(const ProgressRecord& earlier);
  LineMark MarkOf(std::int32_t i) const;
  std::string Save();

  RepairReport report_;
  std::vector<std::uint8_t> done_;
  // Which line of its text each item is (1 for the first).
  std::vector<std::int32_t> occurrence_;
  std::int32_t notCarried_ = 0;
  std::string progressFolder_;  // made when first saved to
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
