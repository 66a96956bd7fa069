// Saves that fail in the real window: the old file stays as it was, nothing
// else is left in its folder, the error box tells what happened, and the
// window goes on working: it pages, writes a change back and saves again.

#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "platform/cp932.h"
#include "support/file_test_support.h"
#include "support/form_controls.h"
#include "support/widget_test_main.h"
#include "support/window_session.h"

using namespace filetest;

namespace {

const QByteArray kOldFile = "old title\r\nold problem\r\n";

// Two problems and enough text after them that the set is far larger than
// any of the small limits below (about 1 MB).
QByteArrayList SourceSet() {
  QByteArrayList lines{QByteArray::fromStdString(cp932::FromUnicode(u"タイトル"))};
  for (int p = 1; p <= 2; ++p)
    for (int slot = 0; slot < 11; ++slot)
      lines.append(QByteArray("problem ") + QByteArray::number(p) + " slot " +
                   QByteArray::number(slot));
  lines.append(QByteArray(1 << 20, 'x'));
  return lines;
}

// Lays out the folder of a failing save beside the old file set.qvl and
// answers the path to save to.
using Prepare = std::function<QString(const QString& folder)>;

QString OldFileIn(const QString& folder) {
  const QString path = folder + QStringLiteral("/set.qvl");
  WriteBytes(path, kOldFile);
  return path;
}

// What is in force while the save runs.
enum class Limit { None, FileSize, FullDisk };

}  // namespace

Q_DECLARE_METATYPE(Prepare)
Q_DECLARE_METATYPE(Limit)

class FailedSaveTest : public QObject {
  Q_OBJECT

 private slots:
  void failedSaveKeepsOldFileAndWindowGoesOn_data() {
    QTest::addColumn<Prepare>("prepare");
    QTest::addColumn<Limit>("limit");
    QTest::addColumn<QString>("message");
    const QString createError = QStringLiteral("ﾌｧｲﾙ %1 を作成できません.");
    const QString writeError = QStringLiteral("ｽﾄﾘｰﾑへの書き込みｴﾗｰ.");

    QTest::newRow("read-only file") << Prepare([](const QString& folder) {
      const QString path = OldFileIn(folder);
      QFile::setPermissions(
          path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
      return path;
    }) << Limit::None << createError;
    QTest::newRow("missing folder") << Prepare([](const QString& folder) {
      OldFileIn(folder);
      return folder + QStringLiteral("/nowhere/set.qvl");
    }) << Limit::None << createError;
    QTest::newRow("folder of that name") << Prepare([](const QString& folder) {
      OldFileIn(folder);
      QDir(folder).mkdir(QStringLiteral("folder.qvl"));
      return folder + QStringLiteral("/folder.qvl");
    }) << Limit::None << createError;
    QTest::newRow("file size limit") << Prepare(OldFileIn) << Limit::FileSize << writeError;
    QTest::newRow("full disk") << Prepare(OldFileIn) << Limit::FullDisk << writeError;
  }

  void failedSaveKeepsOldFileAndWindowGoesOn() {
    QFETCH(Prepare, prepare);
    QFETCH(Limit, limit);
    QFETCH(QString, message);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("source.qvl"));
    const QByteArrayList lines = SourceSet();
    WriteBytes(source, Joined(lines));

    // The folder of the failing save: a small tmpfs for the full disk.
    QTemporaryDir target;
    QVERIFY(target.isValid());
    const QByteArray mountPoint = QFile::encodeName(target.path());
    bool mounted = false;
    if (limit == Limit::FullDisk) {
      if (::geteuid() != 0) QSKIP("mounting a small tmpfs needs root");
      if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=256k") != 0)
        QSKIP("cannot mount a tmpfs here");
      mounted = true;
    }
    const auto unmount = qScopeGuard([&] {
      if (mounted) ::umount2(mountPoint.constData(), MNT_DETACH);
    });
    const QString path = prepare(target.path());
    const QStringList entriesBefore = Entries(target.path());

    WindowSession session;
    TForm1& form = session.Form();
    session.Open(source);
    QCOMPARE(session.Errors(), QStringList());

    if (limit == Limit::FileSize) {
      // The kernel cuts writes at the file size limit: write() returns a
      // short count and no error.
      const ScopedFileSizeLimit small(64 * 1024);
      QVERIFY(small.Ok());
      session.SaveAs(path);
    } else {
      session.SaveAs(path);
    }

    QCOMPARE(session.Errors(),
             QStringList{QStringLiteral("Quorvel ver1.0|") +
                         (message.contains(QLatin1String("%1")) ? message.arg(path) : message)});
    QCOMPARE(form.State().FileName, PathOf(path));
    QCOMPARE(ReadBytes(target.path() + QStringLiteral("/set.qvl")), kOldFile);
    QCOMPARE(Entries(target.path()), entriesBefore);
    QCOMPARE(LinesOf(*form.State().ProblemList), lines);

    // The window goes on: forward to problem 2, change it, save elsewhere.
    Button(form, "BitBtn4")->click();
    QCOMPARE(Label(form, "Label1")->text(), QStringLiteral("2"));
    form.SetEditText(Box::Japanese, "changed");
    Button(form, "BitBtn5")->click();
    const QString good = dir.filePath(QStringLiteral("good.qvl"));
    session.SaveAs(good);
    QCOMPARE(session.Errors().size(), 1);
    QByteArrayList changed = lines;
    changed[12] = "changed";
    QCOMPARE(ReadBytes(good), Joined(changed));
  }
};

QUORVEL_UI_TEST_MAIN(FailedSaveTest)
#include "failed_save_test.moc"
