// The watch on an open problem file: each kind of save is seen once, also
// the ones after a save that replaced the file by a rename.

#include "publish_app/set_file_watcher.h"

#include <QFile>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

void WriteInPlace(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(file.write(bytes), bytes.size());
}

// As the editor saves: a new file renamed over the old one.
void WriteByRename(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  QVERIFY(file.commit());
}

}  // namespace

class SetFileWatcherTest : public QObject {
  Q_OBJECT
 private slots:
  void eachSaveIsSeen_data() {
    QTest::addColumn<bool>("rename");
    QTest::newRow("written in place") << false;
    QTest::newRow("replaced by rename") << true;
  }
  void eachSaveIsSeen() {
    QFETCH(bool, rename);
    QTemporaryDir dir;
    const QString path = dir.filePath("set.qvl");
    WriteInPlace(path, "one\r\n");
    SetFileWatcher watcher;
    watcher.Watch(path);
    QSignalSpy changed(&watcher, &SetFileWatcher::changed);
    for (int save = 1; save <= 3; ++save) {
      const QByteArray bytes = "save " + QByteArray::number(save) + "\r\n";
      if (rename)
        WriteByRename(path, bytes);
      else
        WriteInPlace(path, bytes);
      QTRY_COMPARE_WITH_TIMEOUT(changed.count(), save, 10000);
    }
  }

  void otherFilesOfTheFolderAreNoChange() {
    QTemporaryDir dir;
    const QString path = dir.filePath("set.qvl");
    WriteInPlace(path, "one\r\n");
    SetFileWatcher watcher;
    watcher.Watch(path);
    QSignalSpy changed(&watcher, &SetFileWatcher::changed);
    WriteInPlace(dir.filePath("other.qvl"), "x");
    // Then a real change: only it is reported.
    WriteInPlace(path, "two\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 10000);
    WriteInPlace(dir.filePath("other.qvl"), "y");
    QTest::qWait(500);
    QCOMPARE(changed.count(), 1);
  }

  void removedAndBackAgain() {
    QTemporaryDir dir;
    const QString path = dir.filePath("set.qvl");
    WriteInPlace(path, "one\r\n");
    SetFileWatcher watcher;
    watcher.Watch(path);
    QSignalSpy changed(&watcher, &SetFileWatcher::changed);
    QVERIFY(QFile::remove(path));
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 10000);
    WriteInPlace(path, "back\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 2, 10000);
    WriteInPlace(path, "again, longer\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 3, 10000);
  }
};

QTEST_GUILESS_MAIN(SetFileWatcherTest)
#include "set_file_watcher_test.moc"
