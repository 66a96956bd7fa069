// Names that are no regular file: FIFOs, sockets and devices. Opening one
// neither waits nor reads what it hands out; saving onto one leaves it as
// it was. /proc files, whose size says 0, read whole.

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "problems/problem_file.h"
#include "support/file_test_support.h"
#include "support/format_model.h"

using namespace filetest;

namespace {

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// Makes a node of some kind at a path; false when this system does not let
// the test make it.
using MakeNode = std::function<bool(const QString& path)>;

bool MakeFifo(const QString& path) { return ::mkfifo(Native(path).constData(), 0644) == 0; }

// A socket file, left bound to nothing once its descriptor is closed.
bool MakeSocket(const QString& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray native = Native(path);
  if (fd < 0 || native.size() >= qsizetype(sizeof address.sun_path)) return false;
  std::memcpy(address.sun_path, native.constData(), static_cast<std::size_t>(native.size()));
  const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return bound;
}

// A character device of the same numbers as /dev/null; needs root.
bool MakeDevice(const QString& path) {
  return ::mknod(Native(path).constData(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
}

struct stat StatOf(const QString& path) {
  struct stat info {};
  if (::lstat(Native(path).constData(), &info) != 0) info.st_ino = 0;
  return info;
}

}  // namespace

Q_DECLARE_METATYPE(MakeNode)

class SpecialFileTest : public QObject {
  Q_OBJECT

 private slots:
  // Each refused with the open error and the set as it was. A FIFO without
  // a writer would keep open() waiting: the watchdog bounds that.
  void readRefusesWhatIsNoRegularFile_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<MakeNode>("make");
    const MakeNode none = [](const QString&) { return true; };
    QTest::newRow("FIFO without writer") << QString() << MakeNode(MakeFifo);
    QTest::newRow("FIFO with writer") << QString() << MakeNode(MakeFifo);
    QTest::newRow("link to a FIFO") << QString() << MakeNode([](const QString& path) {
      return MakeFifo(path + QStringLiteral(".fifo")) &&
             QFile::link(QFileInfo(path).fileName() + QStringLiteral(".fifo"), path);
    });
    QTest::newRow("socket") << QString() << MakeNode(MakeSocket);
    QTest::newRow("device node") << QString() << MakeNode(MakeDevice);
    QTest::newRow("/dev/null") << QStringLiteral("/dev/null") << none;
    QTest::newRow("/dev/zero") << QStringLiteral("/dev/zero") << none;
    QTest::newRow("/dev/urandom") << QStringLiteral("/dev/urandom") << none;
  }
  void readRefusesWhatIsNoRegularFile() {
    QFETCH(QString, path);
    QFETCH(MakeNode, make);
    QTemporaryDir folder;
    if (path.isEmpty()) path = folder.filePath(QStringLiteral("node.qvl"));
    if (!make(path)) QSKIP("this system does not let the test make the node");
    QVERIFY(QFileInfo::exists(path) || QFileInfo(path).isSymLink());

    // A writer that has sent a set and waits.
    int writer = -1;
    if (QByteArray(QTest::currentDataTag()) == "FIFO with writer") {
      const int reader = ::open(Native(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      writer = ::open(Native(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      QVERIFY(reader >= 0 && writer >= 0);
      QCOMPARE(::write(writer, "title\r\nline\r\n", 13), 13);
      ::close(reader);
    }
    const auto closeWriter = qScopeGuard([writer] {
      if (writer >= 0) ::close(writer);
    });

    TStringList list;
    list.Add("kept");
    std::optional<QString> message;
    {
      FifoWatchdog watchdog(path);
      message = MessageOf<EFOpenError>([&] { ReadProblemFile(list, PathOf(path)); });
      QVERIFY2(!watchdog.Fired(), "the read waited for a writer");
    }
    QCOMPARE(message, QStringLiteral("ﾌｧｲﾙ %1 は開けません").arg(path));
    QCOMPARE(LinesOf(list), QByteArrayList{"kept"});
  }

  // /proc files say they are empty and are not: read to their end, small
  // and larger than the first guess of the buffer.
  void readsProcFilesWhole_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("/proc/version") << QStringLiteral("/proc/version");
    QTest::newRow("/proc/filesystems") << QStringLiteral("/proc/filesystems");
    QTest::newRow("/proc/kallsyms") << QStringLiteral("/proc/kallsyms");
  }
  void readsProcFilesWhole() {
    QFETCH(QString, path);
    const QByteArray bytes = ReadBytes(path);
    if (bytes.isEmpty() || bytes == "<unreadable>") QSKIP("not readable here");
    QCOMPARE(QFileInfo(path).size(), 0);
    TStringList list;
    ReadProblemFile(list, PathOf(path));
    if (ReadBytes(path) != bytes) QSKIP("the file changed while the test read it");
    QCOMPARE(LinesOf(list), formatmodel::CutByHand(bytes));
  }

  // The create error, and the node stays what it was, where it was.
  void saveRefusesWhatIsNoRegularFile_data() {
    QTest::addColumn<MakeNode>("make");
    QTest::newRow("FIFO") << MakeNode(MakeFifo);
    QTest::newRow("socket") << MakeNode(MakeSocket);
    QTest::newRow("device node") << MakeNode(MakeDevice);
  }
  void saveRefusesWhatIsNoRegularFile() {
    QFETCH(MakeNode, make);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("node.qvl"));
    if (!make(path)) QSKIP("this system does not let the test make the node");
    const QString link = folder.filePath(QStringLiteral("link.qvl"));
    QVERIFY(QFile::link(QStringLiteral("node.qvl"), link));
    const struct stat before = StatOf(path);
    const QStringList entries = Entries(folder.path());

    TStringList list;
    Fill(list, {"new"});
    for (const QString& name : {path, link}) {
      QCOMPARE(MessageOf<EFCreateError>([&] { WriteProblemFile(list, PathOf(name)); }),
               QStringLiteral("ﾌｧｲﾙ %1 を作成できません").arg(name));
      const struct stat after = StatOf(path);
      QCOMPARE(after.st_ino, before.st_ino);
      QCOMPARE(after.st_mode, before.st_mode);
      QCOMPARE(after.st_rdev, before.st_rdev);
      QCOMPARE(Entries(folder.path()), entries);
      QVERIFY(QFileInfo(link).isSymLink());
    }
  }
};

QTEST_GUILESS_MAIN(SpecialFileTest)
#include "special_file_test.moc"
