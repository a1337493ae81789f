#include "file_bytes.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>

namespace platform {
namespace {

// Unbuffered: the reads go straight to the system, with no copy through a
// buffer of Qt's.
bool OpenForReading(QFile& file, const QString& path, std::string& error) {
  if (file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return true;
  const std::string name = path.toStdString();
  error = QFileInfo(path).isDir() ? "cannot open " + name + ": it is a folder"
                                  : "cannot open " + name + ": " + file.errorString().toStdString();
  return false;
}

FileReadResult ReadOpenFile(QFile& file, const std::string& name, std::string& bytes,
                            std::string& error) {
  bool failed = false;
  try {
    // One read of the whole file where its size is known; then whatever
    // more there is (a file that grew, a pipe).
    const qint64 size = file.isSequential() ? 0 : file.size();
    if (size > 0) {
      bytes.resize(static_cast<std::size_t>(size));
      const qint64 got = file.read(bytes.data(), size);
      failed = got < 0;
      bytes.resize(failed ? 0 : static_cast<std::size_t>(got));
    }
    char chunk[65536];
    qint64 got;
    while (!failed && (got = file.read(chunk, sizeof chunk)) != 0) {
      if (got < 0) {
        failed = true;
        break;
      }
      bytes.append(chunk, static_cast<std::size_t>(got));
    }
  } catch (const std::exception&) {  // larger than memory or than a string holds
    bytes = std::string();
    error = "not enough memory to read " + name;
    return FileReadResult::OutOfMemory;
  }
  if (failed) {
    bytes = std::string();
    error = "cannot read " + name + ": " + file.errorString().toStdString();
    return FileReadResult::CannotOpen;
  }
  return FileReadResult::Ok;
}

}  // namespace

FileReadResult ReadFileBytes(const QString& path, std::string& bytes, std::string& error) {
  bytes.clear();
  const std::string name = path.toStdString();
  QFile file(path);
  if (!OpenForReading(file, path, error)) return FileReadResult::CannotOpen;
  return ReadOpenFile(file, name, bytes, error);
}

bool OpenFileByName(QFile& file, const std::string& path, std::string& reason) {
#if defined(Q_OS_WIN)
  file.setFileName(QString::fromStdString(path));
  if (file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return true;
  reason = QFileInfo(file.fileName()).isDir() ? "it is a folder" : file.errorString().toStdString();
  return false;
#else
  // A NUL byte would end the name early: another file.
  if (path.find('\0') != std::string::npos) {
    reason = std::strerror(EINVAL);
    return false;
  }
  std::error_code ignored;
  if (std::filesystem::is_directory(std::filesystem::path(path), ignored)) {
    reason = "it is a folder";
    return false;
  }
  std::FILE* handle = std::fopen(path.c_str(), "rb");
  if (!handle) {
    reason = std::strerror(errno);
    return false;
  }
  if (file.open(handle, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
    return true;
  reason = file.errorString().toStdString();
  std::fclose(handle);
  return false;
#endif
}

FileReadResult ReadFileBytes(const std::string& path, std::string& bytes, std::string& error) {
  bytes.clear();
  QFile file;
  std::string reason;
  if (!OpenFileByName(file, path, reason)) {
    error = "cannot open " + path + ": " + reason;
    return FileReadResult::CannotOpen;
  }
  return ReadOpenFile(file, path, bytes, error);
}

FileReadResult ReadFileStart(const QString& path, std::size_t limit, std::string& bytes,
                             bool& more, std::string& error) {
  bytes.clear();
  more = false;
  const std::string name = path.toStdString();
  QFile file(path);
  if (!OpenForReading(file, path, error)) return FileReadResult::CannotOpen;
  // One byte past the limit tells whether the file goes on.
  bytes.resize(limit + 1);
  std::size_t have = 0;
  while (have < bytes.size()) {
    const qint64 got = file.read(bytes.data() + have, static_cast<qint64>(bytes.size() - have));
    if (got < 0) {
      bytes = std::string();
      error = "cannot read " + name + ": " + file.errorString().toStdString();
      return FileReadResult::CannotOpen;
    }
    if (got == 0) break;
    have += static_cast<std::size_t>(got);
  }
  more = have > limit;
  bytes.resize(std::min(have, limit));
  return FileReadResult::Ok;
}

}  // namespace platform
