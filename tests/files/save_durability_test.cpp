// What a save flushes, and when: this program puts its own fsync() in
// place of the C library's (the executable's symbol wins), notes each call
// with what the folder and the file held at that moment, and lets the call
// through.

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QtTest>

#include "problems/problem_file.h"
#include "support/file_test_support.h"

using namespace filetest;

namespace {

struct Flush {
  bool folder = false;
  QByteArray target;    // what the saved file held
  QStringList entries;  // what its folder held
};

QString g_target;
QList<Flush> g_flushes;

}  // namespace

extern "C" int fsync(int fd) {
  if (!g_target.isEmpty()) {
    struct stat info {};
    const QString folder = QFileInfo(g_target).path();
    g_flushes.append(
        {::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode), ReadBytes(g_target), Entries(folder)});
  }
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace {

// Saves `lines` to `path`, noting the flushes on the way.
QList<Flush> SaveNoting(const QString& path, const QByteArrayList& lines) {
  TStringList list;
  Fill(list, lines);
  g_flushes.clear();
  g_target = path;
  WriteProblemFile(list, PathOf(path));
  g_target.clear();
  return g_flushes;
}

}  // namespace

class SaveDurabilityTest : public QObject {
  Q_OBJECT

 private slots:
  // The new file is flushed before it takes the old one's place, and the
  // folder after that, so the rename survives a power loss.
  void flushesFolderAfterRename_data() {
    QTest::addColumn<bool>("exists");
    QTest::newRow("new file") << false;
    QTest::newRow("replaced file") << true;
  }
  void flushesFolderAfterRename() {
    QFETCH(bool, exists);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("set.qvl"));
    const QByteArray old = exists ? "old\r\n" : "<unreadable>";
    if (exists) WriteBytes(path, old);
    const QList<Flush> flushes = SaveNoting(path, {"new"});

    QVERIFY(!flushes.isEmpty());
    QCOMPARE(flushes.first().folder, false);
    QCOMPARE(flushes.first().target, old);
    QVERIFY2(flushes.last().folder, "the folder is not flushed last");
    QCOMPARE(flushes.last().target, QByteArray("new\r\n"));
    QCOMPARE(flushes.last().entries, QStringList{QStringLiteral("set.qvl")});
  }

  // Written in place: the copy of the old text is flushed, and the folder
  // that names it, before the file is touched; the file is flushed before
  // the copy goes.
  void flushesCopyBeforeWritingInPlace() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("set.qvl"));
    const QByteArray old = "old title\r\nold line\r\n";
    WriteBytes(path, old);
    QVERIFY(::link(QFile::encodeName(path).constData(),
                   QFile::encodeName(folder.filePath(QStringLiteral("link.qvl"))).constData()) ==
            0);
    const QList<Flush> flushes = SaveNoting(path, {"new"});

    const auto folderFlush = std::find_if(flushes.begin(), flushes.end(),
                                          [](const Flush& flush) { return flush.folder; });
    QVERIFY2(folderFlush != flushes.end(), "the folder is never flushed");
    QVERIFY2(folderFlush != flushes.begin(), "the copy is not flushed before the folder");
    QCOMPARE(folderFlush->target, old);
    QCOMPARE(folderFlush->entries.size(), 3);  // the copy beside the two names
    const auto copy =
        std::find_if(folderFlush->entries.begin(), folderFlush->entries.end(),
                     [](const QString& name) { return name.startsWith(QLatin1String(".qv")); });
    QVERIFY2(copy != folderFlush->entries.end(), "no copy beside the file");

    const auto fileFlush =
        std::find_if(folderFlush, flushes.end(), [](const Flush& flush) { return !flush.folder; });
    QVERIFY2(fileFlush != flushes.end(), "the file is not flushed after the copy");
    QCOMPARE(fileFlush->target, QByteArray("new\r\n"));
    QVERIFY(fileFlush->entries.contains(*copy));
    QCOMPARE(Entries(folder.path()),
             (QStringList{QStringLiteral("link.qvl"), QStringLiteral("set.qvl")}));
  }
};

QTEST_GUILESS_MAIN(SaveDurabilityTest)
#include "save_durability_test.moc"
