#pragma once
// Reading a whole file into memory, for both viewers' loaders and the tools.
#include <QFile>
#include <QString>
#include <string>

namespace platform {

// Reads a whole file: one read of its size when that is known, then whatever
// more there is (a file that grew, a pipe). Anything but Ok leaves bytes empty
// and comes with a message naming the file and the reason (missing, a
// folder, unreadable, too large).
enum class FileReadResult { Ok, CannotOpen, OutOfMemory };

// Opens file for reading by path's bytes on Unix, whatever they are (a name
// from the command line need not be UTF-8, and Qt's own file names are), by
// the UTF-8 name elsewhere. False with the reason (a folder, the system's
// words) when it cannot.
bool OpenFileByName(QFile& file, const std::string& path, std::string& reason);

FileReadResult ReadFileBytes(const QString& path, std::string& bytes, std::string& error);
// path in UTF-8, as the programs keep paths in plain strings.
FileReadResult ReadFileBytes(const std::string& path, std::string& bytes, std::string& error);

// The first limit bytes of a file (fewer when it is shorter), for a look at
// what a file is without reading all of it; more tells whether it goes on.
FileReadResult ReadFileStart(const QString& path, std::size_t limit, std::string& bytes,
                             bool& more, std::string& error);

}  // namespace platform
