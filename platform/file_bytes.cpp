#include "file_bytes.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

namespace platform {

FileReadResult ReadFileBytes(const std::string& path, std::string& bytes, std::string& error) {
  bytes.clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return FileReadResult::CannotOpen;
  }
  // A folder opens for reading on some systems, and its end lies at a huge
  // offset that is no byte count: it is not a file to read.
  struct stat info {};
  if (fstat(fileno(file), &info) != 0) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    std::fclose(file);
    return FileReadResult::CannotOpen;
  }
  if (S_ISDIR(info.st_mode)) {
    std::fclose(file);
    error = "cannot open " + path + ": it is a folder";
    return FileReadResult::CannotOpen;
  }
  try {
    // One read of the whole file where its size is known; then whatever
    // more there is (a file that grew, a pipe).
    if (S_ISREG(info.st_mode) && info.st_size > 0) {
      bytes.resize(static_cast<std::size_t>(info.st_size));
      bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    }
    char chunk[65536];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
  } catch (const std::exception&) {  // larger than memory or than a string holds
    std::fclose(file);
    bytes = std::string();
    error = "not enough memory to read " + path;
    return FileReadResult::OutOfMemory;
  }
  const bool failed = std::ferror(file) != 0;
  const int readErrno = errno;
  std::fclose(file);
  if (failed) {
    error = "cannot read " + path + ": " + std::strerror(readErrno);
    return FileReadResult::CannotOpen;
  }
  return FileReadResult::Ok;
}

}  // namespace platform
