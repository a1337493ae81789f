#include "repair_list.h"

#include <QDir>
#include <QString>
#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace kerrow::repair {

ReportReadResult RepairList::Adopt(ReportReadResult read, RepairReport& report,
                                   const BoardIndex& index) {
  if (!read.Ok()) return read;
  ResolveReport(index, report);
  report_ = std::move(report);
  done_.assign(report_.Items.size(), 0);
  doneCount_ = 0;
  occurrence_.assign(report_.Items.size(), 1);
  std::unordered_map<std::string_view, std::int32_t> seen;
  for (std::size_t i = 0; i < report_.Items.size(); ++i)
    occurrence_[i] = ++seen[std::string_view(report_.Items[i].Text)];
  notCarried_ = 0;
  progressFolder_.clear();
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
  key_ = {report_.Digest, boardFile};
  Restore();
  return read;
}

ReportReadResult RepairList::LoadText(std::string_view text, const BoardIndex& index) {
  return LoadText(text, std::string(), index, std::string());
}

ReportReadResult RepairList::LoadText(std::string_view text, const std::string& boardFile,
                                      const BoardIndex& index, const std::string& progressFolder) {
  RepairReport report;
  ReportReadResult read = ParseRepairReport(text, report);
  if (!read.Ok()) return read;
  read = Adopt(std::move(read), report, index);
  progressPath_.clear();
  key_ = {};
  if (progressFolder.empty()) return read;
  progressFolder_ = progressFolder;
  progressPath_ = progressFolder + "/" + report_.Digest + ".krwdone";
  key_ = {report_.Digest, boardFile};
  Restore();
  return read;
}

void RepairList::Restore() {
  const std::string bytes = ReadProgressFile(progressPath_);
  const ProgressRecord record = ParseProgressRecord(bytes, key_);
  if (!record.Found) {
    CarryOver(ParseEarlierVersion(bytes, key_));
    return;
  }
  // Items are in line order, so each recorded line is found by halving.
  for (const std::int32_t line : record.DoneLines) {
    const auto it =
        std::lower_bound(report_.Items.begin(), report_.Items.end(), line,
                         [](const RepairItem& item, std::int32_t l) { return item.Line < l; });
    if (it != report_.Items.end() && it->Line == line) {
      done_[static_cast<std::size_t>(it - report_.Items.begin())] = 1;
      ++doneCount_;
    }
  }
}

void RepairList::CarryOver(const ProgressRecord& earlier) {
  if (!earlier.Found || earlier.DoneLines.empty()) return;
  // The items of each text (or digest of a long one), in line order.
  std::unordered_map<std::string, std::vector<std::int32_t>> byText;
  for (std::int32_t i = 0; i < Size(); ++i) {
    LineMark mark = MarkOf(i);
    byText[(mark.Hashed ? "#" : "=") + mark.Text].push_back(i);
  }
  for (const std::int32_t line : earlier.DoneLines) {
    const LineMark* mark = earlier.MarkOf(line);
    const auto items = mark ? byText.find((mark->Hashed ? "#" : "=") + mark->Text) : byText.end();
    if (items == byText.end() || mark->Occurrence < 1 ||
        mark->Occurrence > static_cast<std::int32_t>(items->second.size())) {
      ++notCarried_;
      continue;
    }
    const std::int32_t i = items->second[static_cast<std::size_t>(mark->Occurrence - 1)];
    if (Done(i)) continue;
    done_[static_cast<std::size_t>(i)] = 1;
    ++doneCount_;
    unsaved_.push_back({Item(i).Line, true, MarkOf(i)});
  }
  // The carried ticks are saved under this version at once, so what was
  // not carried is told only this once; a failed save keeps them for the
  // next one, which tells its failure.
  if (!Save().empty()) saveFailureTold_ = false;
}

LineMark RepairList::MarkOf(std::int32_t i) const {
  const RepairItem& item = Item(i);
  return MarkFor(item.Line, occurrence_[static_cast<std::size_t>(i)], item.Text);
}

void RepairList::Resolve(const BoardIndex& index) {
  ResolveReport(index, report_);
}

void RepairList::Rekey(const std::string& boardFile) {
  if (!loaded_ || progressPath_.empty() || key_.BoardFile == boardFile) return;
  if (!unsaved_.empty()) Save();
  key_.BoardFile = boardFile;
  done_.assign(report_.Items.size(), 0);
  doneCount_ = 0;
  notCarried_ = 0;
  unsaved_.clear();
  Restore();
}

void RepairList::Clear() {
  *this = RepairList();
}

std::string RepairList::SetDone(std::int32_t i, bool done) {
  if (i < 0 || i >= Size() || Done(i) == done) return {};
  done_[static_cast<std::size_t>(i)] = done ? 1 : 0;
  doneCount_ += done ? 1 : -1;
  if (progressPath_.empty()) return {};
  // Only this list's own changes go to the file, so another window's marks
  // there stay; those of failed saves go with the next one.
  const std::int32_t line = report_.Items[static_cast<std::size_t>(i)].Line;
  unsaved_.erase(std::remove_if(unsaved_.begin(), unsaved_.end(),
                                [line](const ProgressChange& c) { return c.Line == line; }),
                 unsaved_.end());
  unsaved_.push_back({line, done, done ? MarkOf(i) : LineMark()});
  return Save();
}

std::string RepairList::Save() {
  if (!progressFolder_.empty()) QDir().mkpath(QString::fromStdString(progressFolder_));
  const ProgressSaved saved = SaveProgressChanges(progressPath_, key_, unsaved_);
  if (saved.Save.Ok) unsaved_.clear();
  if (saved.DroppedRecords > 0 && !dropTold_) {
    dropTold_ = true;
    droppedToTell_ = saved.DroppedRecords;
  }
  if (saved.Save.Ok || saveFailureTold_) return {};
  saveFailureTold_ = true;
  return saved.Save.Error;
}

std::int32_t RepairList::TakeDroppedRecords() {
  const std::int32_t dropped = droppedToTell_;
  droppedToTell_ = 0;
  return dropped;
}

}  // namespace kerrow::repair
