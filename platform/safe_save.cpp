#include "safe_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {
namespace {

SaveFaultHook& Hook() {
  static SaveFaultHook hook;
  return hook;
}

// The error an injected fault reports: what the system says in the situation
// the stage stands for (read-only folder, full disk, failing device).
int InjectedErrno(SaveStage stage) {
  switch (stage) {
    case SaveStage::Open:
      return EACCES;
    case SaveStage::Write:
      return ENOSPC;
    case SaveStage::Flush:
      return EIO;
    case SaveStage::Rename:
      return EACCES;
  }
  return EIO;
}

const char* StageText(SaveStage stage) {
  switch (stage) {
    case SaveStage::Open:
      return "cannot create the temporary file";
    case SaveStage::Write:
      return "cannot write";
    case SaveStage::Flush:
      return "cannot flush to disk";
    case SaveStage::Rename:
      return "cannot replace the file";
  }
  return "failed";
}

SaveResult Failure(const std::string& path, SaveStage stage, int err) {
  SaveResult r;
  r.Error = "Cannot save \"" + path + "\": " + StageText(stage) + ": " + std::strerror(err);
  return r;
}

bool Faulted(SaveStage stage) {
  const SaveFaultHook& hook = Hook();
  return hook && hook(stage);
}

std::string Directory(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

void SetSaveFaultHook(SaveFaultHook hook) {
  Hook() = std::move(hook);
}

SaveResult SaveFileAtomically(const std::string& path, std::string_view content) {
  if (path.empty()) {
    SaveResult r;
    r.Error = "Cannot save \"\": no file name";
    return r;
  }
  if (Faulted(SaveStage::Open))
    return Failure(path, SaveStage::Open, InjectedErrno(SaveStage::Open));
  std::string temp = path + ".tmp-XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return Failure(path, SaveStage::Open, errno);

  // Keep the permissions of the file being replaced; a new file gets the
  // usual ones (0666 less the umask) rather than mkstemp's 0600.
  struct stat st {};
  mode_t mode;
  if (stat(path.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  fchmod(fd, mode);

  auto fail = [&](SaveStage stage, int err) {
    if (fd >= 0) close(fd);
    unlink(temp.c_str());
    return Failure(path, stage, err);
  };

  if (Faulted(SaveStage::Write)) return fail(SaveStage::Write, InjectedErrno(SaveStage::Write));
  const char* p = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(SaveStage::Write, errno);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }

  if (Faulted(SaveStage::Flush)) return fail(SaveStage::Flush, InjectedErrno(SaveStage::Flush));
  if (fsync(fd) != 0) return fail(SaveStage::Flush, errno);
  if (close(fd) != 0) {
    fd = -1;
    return fail(SaveStage::Flush, errno);
  }
  fd = -1;

  if (Faulted(SaveStage::Rename)) return fail(SaveStage::Rename, InjectedErrno(SaveStage::Rename));
  if (rename(temp.c_str(), path.c_str()) != 0) return fail(SaveStage::Rename, errno);

  // Make the new directory entry durable too; a failure here cannot harm
  // either version of the file, so it is not reported.
  int dirFd = open(Directory(path).c_str(), O_RDONLY | O_DIRECTORY);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  SaveResult ok;
  ok.Ok = true;
  return ok;
}

}  // namespace platform
