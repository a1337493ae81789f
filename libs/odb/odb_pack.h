#pragma once
// Packing members into an archive in memory: the tests' fixture jobs, the
// benchmark's generated job and the fuzzer's seeds are text members packed
// at run time rather than binary files in the tree.
#include <string>
#include <vector>

namespace kerrow::odb {

struct PackedMember {
  enum class Kind { File, Folder, Symlink, Hardlink };
  std::string Path;
  std::string Bytes;  // a file's content; a link's target
  Kind Type = Kind::File;
};

enum class PackFormat { TarGz, Tar, Zip };

// The archive's bytes; empty if libarchive refuses.
std::string PackArchive(const std::vector<PackedMember>& members, PackFormat format);

// One member's bytes gzip-compressed on their own (a member.gz of a job).
std::string GzipBytes(const std::string& bytes);

}  // namespace kerrow::odb
