#include "safe_save.h"

#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <utility>

#include "durable_sync.h"

namespace platform {
namespace {

SaveFaultHook& Hook() {
  static SaveFaultHook hook;
  return hook;
}

FolderSyncHook& SyncHook() {
  static FolderSyncHook hook;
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

SaveResult Failure(const QString& path, SaveStage stage, const std::string& reason) {
  SaveResult r;
  r.Error = "Cannot save \"" + path.toStdString() + "\": " + StageText(stage) + ": " + reason;
  return r;
}

// The file a QSaveFile opened on path replaces: it writes through links,
// following them as far as it does, and renames in the target's folder.
QString WrittenFile(const QString& path) {
  QFileInfo info(path);
  int depth = 128;
  while (--depth && info.isSymLink()) info.setFile(info.symLinkTarget());
  return depth > 0 ? info.filePath() : path;
}

bool Faulted(SaveStage stage) {
  const SaveFaultHook& hook = Hook();
  return hook && hook(stage);
}

}  // namespace

void SetSaveFaultHook(SaveFaultHook hook) {
  Hook() = std::move(hook);
}

void SetFolderSyncHook(FolderSyncHook hook) {
  SyncHook() = std::move(hook);
}

SaveResult SaveFileAtomically(const QString& path, std::string_view content) {
  if (path.isEmpty()) {
    SaveResult r;
    r.Error = "Cannot save \"\": no file name";
    return r;
  }
  // QSaveFile writes a temporary file beside the target and renames it over
  // the target on commit, keeping the permissions of the file it replaces. A
  // QSaveFile destroyed without a commit removes its temporary file, so every
  // early return below leaves the folder as it was.
  QSaveFile file(path);
  const auto fail = [&](SaveStage stage, const std::string& reason) {
    file.cancelWriting();
    return Failure(path, stage, reason);
  };
  const auto injected = [&](SaveStage stage) {
    return fail(stage, std::strerror(InjectedErrno(stage)));
  };

  if (Faulted(SaveStage::Open)) return injected(SaveStage::Open);
  if (!file.open(QIODevice::WriteOnly))
    return fail(SaveStage::Open, file.errorString().toStdString());
  const QString written = WrittenFile(path);

  if (Faulted(SaveStage::Write)) return injected(SaveStage::Write);
  if (!content.empty()) {
    const qint64 size = static_cast<qint64>(content.size());
    if (file.write(content.data(), size) != size || !file.flush())
      return fail(SaveStage::Write, file.errorString().toStdString());
  }

  // The commit syncs as well but ignores a failure: a disk that did not take
  // the content must be told before the earlier file is replaced.
  if (Faulted(SaveStage::Flush)) return injected(SaveStage::Flush);
  std::string reason;
  if (!SyncFileToDisk(file, reason)) return fail(SaveStage::Flush, reason);

  if (Faulted(SaveStage::Rename)) return injected(SaveStage::Rename);
  if (!file.commit()) return Failure(path, SaveStage::Rename, file.errorString().toStdString());

  SyncFolderOf(written);
  if (SyncHook()) SyncHook()(QFileInfo(written).absolutePath());
  SaveResult ok;
  ok.Ok = true;
  return ok;
}

SaveResult SaveFileAtomically(const std::string& path, std::string_view content) {
  const QString name = QString::fromStdString(path);
  // Qt names files in UTF-8 only: a name that is not would be saved as
  // another file (its odd bytes replaced).
  if (name.toStdString() != path) {
    SaveResult r;
    r.Error = "Cannot save \"" + path + "\": the name is not UTF-8";
    return r;
  }
  return SaveFileAtomically(name, content);
}

}  // namespace platform
