#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include "publish_app/file_stamp.h"

// Watches one problem file and says when it has changed on disk. Watching
// the file alone is not enough: a save that writes a new file and renames
// it over the old one (as the editor's does) leaves the watch on the old,
// removed file. So the folder is watched as well, the file is watched again
// whenever it reappears, and a change counts only when the file's stamp
// differs. Bursts of events (a save touches the folder several times) are
// gathered into one `changed`.
class SetFileWatcher : public QObject {
  Q_OBJECT
 public:
  explicit SetFileWatcher(QObject* parent = nullptr);

  // Starts watching `path` (and stops watching any earlier file); the file
  // as it is now is the version already seen.
  void Watch(const QString& path);
  const QString& Path() const { return path_; }

 signals:
  void changed();

 private:
  void Settle();

  QFileSystemWatcher watcher_;
  QTimer settle_;
  QString path_;
  FileStamp seen_;
};
