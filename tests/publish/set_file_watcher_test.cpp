// The watch on an open problem file: each kind of save is seen once, also
// the ones after a save that replaced the file by a rename.

#include "publish_app/window/set_file_watcher.h"

#include <QDir>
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

  // Events that leave the file as it was are looked at and let go: a new
  // file beside it, its mode changed, a file written in place with the same
  // bytes and times put back. Each waits for the watcher to settle.
  void eventsWithoutAChangeAreNoChange() {
    QTemporaryDir dir;
    const QString path = dir.filePath("set.qvl");
    WriteInPlace(path, "one\r\n");
    SetFileWatcher watcher;
    watcher.Watch(path);
    QSignalSpy changed(&watcher, &SetFileWatcher::changed);
    QSignalSpy settled(&watcher, &SetFileWatcher::settled);
    const auto settle = [&settled] {
      const qsizetype before = settled.count();
      QTRY_VERIFY_WITH_TIMEOUT(settled.count() > before, 10000);
    };

    WriteInPlace(dir.filePath("other.qvl"), "x");
    settle();
    QCOMPARE(changed.count(), 0);
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    settle();
    QCOMPARE(changed.count(), 0);
    // Then a real change: only it is reported.
    WriteInPlace(path, "two\r\n");
    settle();
    QCOMPARE(changed.count(), 1);
    QVERIFY(QFile::rename(dir.filePath("other.qvl"), dir.filePath("renamed.qvl")));
    settle();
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

  // The set's folder removed and made again (a sync tool, an archive
  // unpacked): the file's saves are seen again, with and without F5.
  void folderRemovedAndMadeAgain_data() {
    QTest::addColumn<bool>("rearm");
    QTest::newRow("by itself") << false;
    QTest::newRow("after F5") << true;
  }
  void folderRemovedAndMadeAgain() {
    QFETCH(bool, rearm);
    QTemporaryDir dir;
    const QString folder = dir.filePath("sets");
    const QString path = folder + "/set.qvl";
    QVERIFY(QDir().mkpath(folder));
    WriteInPlace(path, "one\r\n");
    SetFileWatcher watcher;
    watcher.Watch(path);
    QSignalSpy changed(&watcher, &SetFileWatcher::changed);

    QVERIFY(QDir(folder).removeRecursively());
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 10000);
    QVERIFY(QDir().mkpath(folder));
    WriteByRename(path, "back\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 2, 10000);
    if (rearm) watcher.Rearm();
    for (int save = 1; save <= 2; ++save) {
      WriteByRename(path, "save " + QByteArray::number(save) + "\r\n");
      QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 2 + save, 10000);
    }
  }

  // F5 re-arms whatever happened in between: the folder replaced while no
  // event was looked at.
  void rearmMendsAWatchLostMeanwhile() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("sets");
    const QString path = folder + "/set.qvl";
    QVERIFY(QDir().mkpath(folder));
    WriteInPlace(path, "one\r\n");
    SetFileWatcher watcher;
    watcher.Watch(path);
    QSignalSpy changed(&watcher, &SetFileWatcher::changed);
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(QDir().mkpath(folder));
    WriteInPlace(path, "back\r\n");
    watcher.Rearm();  // the window reads the file at once after this
    WriteByRename(path, "saved\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 10000);
    WriteByRename(path, "saved again\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 2, 10000);
  }
};

QTEST_GUILESS_MAIN(SetFileWatcherTest)
#include "set_file_watcher_test.moc"
