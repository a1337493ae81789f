#include "repair_list.h"

#include <algorithm>
#include <utility>

namespace kerrow::repair {

ReportReadResult RepairList::Adopt(ReportReadResult read, RepairReport& report,
                                   const BoardIndex& index) {
  if (!read.Ok()) return read;
  ResolveReport(index, report);
  report_ = std::move(report);
  done_.assign(report_.Items.size(), 0);
  doneCount_ = 0;
  loaded_ = true;
  saveFailureTold_ = false;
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
  // Items are in line order, so each recorded line is found by halving.
  for (const std::int32_t line : ReadProgress(progressPath_, key_)) {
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

void RepairList::Clear() {
  *this = RepairList();
}

std::string RepairList::SetDone(std::int32_t i, bool done) {
  if (i < 0 || i >= Size() || Done(i) == done) return {};
  done_[static_cast<std::size_t>(i)] = done ? 1 : 0;
  doneCount_ += done ? 1 : -1;
  if (progressPath_.empty()) return {};
  std::vector<std::int32_t> lines;
  lines.reserve(static_cast<std::size_t>(doneCount_));
  for (std::size_t k = 0; k < done_.size(); ++k) {
    if (done_[k]) lines.push_back(report_.Items[k].Line);
  }
  const platform::SaveResult saved = WriteProgress(progressPath_, key_, lines);
  if (saved.Ok || saveFailureTold_) return {};
  saveFailureTold_ = true;
  return saved.Error;
}

}  // namespace kerrow::repair
