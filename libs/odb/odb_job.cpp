// Reading an ODB++ job's members into memory from an archive (libarchive)
// or a folder. Every path is checked before anything is kept: the job is
// a tree of plain files below its top, so a path that climbs out of it, an
// absolute path or a link is refused, whatever member it is.
#include <archive.h>
#include <archive_entry.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "odb_reader.h"

namespace kerrow::odb {

namespace {

struct ArchiveFree {
  void operator()(archive* a) const { archive_read_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveFree>;

std::string ArchiveText(archive* a) {
  const char* text = archive_error_string(a);
  return text && *text ? std::string(text) : std::string("the archive is damaged");
}

// Null when libarchive cannot start on the bytes; damage then goes to
// *why.
ArchivePtr OpenMemory(std::string_view bytes, bool raw, std::string* why = nullptr) {
  ArchivePtr a(archive_read_new());
  if (!a) return a;
  archive_read_support_filter_all(a.get());
  if (raw) {
    archive_read_support_format_raw(a.get());
  } else {
    archive_read_support_format_tar(a.get());
    archive_read_support_format_zip(a.get());
  }
  if (archive_read_open_memory(a.get(), bytes.data(), bytes.size()) != ARCHIVE_OK) {
    if (why) *why = ArchiveText(a.get());
    a.reset();
  }
  return a;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The path as '/'-separated components, "." and empty ones dropped; false
// for an absolute path or one with a ".." component.
bool NormalisePath(std::string_view raw, std::string& path) {
  if (raw.empty()) return false;
  if (raw[0] == '/' || raw[0] == '\\') return false;
  if (raw.size() >= 2 && raw[1] == ':') return false;  // a drive letter
  path.clear();
  std::size_t pos = 0;
  while (pos <= raw.size()) {
    std::size_t end = raw.find_first_of("/\\", pos);
    if (end == std::string_view::npos) end = raw.size();
    const std::string_view part = raw.substr(pos, end - pos);
    pos = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") return false;
    if (!path.empty()) path += '/';
    path += part;
  }
  return !path.empty();
}

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The member's path without a compression suffix, and whether it had one.
std::string_view WithoutSuffix(std::string_view path, bool& compressed) {
  compressed = true;
  if (EndsWith(path, ".gz")) return path.substr(0, path.size() - 3);
  if (EndsWith(path, ".z")) return path.substr(0, path.size() - 2);
  compressed = false;
  return path;
}

// Splits at '/'.
std::vector<std::string_view> Parts(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t pos = 0;
  while (pos <= path.size()) {
    std::size_t end = path.find('/', pos);
    if (end == std::string_view::npos) end = path.size();
    parts.push_back(path.substr(pos, end - pos));
    pos = end + 1;
  }
  return parts;
}

// A member the board is made of, its path taken below the job's top
// (lower-case, compression suffix off).
bool Wanted(std::string_view path) {
  if (path == "matrix/matrix" || path == "misc/info") return true;
  const std::vector<std::string_view> p = Parts(path);
  if (p.size() < 3 || p[0] != "steps") return false;
  if (p.size() == 3) return p[2] == "profile";
  if (p.size() == 4) return p[2] == "eda" && p[3] == "data";
  return p.size() == 5 && p[2] == "layers" && p[4] == "components";
}

// Wanted below the top itself or below one top folder.
bool WantedAnywhere(std::string_view path) {
  bool compressed = false;
  const std::string_view plain = WithoutSuffix(path, compressed);
  if (Wanted(plain)) return true;
  const std::size_t slash = plain.find('/');
  return slash != std::string_view::npos && Wanted(plain.substr(slash + 1));
}

// Expands a compressed member (gzip, compress, ...) on its own.
bool Decompress(const std::string& name, const std::string& packed, const OdbLimits& limits,
                std::string& plain, OdbError& error) {
  ArchivePtr a = OpenMemory(packed, true);
  archive_entry* entry = nullptr;
  if (!a || archive_read_next_header(a.get(), &entry) < ARCHIVE_WARN) {
    error = {name, 0, "the compressed member cannot be opened: " + (a ? ArchiveText(a.get()) : "")};
    return false;
  }
  plain.clear();
  char buffer[65536];
  for (;;) {
    const la_ssize_t n = archive_read_data(a.get(), buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      error = {name, 0, "the compressed member is damaged or cut short: " + ArchiveText(a.get())};
      return false;
    }
    if (plain.size() + static_cast<std::size_t>(n) > limits.MemberBytes) {
      error = {name, 0,
               "the member expands past " + std::to_string(limits.MemberBytes >> 20) +
                   " MB, far beyond any real job; reading stopped"};
      return false;
    }
    plain.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

// From the kept members (paths as in the archive or folder) to the job:
// the top is where matrix/matrix sits, compressed members are expanded.
bool Settle(std::map<std::string, std::string>& kept, const OdbLimits& limits, OdbJob& job,
            OdbError& error) {
  std::string root;
  bool found = false;
  for (const auto& [path, bytes] : kept) {
    bool compressed = false;
    const std::string_view plain = WithoutSuffix(path, compressed);
    std::string top;
    if (plain == "matrix/matrix") {
      top.clear();
    } else if (EndsWith(plain, "/matrix/matrix") &&
               plain.find('/') == plain.size() - std::string_view("/matrix/matrix").size()) {
      top = std::string(plain.substr(0, plain.size() - std::string_view("matrix/matrix").size()));
    } else {
      continue;
    }
    // The shallowest matrix wins: a job at the top before one in a folder.
    if (!found || top.size() < root.size()) root = top;
    found = true;
  }
  if (!found) {
    error = {"matrix/matrix", 0,
             "the job has no matrix/matrix (at its top or one folder down): it is not an ODB++ "
             "job"};
    return false;
  }
  OdbJob fresh;
  fresh.Root = root;
  for (auto& [path, bytes] : kept) {
    if (path.compare(0, root.size(), root) != 0) continue;
    const std::string below = path.substr(root.size());
    bool compressed = false;
    const std::string plain(WithoutSuffix(below, compressed));
    if (!Wanted(plain)) continue;
    if (compressed) {
      if (fresh.Members.count(plain)) continue;  // the plain member wins
      std::string expanded;
      if (!Decompress(root + below, bytes, limits, expanded, error)) return false;
      fresh.Members[plain] = std::move(expanded);
    } else {
      fresh.Members[plain] = std::move(bytes);
    }
  }
  job = std::move(fresh);
  return true;
}

}  // namespace

bool LooksLikeArchive(std::string_view bytes) {
  // By the containers' magic numbers: a damaged archive is still one, and
  // is told as damaged rather than as an unknown format.
  auto at = [&](std::size_t offset, std::string_view magic) {
    return bytes.size() >= offset + magic.size() && bytes.substr(offset, magic.size()) == magic;
  };
  if (at(0, "\x1F\x8B") || at(0, "\x1F\x9D") || at(0, "BZh") ||
      at(0, std::string_view("\xFD"
                             "7zXZ\0",
                             6)) ||
      at(0, "PK\x03\x04") || at(0, "PK\x05\x06"))
    return true;
  // A plain tar: "ustar" in its first header, whose checksum holds too, so
  // that a board file with those five bytes there by chance stays a board.
  if (!at(257, "ustar") || bytes.size() < 512) return false;
  unsigned long sum = 0;
  for (std::size_t i = 0; i < 512; ++i)
    sum += i >= 148 && i < 156 ? ' ' : static_cast<unsigned char>(bytes[i]);
  unsigned long stored = 0;
  std::size_t i = 148;
  while (i < 156 && bytes[i] == ' ') ++i;
  for (; i < 156 && bytes[i] >= '0' && bytes[i] <= '7'; ++i)
    stored = stored * 8 + static_cast<unsigned long>(bytes[i] - '0');
  return sum == stored;
}

bool IsOdbArchive(std::string_view bytes) {
  if (!LooksLikeArchive(bytes)) return false;
  ArchivePtr a = OpenMemory(bytes, false);
  if (!a) return true;
  const OdbLimits limits;
  archive_entry* entry = nullptr;
  for (std::uint64_t n = 0; n < limits.Entries; ++n) {
    const int r = archive_read_next_header(a.get(), &entry);
    if (r == ARCHIVE_EOF) return false;
    // A damaged archive, or one that would expand past the bound before
    // its end, is left to the reader, which says what is wrong with it.
    if (r < ARCHIVE_WARN) return true;
    const std::uint64_t expanded = static_cast<std::uint64_t>(archive_filter_bytes(a.get(), 0));
    const la_int64_t size = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : 0;
    if (size < 0 || expanded + static_cast<std::uint64_t>(size) > limits.ExpandedBytes) return true;
    const char* name = archive_entry_pathname(entry);
    std::string path;
    if (!name || !NormalisePath(name, path)) continue;
    path = Lower(path);
    if (path == "matrix/matrix" ||
        (EndsWith(path, "/matrix/matrix") && path.find('/') == path.size() - 14))
      return true;
  }
  return true;
}

bool IsOdbFolder(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path top(path);
  if (!std::filesystem::is_directory(top, ec)) return false;
  if (std::filesystem::is_regular_file(top / "matrix" / "matrix", ec)) return true;
  // One folder down, as an unpacked archive leaves it.
  std::filesystem::directory_iterator it(top, ec), end;
  for (int n = 0; !ec && it != end && n < 1000; it.increment(ec), ++n) {
    if (it->is_directory(ec) && !it->is_symlink(ec) &&
        std::filesystem::is_regular_file(it->path() / "matrix" / "matrix", ec))
      return true;
  }
  return false;
}

bool LoadOdbArchive(std::string_view bytes, const OdbLimits& limits, OdbJob& job, OdbError& error) {
  std::string why;
  ArchivePtr a = OpenMemory(bytes, false, &why);
  if (!a) {
    error = {"", 0, "the archive is damaged: " + why};
    return false;
  }
  std::map<std::string, std::string> kept;
  std::uint64_t keptBytes = 0;
  std::string last;  // the member before a failure, for the message
  archive_entry* entry = nullptr;
  for (std::uint64_t entries = 0;; ++entries) {
    const int r = archive_read_next_header(a.get(), &entry);
    if (r == ARCHIVE_EOF) break;
    if (r < ARCHIVE_WARN) {
      error = {last, 0,
               (last.empty() ? "the archive is damaged: "
                             : "the archive is damaged after this member: ") +
                   ArchiveText(a.get())};
      return false;
    }
    if (entries >= limits.Entries) {
      error = {"", 0,
               "the archive holds more than " + std::to_string(limits.Entries) +
                   " entries, far beyond any real job; reading stopped"};
      return false;
    }
    const char* rawName = archive_entry_pathname(entry);
    const std::string raw = rawName ? rawName : "";
    std::string path;
    const auto type = archive_entry_filetype(entry);
    if (!NormalisePath(raw, path)) {
      // "./" names the archive's top itself.
      if (type == AE_IFDIR && !raw.empty() && raw[0] == '.' &&
          raw.find_first_not_of("./") == std::string::npos && raw.find("..") == std::string::npos)
        continue;
      if (type == AE_IFDIR && raw.empty()) continue;
      error = {raw, 0,
               "the member's path leaves the job (an absolute path or '..'); the job is refused"};
      return false;
    }
    last = path;
    if (archive_entry_hardlink(entry) || type == AE_IFLNK) {
      error = {path, 0, "the member is a link; a job is made of plain files, so it is refused"};
      return false;
    }
    if (type == AE_IFDIR) continue;
    if (type != AE_IFREG) {
      error = {path, 0, "the member is not a plain file; the job is refused"};
      return false;
    }
    const std::uint64_t expanded = static_cast<std::uint64_t>(archive_filter_bytes(a.get(), 0));
    const bool sized = archive_entry_size_is_set(entry) != 0;
    const std::uint64_t declared = sized && archive_entry_size(entry) > 0
                                       ? static_cast<std::uint64_t>(archive_entry_size(entry))
                                       : 0;
    if (declared > limits.ExpandedBytes || expanded + declared > limits.ExpandedBytes) {
      error = {path, 0,
               "the archive expands past " + std::to_string(limits.ExpandedBytes >> 20) +
                   " MB, far beyond any real job; reading stopped"};
      return false;
    }
    path = Lower(path);
    if (!WantedAnywhere(path)) {
      // Skipping reads no data into memory: a sized member is passed over
      // by its size, a zip member by its packed size.
      if (archive_read_data_skip(a.get()) < ARCHIVE_WARN) {
        error = {last, 0, "the member is damaged or cut short: " + ArchiveText(a.get())};
        return false;
      }
      continue;
    }
    if (declared > limits.MemberBytes) {
      error = {last, 0,
               "the member expands past " + std::to_string(limits.MemberBytes >> 20) +
                   " MB, far beyond any real job; reading stopped"};
      return false;
    }
    std::string data;
    data.reserve(static_cast<std::size_t>(declared));
    char buffer[65536];
    for (;;) {
      const la_ssize_t n = archive_read_data(a.get(), buffer, sizeof buffer);
      if (n == 0) break;
      if (n < 0) {
        error = {last, 0, "the member is damaged or cut short: " + ArchiveText(a.get())};
        return false;
      }
      if (data.size() + static_cast<std::size_t>(n) > limits.MemberBytes ||
          keptBytes + data.size() + static_cast<std::size_t>(n) > limits.ExpandedBytes) {
        error = {last, 0,
                 "the member expands past " + std::to_string(limits.MemberBytes >> 20) +
                     " MB, far beyond any real job; reading stopped"};
        return false;
      }
      data.append(buffer, static_cast<std::size_t>(n));
    }
    if (sized && data.size() != declared) {
      error = {last, 0,
               "the member is cut short: " + std::to_string(data.size()) + " of its " +
                   std::to_string(declared) + " bytes"};
      return false;
    }
    keptBytes += data.size();
    kept[path] = std::move(data);
  }
  return Settle(kept, limits, job, error);
}

bool LoadOdbFolder(const std::string& folder, const OdbLimits& limits, OdbJob& job,
                   OdbError& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path top(folder);
  if (!fs::is_directory(top, ec)) {
    error = {"", 0, "the folder cannot be read"};
    return false;
  }
  std::map<std::string, std::string> kept;
  std::uint64_t keptBytes = 0;
  fs::recursive_directory_iterator it(top, fs::directory_options::none, ec), end;
  if (ec) {
    error = {"", 0, "the folder cannot be read: " + ec.message()};
    return false;
  }
  std::uint64_t entries = 0;
  for (; it != end; it.increment(ec)) {
    if (ec) {
      error = {"", 0, "the folder cannot be read: " + ec.message()};
      return false;
    }
    if (++entries > limits.Entries) {
      error = {"", 0,
               "the folder holds more than " + std::to_string(limits.Entries) +
                   " entries, far beyond any real job; reading stopped"};
      return false;
    }
    // Nothing the board needs lies deeper than a components file one
    // folder down.
    if (it.depth() >= 5) it.disable_recursion_pending();
    const std::string relative = it->path().lexically_relative(top).generic_string();
    const std::string path = Lower(relative);
    const bool symlink = it->is_symlink(ec);
    if (symlink) {
      // A link anywhere the board's members are looked for could lead out
      // of the job.
      const std::vector<std::string_view> p = Parts(path);
      auto inJob = [](std::string_view part) {
        return part == "matrix" || part == "misc" || part == "steps";
      };
      if (inJob(p[0]) || (p.size() >= 2 && inJob(p[1]))) {
        error = {relative, 0,
                 "the member is a link; a job is made of plain files, so it is refused"};
        return false;
      }
      continue;
    }
    if (!WantedAnywhere(path) || !it->is_regular_file(ec)) continue;
    const std::uint64_t size = it->file_size(ec);
    if (ec || size > limits.MemberBytes || keptBytes + size > limits.ExpandedBytes) {
      error = {relative, 0,
               ec ? "the member cannot be read: " + ec.message()
                  : "the member is larger than " + std::to_string(limits.MemberBytes >> 20) +
                        " MB, far beyond any real job; reading stopped"};
      return false;
    }
    std::ifstream in(it->path(), std::ios::binary);
    std::string data(static_cast<std::size_t>(size), '\0');
    if (!in || !in.read(data.data(), static_cast<std::streamsize>(size)) || in.peek() != EOF) {
      error = {relative, 0, "the member cannot be read whole"};
      return false;
    }
    keptBytes += size;
    kept[path] = std::move(data);
  }
  return Settle(kept, limits, job, error);
}

std::string DescribeOdbError(const std::string& jobName, const OdbError& error) {
  std::string s = jobName;
  if (!error.Member.empty()) s += ": " + error.Member;
  if (error.Line > 0) s += " line " + std::to_string(error.Line);
  return s + ": " + error.What;
}

}  // namespace kerrow::odb
