// Systems without fsync (Windows): QSaveFile's commit flushes the file's
// buffers to the disk itself, and a folder entry cannot be synced there.
#include <QFileDevice>

#include "durable_sync.h"

namespace platform {

bool SyncFileToDisk(QFileDevice& file, std::string& reason) {
  if (file.flush()) return true;
  reason = file.errorString().toStdString();
  return false;
}

void SyncFolderOf(const QString&) {}

}  // namespace platform
