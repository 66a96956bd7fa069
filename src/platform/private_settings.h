#pragma once

#include <QString>
#include <QTemporaryDir>

// The program keeps nothing between runs, yet Qt's own file dialog would
// remember its folders in the user's configuration and show them to the
// next run. While an object of this class lives, every QSettings of the
// process, of the user's scope and of the system's, reads and writes in a
// folder of its own, empty at first and removed with the object. Made
// before the application object, so nothing reads a setting before it.
class TPrivateSettings {
 public:
  TPrivateSettings();
  TPrivateSettings(const TPrivateSettings&) = delete;
  TPrivateSettings& operator=(const TPrivateSettings&) = delete;

  // Where the settings go: the private folder or, where none can be made,
  // a path below a file, where nothing can be written or read.
  QString Folder() const { return folder_; }

 private:
  QTemporaryDir temporary_;
  QString folder_;
};
