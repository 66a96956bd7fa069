#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include "publish_app/window/file_stamp.h"

// Watches one problem file and says when it has changed on disk. Watching
// the file alone is not enough: a save that writes a new file and renames
// it over the old one (as the editor's does) leaves the watch on the old,
// removed file. So the folder is watched as well, the file is watched again
// whenever it reappears, and a change counts only when the file's stamp
// differs. A folder that is removed (a sync tool, an archive unpacked over
// it) takes its watch along; then the nearest folder above it that exists
// is watched until it comes back. Bursts of events (a save touches the
// folder several times) are gathered into one `changed`.
class SetFileWatcher : public QObject {
  Q_OBJECT
 public:
  explicit SetFileWatcher(QObject* parent = nullptr);

  // Starts watching `path` (and stops watching any earlier file); the file
  // as it is now is the version already seen.
  void Watch(const QString& path);
  // Sets up the watch of the same file afresh, whatever Qt still keeps:
  // for a reading of the file that is about to follow.
  void Rearm() { Watch(path_); }
  const QString& Path() const { return path_; }

 signals:
  void changed();
  // Each time a burst of events has been looked at, after `changed` when
  // the file did change.
  void settled();

 private:
  void Settle();
  // Watches the file where it exists, and its folder, or the nearest folder
  // above it that exists.
  void Arm();

  QFileSystemWatcher watcher_;
  QTimer settle_;
  QString path_;
  FileStamp seen_;
};
