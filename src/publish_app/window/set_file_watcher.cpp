#include "publish_app/window/set_file_watcher.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Long enough to gather the events of one save, short enough to feel at once.
constexpr int kSettleMs = 150;

// The folder of `path`, or the nearest one above it that exists.
QString NearestFolder(const QString& path) {
  QString folder = QFileInfo(path).absolutePath();
  while (!QFileInfo(folder).isDir()) {
    const QString above = QFileInfo(folder).absolutePath();
    if (above == folder) break;
    folder = above;
  }
  return folder;
}

}  // namespace

SetFileWatcher::SetFileWatcher(QObject* parent) : QObject(parent) {
  settle_.setSingleShot(true);
  settle_.setInterval(kSettleMs);
  connect(&settle_, &QTimer::timeout, this, &SetFileWatcher::Settle);
  connect(&watcher_, &QFileSystemWatcher::fileChanged, &settle_, qOverload<>(&QTimer::start));
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, &settle_, qOverload<>(&QTimer::start));
}

void SetFileWatcher::Watch(const QString& path) {
  if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
  if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
  settle_.stop();
  path_ = QFileInfo(path).absoluteFilePath();
  seen_ = StampOf(path_);
  Arm();
}

void SetFileWatcher::Arm() {
  const QString folder = NearestFolder(path_);
  for (const QString& watched : watcher_.directories())
    if (watched != folder) watcher_.removePath(watched);
  if (!watcher_.directories().contains(folder)) watcher_.addPath(folder);

  const FileStamp now = StampOf(path_);
  // A file renamed over it, or one that comes back, is a new file: the old
  // watch (if Qt still keeps it) follows the removed one.
  const bool sameFile = now.device == seen_.device && now.inode == seen_.inode;
  const bool watched = watcher_.files().contains(path_);
  if (watched && (!now.exists || !sameFile)) watcher_.removePath(path_);
  if (now.exists && (!watched || !sameFile)) watcher_.addPath(path_);
}

void SetFileWatcher::Settle() {
  // The watches first, then the stamp: a change after the stamp is read
  // then raises an event of its own.
  Arm();
  const FileStamp now = StampOf(path_);
  if (now != seen_) {
    seen_ = now;
    emit changed();
  }
  emit settled();
}
