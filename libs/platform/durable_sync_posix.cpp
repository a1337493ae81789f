// Unix-like systems: fsync of the file and of its folder. (On Windows the
// commit's own flush of the file's buffers is what the system offers, and
// folders are not synced: durable_sync_none.cpp.)
#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "durable_sync.h"

namespace platform {

bool SyncFileToDisk(QFileDevice& file, std::string& reason) {
  if (!file.flush()) {
    reason = file.errorString().toStdString();
    return false;
  }
  while (fsync(file.handle()) != 0) {
    if (errno == EINTR) continue;
    reason = std::strerror(errno);
    return false;
  }
  return true;
}

void SyncFolderOf(const QString& path) {
  const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
  const int fd = open(folder.constData(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace platform
