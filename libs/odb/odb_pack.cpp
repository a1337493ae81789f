// Archives written into memory with libarchive's writer.
#include "odb_pack.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace kerrow::odb {

namespace {

struct WriteFree {
  void operator()(archive* a) const { archive_write_free(a); }
};
struct EntryFree {
  void operator()(archive_entry* e) const { archive_entry_free(e); }
};

// libarchive writes through a callback: every block lands in out.
la_ssize_t Append(archive*, void* out, const void* data, size_t size) {
  static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
  return static_cast<la_ssize_t>(size);
}

}  // namespace

std::string PackArchive(const std::vector<PackedMember>& members, PackFormat format) {
  std::unique_ptr<archive, WriteFree> a(archive_write_new());
  std::string out;
  if (format == PackFormat::Zip) {
    archive_write_set_format_zip(a.get());
  } else {
    archive_write_set_format_pax_restricted(a.get());
    if (format == PackFormat::TarGz) archive_write_add_filter_gzip(a.get());
  }
  archive_write_set_bytes_in_last_block(a.get(), 1);
  if (archive_write_open(a.get(), &out, nullptr, Append, nullptr) != ARCHIVE_OK) return {};
  for (const PackedMember& m : members) {
    std::unique_ptr<archive_entry, EntryFree> e(archive_entry_new());
    archive_entry_set_pathname(e.get(), m.Path.c_str());
    archive_entry_set_perm(e.get(), 0644);
    switch (m.Type) {
      case PackedMember::Kind::File:
        archive_entry_set_filetype(e.get(), AE_IFREG);
        archive_entry_set_size(e.get(), static_cast<la_int64_t>(m.Bytes.size()));
        break;
      case PackedMember::Kind::Folder:
        archive_entry_set_filetype(e.get(), AE_IFDIR);
        archive_entry_set_perm(e.get(), 0755);
        break;
      case PackedMember::Kind::Symlink:
        archive_entry_set_filetype(e.get(), AE_IFLNK);
        archive_entry_set_symlink(e.get(), m.Bytes.c_str());
        break;
      case PackedMember::Kind::Hardlink:
        archive_entry_set_filetype(e.get(), AE_IFREG);
        archive_entry_set_hardlink(e.get(), m.Bytes.c_str());
        break;
    }
    if (archive_write_header(a.get(), e.get()) < ARCHIVE_WARN) return {};
    if (m.Type == PackedMember::Kind::File && !m.Bytes.empty() &&
        archive_write_data(a.get(), m.Bytes.data(), m.Bytes.size()) < 0)
      return {};
  }
  if (archive_write_close(a.get()) != ARCHIVE_OK) return {};
  return out;
}

std::string GzipBytes(const std::string& bytes) {
  std::unique_ptr<archive, WriteFree> a(archive_write_new());
  std::string out;
  archive_write_set_format_raw(a.get());
  archive_write_add_filter_gzip(a.get());
  archive_write_set_bytes_in_last_block(a.get(), 1);
  if (archive_write_open(a.get(), &out, nullptr, Append, nullptr) != ARCHIVE_OK) return {};
  std::unique_ptr<archive_entry, EntryFree> e(archive_entry_new());
  archive_entry_set_pathname(e.get(), "member");
  archive_entry_set_filetype(e.get(), AE_IFREG);
  archive_entry_set_size(e.get(), static_cast<la_int64_t>(bytes.size()));
  if (archive_write_header(a.get(), e.get()) < ARCHIVE_WARN) return {};
  if (!bytes.empty() && archive_write_data(a.get(), bytes.data(), bytes.size()) < 0) return {};
  if (archive_write_close(a.get()) != ARCHIVE_OK) return {};
  return out;
}

}  // namespace kerrow::odb
