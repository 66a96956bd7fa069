// The one safe write of every output: what it refuses, what it says when
// the disk says no, and that the old file stays whole until the new one is.

#include "publish/common/output_file.h"

#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Writes count bytes of 'x' in 64 KiB pieces, the last one shorter, and fails at the first write
// that returns negative. For example, 200'000 gives three pieces of 65536 and one of 3392.
OutputWriter Bytes(qint64 count) {
  return [count](QIODevice& device, QString&) {
    const QByteArray piece(64 * 1024, 'x');
    for (qint64 left = count; left > 0; left -= piece.size())
      if (device.write(piece.constData(), std::min<qint64>(left, piece.size())) < 0) return false;
    return true;
  };
}

}  // namespace

class OutputFileTest : public QObject {
  Q_OBJECT
 private slots:
  // Each test starts from set.qvl holding "set" and out.xml holding "old". The directory outlives
  // each test, so init overwrites both files every time.
  void init() {
    QVERIFY(dir_.isValid());
    Write("set.qvl", "set");
    Write("out.xml", "old");
  }

  void writesAndReplaces() {
    // No failure text means the write succeeded and the old content was replaced.
    QCOMPARE(WriteOutputFile(Path("set.qvl"), Path("out.xml"), Bytes(10)), std::nullopt);
    QCOMPARE(Read("out.xml"), QByteArray(10, 'x'));
  }

  // The writer writes part of its output, then fails with its own reason.
  void writerFailureKeepsTheOldFile() {
    const std::optional<QString> failure =
        WriteOutputFile(Path("set.qvl"), Path("out.xml"), [](QIODevice& device, QString& error) {
          device.write("partial");
          error = QStringLiteral("zip: broken");
          return false;
        });
    // The writer's reason is put in parentheses after the file's name.
    QCOMPARE(failure,
             QStringLiteral("cannot create the file %1 (zip: broken)").arg(Path("out.xml")));
    QCOMPARE(Read("out.xml"), QByteArray("old"));
    // Only the two starting files remain, so nothing partial is left beside them. This check holds
    // because the tests that add files to the directory run after this one.
    QCOMPARE(Entries(), (QStringList{"out.xml", "set.qvl"}));
  }

  // A write that falls short is caught even from a writer that does not
  // look (as Qt's PDF engine does not), and the reason is the system's.
  void fileSizeLimitSaysTheReason() {
    // The current limit is kept for restoring. SIGXFSZ is ignored, so passing the limit makes
    // writes fail with an error instead of ending the process.
    struct rlimit before {};
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &before) == 0);
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    // Passing 100,000 bytes is reached at the hundredth small piece, and every write after it
    // falls short. The writer still returns true, so the short write can only be caught by
    // WriteOutputFile itself.
    small.rlim_cur = 100'000;
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
    const std::optional<QString> failure =
        WriteOutputFile(Path("set.qvl"), Path("out.xml"), [](QIODevice& device, QString&) {
          // Small pieces as well as large, results not looked at.
          const QByteArray little(1000, 'x');
          for (int i = 0; i < 200; ++i) device.write(little);
          const QByteArray large(64 * 1024, 'x');
          for (int i = 0; i < 4; ++i) device.write(large);
          return true;
        });
    ::setrlimit(RLIMIT_FSIZE, &before);
    QCOMPARE(failure,
             QStringLiteral("cannot create the file %1 (File too large)").arg(Path("out.xml")));
    QCOMPARE(Read("out.xml"), QByteArray("old"));
    QCOMPARE(Entries(), (QStringList{"out.xml", "set.qvl"}));
  }

  // A full disk, on a small file system of its own where one can be mounted.
  void fullDiskSaysSo() {
    const QString small = Path("small");
    QVERIFY(QDir().mkdir(small));
    // A 64 KiB tmpfs needs root to mount; without it the test is skipped. The 200,000 bytes
    // written later cannot fit.
    if (::mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", 0, "size=64k") != 0)
      QSKIP("no small file system can be mounted here (needs root)");
    Write("small/out.xml", "old");
    const std::optional<QString> failure =
        WriteOutputFile(Path("set.qvl"), Path("small/out.xml"), Bytes(200'000));
    // The content and the listing are read before unmounting, because afterwards the folder shows
    // the empty directory beneath. Unmounting before the compares also means a failing compare
    // never leaves the mount in place.
    const QByteArray kept = Read("small/out.xml");
    const QStringList entries =
        QDir(small).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    ::umount(QFile::encodeName(small).constData());
    QDir().rmdir(small);
    QCOMPARE(failure, QStringLiteral("cannot create the file %1 (No space left on device)")
                          .arg(Path("small/out.xml")));
    QCOMPARE(kept, QByteArray("old"));
    // Only out.xml remains on the small file system, so nothing else was left behind.
    QCOMPARE(entries, QStringList{"out.xml"});
  }

  void longNameIsReplaced() {
    // 250 letters plus ".xml" make 254 characters, close to the common 255-byte limit on a file
    // name. Three entries afterwards means nothing was left beside it.
    const QString name = QString(250, QLatin1Char('n')) + QStringLiteral(".xml");
    Write(name.toUtf8().constData(), "old");
    QCOMPARE(WriteOutputFile(Path("set.qvl"), Path(name), Bytes(5)), std::nullopt);
    QCOMPARE(Read(name), QByteArray(5, 'x'));
    QCOMPARE(Entries().size(), 3);
  }

  void refusals_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message");
    QTest::newRow("the set") << "set.qvl"
                             << "the output %1 is the problem file itself";
    // A hard link is the same file under another name, so it must be refused as the set even
    // though its path differs.
    QTest::newRow("the set by a hard link") << "hard.qvl"
                                            << "the output %1 is the problem file itself";
    QTest::newRow("a symbolic link")
        << "link.xml"
        << "cannot create the file %1 (a symbolic link; name the file it points to instead)";
    QTest::newRow("a FIFO") << "pipe.xml"
                            << "cannot create the file %1 (a FIFO, no regular file)";
  }
  void refusals() {
    QFETCH(QString, target);
    QFETCH(QString, message);
    // Leftovers from the previous row are removed first, because the directory is shared. The hard
    // link, the symbolic link and the FIFO are then made anew for each row.
    QFile::remove(Path("hard.qvl"));
    QFile::remove(Path("link.xml"));
    QFile::remove(Path("pipe.xml"));
    QVERIFY(::link(QFile::encodeName(Path("set.qvl")).constData(),
                   QFile::encodeName(Path("hard.qvl")).constData()) == 0);
    QVERIFY(QFile::link(Path("out.xml"), Path("link.xml")));
    QVERIFY(::mkfifo(QFile::encodeName(Path("pipe.xml")).constData(), 0600) == 0);
    // The row's message takes the target's full path in place of %1.
    QCOMPARE(WriteOutputFile(Path("set.qvl"), Path(target), Bytes(5)), message.arg(Path(target)));
    // Whatever was refused, neither the set nor the symbolic link's target changed.
    QCOMPARE(Read("set.qvl"), QByteArray("set"));
    QCOMPARE(Read("out.xml"), QByteArray("old"));
  }

 private:
  QString Path(const QString& name) const { return QDir(dir_.path()).filePath(name); }
  QStringList Entries() const {
    return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  }
  QByteArray Read(const QString& name) const {
    QFile file(Path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  void Write(const char* name, const QByteArray& bytes) {
    QFile file(Path(QString::fromUtf8(name)));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }

  QTemporaryDir dir_;
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(OutputFileTest)
#include "output_file_test.moc"
