#include "file_bytes.h"

#include <QFile>
#include <QFileInfo>
#include <exception>

namespace platform {

FileReadResult ReadFileBytes(const QString& path, std::string& bytes, std::string& error) {
  bytes.clear();
  const std::string name = path.toStdString();
  // Unbuffered: the reads below go straight to the system, with no copy
  // through a buffer of Qt's.
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
    error = QFileInfo(path).isDir()
                ? "cannot open " + name + ": it is a folder"
                : "cannot open " + name + ": " + file.errorString().toStdString();
    return FileReadResult::CannotOpen;
  }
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

FileReadResult ReadFileBytes(const std::string& path, std::string& bytes, std::string& error) {
  return ReadFileBytes(QString::fromStdString(path), bytes, error);
}

}  // namespace platform
