#pragma once
// What QSaveFile leaves out on systems where it matters: its commit ignores a
// failed sync of the file and never syncs the folder, so a crash or power
// loss right after a save could still lose the new content or its name.
#include <QString>
#include <string>

class QFileDevice;

namespace platform {

// Pushes the open file's content to the disk before the commit; false with
// the system's reason when the disk did not take it.
bool SyncFileToDisk(QFileDevice& file, std::string& reason);

// Makes the folder entry of a file just renamed into place durable. A failure
// cannot harm either version of the file, so it is not reported.
void SyncFolderOf(const QString& path);

}  // namespace platform
