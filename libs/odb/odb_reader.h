#pragma once
// ODB++ jobs: an archive (.tgz, .tar, .zip) or an unpacked folder, read
// whole into memory first (only the members the board needs are kept), then
// parsed into the neutral CAD board. Nothing is ever written to disk: a
// member's path only names it.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "cad_board.h"

namespace kerrow::odb {

// Bounds that stop a hostile archive. The largest real jobs expand to a few
// tens of megabytes; a board at Kerrow's full capacity, to about ten.
struct OdbLimits {
  // One kept member (a components file, eda/data) after decompression.
  std::uint64_t MemberBytes = std::uint64_t{256} << 20;
  // Everything the archive expands to, skipped members included.
  std::uint64_t ExpandedBytes = std::uint64_t{2} << 30;
  // Entries of any kind.
  std::uint64_t Entries = 1000000;
};

struct OdbOptions {
  std::string Step;  // empty: pcb, else the only step, else the matrix's first
  OdbLimits Limits;
};

// Why a job could not be read: the member (its path inside the job, empty
// for the archive as a whole), the 1-based line (0 for the member as a
// whole) and what was wrong.
struct OdbError {
  std::string Member;
  int Line = 0;
  std::string What;
};

// "JOB: MEMBER line 12: what" (the parts that are empty left out).
std::string DescribeOdbError(const std::string& job, const OdbError& error);

// The members the reader needs, by their path below the job's top (the
// folder holding matrix/matrix), lower-cased, decompressed.
struct OdbJob {
  std::map<std::string, std::string> Members;
  // The job's top inside the archive ("odb/"), for messages.
  std::string Root;
};

// True for bytes that begin as an archive does (gzip, bzip2, xz or
// compress over tar, plain tar, zip), whatever they hold.
bool LooksLikeArchive(std::string_view bytes);
// True when the archive holds a job (a matrix/matrix at its top or one
// folder down), and for a damaged archive or one past the bounds, which
// the reader then refuses with the reason; false for an archive read to
// its end without a job.
bool IsOdbArchive(std::string_view bytes);
// True for a folder holding matrix/matrix.
bool IsOdbFolder(const std::string& path);

// Fill job from an archive in memory or from a folder. False with error set
// on a damaged archive, a member cut short, a path leaving the job (.., an
// absolute path, a link), a member or archive past the limits, no
// matrix/matrix. job is only assigned on success.
bool LoadOdbArchive(std::string_view bytes, const OdbLimits& limits, OdbJob& job, OdbError& error);
bool LoadOdbFolder(const std::string& path, const OdbLimits& limits, OdbJob& job, OdbError& error);

// The steps the matrix names, in column order.
std::vector<std::string> OdbSteps(const OdbJob& job);

// The board of one step (see OdbOptions::Step). board is only replaced when
// the whole job was read; problems read past land in board.Warnings.
bool ReadOdbJob(const OdbJob& job, const OdbOptions& options, cad::CadBoard& board,
                OdbError& error);

}  // namespace kerrow::odb
