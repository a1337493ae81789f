#pragma once
// Which items of a report are done, kept in a small text file beside the
// report (the report itself is never written). The file holds one record
// per report content and board file, so opening the same report on
// another board neither restores nor destroys the first board's progress:
//
//   Kerrow repair progress
//   report <SHA-256 of the report's bytes> <board file, \ \n \r escaped>
//   done 3 17 42                 (report line numbers of the done items)
//   text 3 1 OPEN R5/R6          (a done line's text and which occurrence of
//   hash 42 2 <SHA-256 of text>   that text in the report it is; long texts
//                                 by their digest)
//
// The text lines let the ticks follow their lines when the report changes
// (a line added, the lines moved): the n-th line of a text keeps the n-th
// tick of that text. Files without them (older ones) still load; a program
// that knows only "done" lines skips them.
//
// Every change rewrites the file at once through the platform's atomic
// save, so a killed program loses nothing and a failed save harms nothing.
// A change is applied to the file as it is at that moment, so two windows on
// the same report and board keep each other's marks.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/safe_save.h"

namespace kerrow::repair {

// The progress file of a report: its path with ".krwdone" added.
std::string ProgressPathFor(const std::string& reportPath);

struct ProgressKey {
  std::string ReportDigest;  // RepairReport::Digest
  std::string BoardFile;     // the board file as the caller names it (absolute path)
};

// A done line's text as the file keeps it: whole up to kTextKeptWhole
// bytes, else by its SHA-256 (a report line may hold 64 KiB, and the whole
// file is written at every tick).
constexpr std::size_t kTextKeptWhole = 200;
struct LineMark {
  std::int32_t Line = 0;
  std::int32_t Occurrence = 0;  // 1 for the report's first line of this text; 0: no mark
  std::string Text;             // the text, or the hex SHA-256 of a long one
  bool Hashed = false;
  bool SameText(const LineMark& other) const {
    return Hashed == other.Hashed && Text == other.Text;
  }
};
LineMark MarkFor(std::int32_t line, std::int32_t occurrence, std::string_view text);

struct ProgressRecord {
  bool Found = false;
  std::vector<std::int32_t> DoneLines;  // ascending
  std::vector<LineMark> Marks;          // of done lines only, ascending by line
  // The mark of a done line, null when the file has none for it.
  const LineMark* MarkOf(std::int32_t line) const;
};

// key's record in a progress file's bytes (Found false when there is none).
ProgressRecord ParseProgressRecord(std::string_view bytes, const ProgressKey& key);
// The record saved last for the same board under other report content: the
// report as it was before it changed (Found false when there is none).
ProgressRecord ParseEarlierVersion(std::string_view bytes, const ProgressKey& key);
// The done lines recorded for key in a progress file's bytes; empty when
// there is no record for it. Lines are returned as written, ascending.
std::vector<std::int32_t> ParseProgress(std::string_view bytes, const ProgressKey& key);
// The file's new bytes: key's record with doneLines first, then up to
// kKeptRecords other records of the earlier bytes, unchanged. Older records
// beyond those are left out; dropped (when given) counts the ones that held
// done lines.
constexpr int kKeptRecords = 31;
std::string FormatProgress(std::string_view earlier, const ProgressKey& key,
                           const std::vector<std::int32_t>& doneLines,
                           std::int32_t* dropped = nullptr);
// The same with the done lines' texts (record's marks of lines not done are left out).
std::string FormatProgressRecord(std::string_view earlier, const ProgressKey& key,
                                 const ProgressRecord& record, std::int32_t* dropped = nullptr);
// True when the bytes begin with the progress file's header line.
bool IsProgressFile(std::string_view bytes);

// The bytes of the progress file at path; empty when it is missing, cannot
// be read or is no file.
std::string ReadProgressFile(const std::string& path);
// Reads the done lines of key from the file at path (none when the file is
// missing or cannot be read).
std::vector<std::int32_t> ReadProgress(const std::string& path, const ProgressKey& key);
struct ProgressSaved {
  platform::SaveResult Save;
  // Records of other reports or boards, with done lines, that the save left
  // out to keep the file within kKeptRecords (the oldest first).
  std::int32_t DroppedRecords = 0;
};
// A report line marked done or not done; a done line's text goes with it
// when Mark has one.
struct ProgressChange {
  std::int32_t Line = 0;
  bool Done = false;
  LineMark Mark;
};
// Applies the changes, in order, to key's record as the file at path holds
// it now, keeping the other records. Only a missing file or a regular
// progress file (no link, no folder, nothing else) is written: the folder
// may be shared, and whatever else stands at the name is left alone.
ProgressSaved SaveProgressChanges(const std::string& path, const ProgressKey& key,
                                  const std::vector<ProgressChange>& changes);

}  // namespace kerrow::repair
