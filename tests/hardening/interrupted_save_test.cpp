// Saves killed at random moments. Whatever the moment, a whole set
// survives: replaced through a new file, the file holds the whole old or
// the whole new set and nothing is left beside it; written in place (the
// file has a second link), the file holds a whole set or the copy beside
// it holds the whole old one.

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <limits>
#include <thread>

#include "problems/problem_file.h"
#include "support/file_test_support.h"

using namespace filetest;

namespace {

// About `bytes` bytes of numbered lines, each set told apart by `tag`.
QByteArrayList Lines(const QByteArray& tag, qsizetype bytes) {
  QByteArrayList lines;
  for (qsizetype size = 0, n = 0; size < bytes; ++n) {
    lines.append(tag + " line " + QByteArray::number(n) + " of a set written when killed");
    size += lines.last().size() + 2;
  }
  return lines;
}

// Starts a child that saves `list` to `path` and exits.
pid_t StartSave(const TStringList& list, const QString& path) {
  const pid_t child = ::fork();
  if (child == 0) {
    try {
      WriteProblemFile(list, PathOf(path));
    } catch (...) {
      ::_exit(1);
    }
    ::_exit(0);
  }
  return child;
}

// Puts the old text back into the file itself, so its links stay.
void Restore(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
    qFatal("cannot restore the test file");
}

}  // namespace

class InterruptedSaveTest : public QObject {
  Q_OBJECT

 private slots:
  void killedSaveLeavesWholeSet_data() {
    QTest::addColumn<bool>("linked");
    QTest::addColumn<qsizetype>("newSize");
    QTest::newRow("through a new file") << false << qsizetype(6 << 20);
    QTest::newRow("in place, longer") << true << qsizetype(6 << 20);
    QTest::newRow("in place, shorter") << true << qsizetype(2 << 20);
  }
  void killedSaveLeavesWholeSet() {
    QFETCH(bool, linked);
    QFETCH(qsizetype, newSize);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("set.qvl"));
    const QString link = folder.filePath(QStringLiteral("link.qvl"));
    const QByteArray old = Joined(Lines("old", 4 << 20));
    const QByteArrayList lines = Lines("new", newSize);
    const QByteArray fresh = Joined(lines);
    WriteBytes(path, old);
    QStringList names{QStringLiteral("set.qvl")};
    if (linked) {
      QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()) ==
              0);
      names.prepend(QStringLiteral("link.qvl"));
    }
    TStringList list;
    Fill(list, lines);

    // How long one whole save takes here, so the kills fall across it: the
    // shorter of two, as the first may wait for the disk to settle.
    qint64 saveTime = std::numeric_limits<qint64>::max();
    for (int run = 0; run < 2; ++run) {
      QElapsedTimer timer;
      timer.start();
      int status = 0;
      QVERIFY(::waitpid(StartSave(list, path), &status, 0) > 0 && WIFEXITED(status) &&
              WEXITSTATUS(status) == 0);
      saveTime = std::min(saveTime, std::max<qint64>(timer.nsecsElapsed(), 1000000));
      QCOMPARE(ReadBytes(path), fresh);
    }

    QRandomGenerator random(20240817);
    int untouched = 0, replaced = 0, copyKept = 0, named = 0;
    constexpr int kRounds = 25;
    for (int round = 0; round < kRounds; ++round) {
      Restore(path, old);
      const pid_t child = StartSave(list, path);
      QVERIFY(child > 0);
      std::this_thread::sleep_for(
          std::chrono::nanoseconds(random.bounded(saveTime + saveTime / 5)));
      ::kill(child, SIGKILL);
      int status = 0;
      QVERIFY(::waitpid(child, &status, 0) == child);

      const QStringList entries = Entries(folder.path());
      QStringList strays = entries;
      for (const QString& name : names) strays.removeOne(name);
      QVERIFY2(strays.size() <= 1, qPrintable(entries.join(u' ')));
      for (const QString& name : names) QVERIFY2(entries.contains(name), qPrintable(name));
      if (linked) {
        struct stat one {
        }, other{};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &one) == 0);
        QVERIFY(::stat(QFile::encodeName(link).constData(), &other) == 0);
        QCOMPARE(one.st_ino, other.st_ino);
      }
      const QByteArray now = ReadBytes(path);
      if (!strays.isEmpty()) {
        const QString stray = folder.filePath(strays.first());
        QVERIFY2(strays.first().startsWith(QLatin1String(".qv")), qPrintable(strays.first()));
        const QByteArray strayBytes = ReadBytes(stray);
        if (linked) {
          // The copy of the old text, whatever the file holds meanwhile.
          QVERIFY2(strayBytes == old, "the copy beside the file is not the whole old set");
          ++copyKept;
        } else {
          // Killed between naming the new file and renaming it.
          QVERIFY2(strayBytes == fresh && now == old, "a partial file was left beside the set");
          ++named;
        }
        QVERIFY(QFile::remove(stray));
      } else {
        QVERIFY2(now == old || now == fresh, "the file holds neither the old nor the new set");
        ++(now == old ? untouched : replaced);
      }
    }
    qInfo(
        "%d kills in %.0f ms saves: %d left the old set, %d the new one, %d the copy beside it, "
        "%d the new file named but not renamed",
        kRounds, double(saveTime) / 1e6, untouched, replaced, copyKept, named);
  }
};

QTEST_GUILESS_MAIN(InterruptedSaveTest)
#include "interrupted_save_test.moc"
