#include "problems/problem_file.h"

#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/cp932.h"
#include "support/file_test_support.h"
#include "support/format_model.h"

using namespace filetest;

using formatmodel::CutByHand;

namespace {

QByteArray Cp932(const char16_t* text) {
  return QByteArray::fromStdString(cp932::FromUnicode(text));
}

// A set of about `bytes` bytes of text.
QByteArrayList BigSet(qsizetype bytes) {
  QByteArrayList lines;
  const QByteArray line = Cp932(u"これは長い行です。This is a long line.");
  for (qsizetype size = 0; size < bytes; size += line.size() + 2) lines.append(line);
  return lines;
}

}  // namespace

class ProblemFileTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  QString Path(const QString& name) const { return dir_.filePath(name); }

  // Saving fails with a short write: the old file stays byte for byte and
  // nothing else is left in its folder. A second link to the file makes
  // the save write it in place, after a copy beside it; the copy goes back
  // into it.
  void CheckShortWriteKeepsOldFile(const QString& folder, bool linked) {
    const QString path = folder + QStringLiteral("/set.qvl");
    const QByteArray old = "old title\r\nold line\r\n";
    WriteBytes(path, old);
    QStringList entries{QStringLiteral("set.qvl")};
    if (linked) {
      QVERIFY(::link(QFile::encodeName(path).constData(),
                     QFile::encodeName(folder + QStringLiteral("/link.qvl")).constData()) == 0);
      entries.prepend(QStringLiteral("link.qvl"));
    }
    TStringList list;
    Fill(list, BigSet(1 << 20));
    QCOMPARE(MessageOf<EWriteError>([&] { WriteProblemFile(list, PathOf(path)); }),
             QStringLiteral("ｽﾄﾘｰﾑへの書き込みｴﾗｰ"));
    QCOMPARE(ReadBytes(path), old);
    QCOMPARE(Entries(folder), entries);
  }

 private slots:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  void readsLines_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArrayList>("lines");
    const QByteArray nul("\0", 1);
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QByteArrayList{"a", "b"};
    QTest::newRow("LF") << QByteArray("a\nb\n") << QByteArrayList{"a", "b"};
    QTest::newRow("CR") << QByteArray("a\rb\r") << QByteArrayList{"a", "b"};
    QTest::newRow("mixed") << QByteArray("a\r\nb\nc\rd\r\n") << QByteArrayList{"a", "b", "c", "d"};
    QTest::newRow("LF CR") << QByteArray("a\n\rb") << QByteArrayList{"a", "", "b"};
    QTest::newRow("CR CR") << QByteArray("a\r\rb") << QByteArrayList{"a", "", "b"};
    QTest::newRow("LF LF") << QByteArray("a\n\nb") << QByteArrayList{"a", "", "b"};
    QTest::newRow("no final line end") << QByteArray("a\r\nb") << QByteArrayList{"a", "b"};
    QTest::newRow("final line end") << QByteArray("a\r\n") << QByteArrayList{"a"};
    QTest::newRow("empty last line") << QByteArray("a\r\n\r\n") << QByteArrayList{"a", ""};
    QTest::newRow("blanks kept") << QByteArray(" a\t \r\n") << QByteArrayList{" a\t "};
    QTest::newRow("NUL in line 5")
        << QByteArray("l0\r\nl1\r\nl2\r\nl3\r\nl4\r\nab") + nul + "cd\r\nl6\r\n"
        << QByteArrayList{"l0", "l1", "l2", "l3", "l4", "ab"};
    QTest::newRow("NUL at line start") << QByteArray("a\r\n") + nul + "b" << QByteArrayList{"a"};
    QTest::newRow("NUL first") << nul + "abc\r\n" << QByteArrayList{};
    QTest::newRow("UTF-8 BOM") << QByteArray("\xEF\xBB\xBFtitle\r\nx\r\n")
                               << QByteArrayList{"\xEF\xBB\xBFtitle", "x"};
    QTest::newRow("0x1A after last line") << QByteArray("a\r\n\x1A") << QByteArrayList{"a", "\x1A"};
    QTest::newRow("UTF-16LE") << QByteArray("\xFF\xFEt\0i\0\r\0\n\0", 10)
                              << QByteArrayList{"\xFF\xFEt"};
    QTest::newRow("UTF-16BE") << QByteArray("\xFE\xFF\0t\0i", 6) << QByteArrayList{"\xFE\xFF"};
    QTest::newRow("empty file") << QByteArray() << QByteArrayList{};
    QTest::newRow("only a line end") << QByteArray("\r\n") << QByteArrayList{""};
    // Second bytes 0x5C and 0x40 of code page 932 characters end nothing.
    QTest::newRow("code page 932")
        << Cp932(u"表示ソ\r\n　能\n") << QByteArrayList{Cp932(u"表示ソ"), Cp932(u"　能")};
    // Line ends on and across the 16-byte steps of the scan.
    QTest::newRow("CR LF across a step")
        << QByteArray(15, 'x') + "\r\ny" << QByteArrayList{QByteArray(15, 'x'), "y"};
    QTest::newRow("CR at a step's end")
        << QByteArray(31, 'x') + "\r" << QByteArrayList{QByteArray(31, 'x')};
    QTest::newRow("NUL in the tail")
        << QByteArray(16, 'x') + "\nab" + nul + "c" << QByteArrayList{QByteArray(16, 'x'), "ab"};
  }
  void readsLines() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArrayList, lines);
    const QString path = Path(QStringLiteral("read.qvl"));
    WriteBytes(path, bytes);
    TStringList list;
    list.Add("stale");
    ReadProblemFile(list, PathOf(path));
    QCOMPARE(LinesOf(list), lines);
  }

  // Random texts over the bytes that matter, against the rule by hand.
  void scanAgreesWithTheRule() {
    QRandomGenerator random(1234);
    const char alphabet[] = {'a', '\r', '\n', '\0', '\x82', ' '};
    const QString path = Path(QStringLiteral("random.qvl"));
    for (int round = 0; round < 500; ++round) {
      QByteArray bytes;
      const int length = random.bounded(120);
      for (int i = 0; i < length; ++i) {
        // Mostly letters, so lines are long enough to cross the scan's steps.
        const int pick = random.bounded(16);
        bytes += pick < 6 ? alphabet[pick] : 'a';
      }
      WriteBytes(path, bytes);
      TStringList list;
      ReadProblemFile(list, PathOf(path));
      QCOMPARE(LinesOf(list), CutByHand(bytes));
    }
  }

  // Any byte but CR, LF and NUL comes back, code page 932 or not; the last
  // empty line shows as CR LF CR LF.
  void writeThenReadGivesSameLines() {
    QByteArray arbitrary;
    for (int byte = 1; byte < 256; ++byte)
      if (byte != '\r' && byte != '\n') arbitrary += static_cast<char>(byte);
    const QByteArrayList lines{Cp932(u"タイトル"),     "",    "\x81", arbitrary,
                               "\xFD\xFE\xFF\x80\xA0", " x ", ""};
    TStringList list;
    Fill(list, lines);
    const QString path = Path(QStringLiteral("round.qvl"));
    WriteProblemFile(list, PathOf(path));
    const QByteArray bytes = ReadBytes(path);
    QCOMPARE(bytes, Joined(lines));
    QVERIFY(bytes.endsWith("\r\n\r\n"));
    TStringList back;
    ReadProblemFile(back, PathOf(path));
    QCOMPARE(LinesOf(back), lines);
  }

  // Megabytes of text, one line longer than any write buffer among them.
  void writesLargeSetWhole() {
    QByteArrayList lines = BigSet(3 << 20);
    lines.insert(lines.size() / 2, QByteArray(3 << 19, 'w'));
    lines.append(QByteArray());
    TStringList list;
    Fill(list, lines);
    const QString path = Path(QStringLiteral("large.qvl"));
    WriteProblemFile(list, PathOf(path));
    QCOMPARE(ReadBytes(path), Joined(lines));
    TStringList back;
    ReadProblemFile(back, PathOf(path));
    QCOMPARE(LinesOf(back), lines);
  }

  void writeReplacesLongerFileCompletely() {
    const QString path = Path(QStringLiteral("longer.qvl"));
    WriteBytes(path, QByteArray(5000, 'z'));
    TStringList list;
    Fill(list, {"new"});
    WriteProblemFile(list, PathOf(path));
    QCOMPARE(ReadBytes(path), QByteArray("new\r\n"));
  }

  // A name that is no UTF-8 still opens, since the path goes to the system
  // as bytes.
  void readsPathThatIsNoUtf8() {
    const AnsiString path = PathOf(dir_.path()) + "/" + cp932::FromUnicode(u"問題.qvl");
    QFile file;
    QVERIFY(file.open(std::fopen(path.c_str(), "wb"), QIODevice::WriteOnly,
                      QFileDevice::AutoCloseHandle));
    file.write("t\r\n");
    file.close();
    TStringList list;
    ReadProblemFile(list, path);
    QCOMPARE(LinesOf(list), QByteArrayList{"t"});
    ::unlink(path.c_str());
  }

  void readFailures_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("missing file") << QStringLiteral("missing.qvl");
    QTest::newRow("missing folder") << QStringLiteral("nowhere/missing.qvl");
    QTest::newRow("folder") << QStringLiteral("folder.qvl");
    QTest::newRow("empty path") << QString();
  }
  void readFailures() {
    QFETCH(QString, name);
    QDir(dir_.path()).mkpath(QStringLiteral("folder.qvl"));
    const QString path = name.isEmpty() ? QString() : Path(name);
    TStringList list;
    list.Add("kept");
    QCOMPARE(MessageOf<EFOpenError>([&] { ReadProblemFile(list, PathOf(path)); }),
             QStringLiteral("ﾌｧｲﾙ %1 は開けません").arg(path));
    QCOMPARE(LinesOf(list), QByteArrayList{"kept"});
  }

  void readFailsOnUnreadableFile() {
    QTemporaryDir shared;
    QVERIFY(::chmod(shared.path().toLocal8Bit().constData(), 0755) == 0);
    const QString path = shared.filePath(QStringLiteral("closed.qvl"));
    WriteBytes(path, "secret\r\n");
    QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions{}));
    TStringList list;
    list.Add("kept");
    std::optional<QString> message;
    if (!AsUnprivileged([&] {
          message = MessageOf<EFOpenError>([&] { ReadProblemFile(list, PathOf(path)); });
        }))
      QSKIP("cannot take an unprivileged user id, and root reads every file");
    QCOMPARE(message, QStringLiteral("ﾌｧｲﾙ %1 は開けません").arg(path));
    QCOMPARE(LinesOf(list), QByteArrayList{"kept"});
  }

  // The count of a set is a signed 32-bit number: a file of more lines is
  // refused before the list changes. The limit is lowered to try it.
  void readRefusesMoreLinesThanTheLimit_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("fits");
    QTest::newRow("3 lines") << QByteArray("a\r\nb\r\nc\r\n") << true;
    QTest::newRow("3 lines, last without end") << QByteArray("a\nb\nc") << true;
    QTest::newRow("4 lines") << QByteArray("a\r\nb\r\nc\r\nd\r\n") << false;
    QTest::newRow("4 lines by CR alone") << QByteArray("a\rb\rc\rd") << false;
    QTest::newRow("4 lines, 3 of them empty") << QByteArray("\n\r\n\rd") << false;
    QTest::newRow("more after a NUL") << QByteArray("a\nb\nc\n\0d\ne\n", 11) << true;
  }
  void readRefusesMoreLinesThanTheLimit() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, fits);
    const QString path = Path(QStringLiteral("lines.qvl"));
    WriteBytes(path, bytes);
    TStringList list;
    list.Add("kept");
    const std::optional<QString> message =
        MessageOf<EOutOfMemory>([&] { ReadProblemFile(list, PathOf(path), 3); });
    if (fits) {
      QVERIFY2(!message.has_value(), qPrintable(message.value_or(QString())));
      QCOMPARE(LinesOf(list), CutByHand(bytes));
    } else {
      QCOMPARE(message, QStringLiteral("メモリが足りません"));
      QCOMPARE(LinesOf(list), QByteArrayList{"kept"});
    }
  }

  // Any name the file system takes saves, also over an existing file: the
  // temporary file beside it has a short name of its own. A name too long
  // cannot be created.
  void savesUnderLongName_data() {
    QTest::addColumn<int>("length");
    for (int length = 249; length <= 255; ++length) QTest::addRow("%d bytes", length) << length;
    QTest::newRow("256 bytes, too long") << 256;
  }
  void savesUnderLongName() {
    QFETCH(int, length);
    QTemporaryDir folder;
    const QString name = QString(length - 4, QLatin1Char('n')) + QStringLiteral(".qvl");
    const QString path = folder.filePath(name);
    TStringList list;
    Fill(list, {"first"});
    if (length > 255) {
      QCOMPARE(MessageOf<EFCreateError>([&] { WriteProblemFile(list, PathOf(path)); }),
               QStringLiteral("ﾌｧｲﾙ %1 を作成できません").arg(path));
      QCOMPARE(Entries(folder.path()), QStringList());
      return;
    }
    WriteProblemFile(list, PathOf(path));
    Fill(list, {"second"});
    QCOMPARE(MessageOf<Exception>([&] { WriteProblemFile(list, PathOf(path)); }),
             std::optional<QString>());
    QCOMPARE(ReadBytes(path), QByteArray("second\r\n"));
    QCOMPARE(Entries(folder.path()), QStringList{name});
  }

  void writeFailures_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("missing folder") << QStringLiteral("nowhere/set.qvl") << false;
    QTest::newRow("read-only file") << QStringLiteral("locked/set.qvl") << true;
    QTest::newRow("folder of that name") << QStringLiteral("locked/folder.qvl") << false;
  }
  // Also as root, which could otherwise replace the read-only file.
  void writeFailures() {
    QFETCH(QString, name);
    QFETCH(bool, readOnly);
    const QString locked = Path(QStringLiteral("locked"));
    QDir().mkpath(locked + QStringLiteral("/folder.qvl"));
    const QString old = locked + QStringLiteral("/set.qvl");
    if (!QFile::exists(old)) WriteBytes(old, "old\r\n");
    QVERIFY(::chmod(QFile::encodeName(old).constData(), readOnly ? 0444 : 0644) == 0);

    const QString path = Path(name);
    TStringList list;
    Fill(list, {"new"});
    QCOMPARE(MessageOf<EFCreateError>([&] { WriteProblemFile(list, PathOf(path)); }),
             QStringLiteral("ﾌｧｲﾙ %1 を作成できません").arg(path));
    QCOMPARE(ReadBytes(old), QByteArray("old\r\n"));
    QCOMPARE(Entries(locked),
             (QStringList{QStringLiteral("folder.qvl"), QStringLiteral("set.qvl")}));
    QVERIFY(!QFile::exists(Path(QStringLiteral("nowhere"))));
    struct stat info {};
    QVERIFY(::stat(QFile::encodeName(old).constData(), &info) == 0);
    QCOMPARE(info.st_mode & 07777, readOnly ? 0444U : 0644U);
  }

  // The file may be written, its folder not: the new file cannot be made
  // beside it, and the old one is not emptied in place instead. As root the
  // folder belongs to root and the save runs as an unprivileged user.
  void writeFailsInFolderWithoutAccess() {
    QTemporaryDir shared;
    const QString path = shared.filePath(QStringLiteral("theirs.qvl"));
    WriteBytes(path, "old\r\n");
    const QByteArray folder = QFile::encodeName(shared.path());
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0666) == 0);
    QVERIFY(::chmod(folder.constData(), ::geteuid() == 0 ? 0755 : 0555) == 0);
    const auto reopen = qScopeGuard([&] { ::chmod(folder.constData(), 0700); });
    TStringList list;
    Fill(list, {"new"});
    std::optional<QString> message;
    if (!AsUnprivileged([&] {
          message = MessageOf<EFCreateError>([&] { WriteProblemFile(list, PathOf(path)); });
        }))
      QSKIP("cannot take an unprivileged user id");
    QCOMPARE(message, QStringLiteral("ﾌｧｲﾙ %1 を作成できません").arg(path));
    QCOMPARE(ReadBytes(path), QByteArray("old\r\n"));
    QCOMPARE(Entries(shared.path()), QStringList{QStringLiteral("theirs.qvl")});
  }

  // A path that would change on its way through QString could be saved
  // under another name; it is refused instead.
  void writeRefusesPathThatIsNoUtf8() {
    const AnsiString path = PathOf(dir_.path()) + "/" + cp932::FromUnicode(u"問題.qvl");
    TStringList list;
    Fill(list, {"new"});
    QVERIFY(MessageOf<EFCreateError>([&] { WriteProblemFile(list, path); }).has_value());
    QVERIFY(::access(path.c_str(), F_OK) != 0);
  }

  // The kernel cuts the write at the file size limit and write() returns a
  // short count without an error.
  void shortWriteAtSizeLimit_data() {
    QTest::addColumn<bool>("linked");
    QTest::newRow("new file") << false;
    QTest::newRow("in place") << true;
  }
  void shortWriteAtSizeLimit() {
    QFETCH(bool, linked);
    QTemporaryDir folder;
    const ScopedFileSizeLimit limit(64 * 1024);
    QVERIFY(limit.Ok());
    CheckShortWriteKeepsOldFile(folder.path(), linked);
  }

  // A full disk: a small tmpfs holds the old file and no room for the new one.
  void shortWriteOnFullDisk_data() { shortWriteAtSizeLimit_data(); }
  void shortWriteOnFullDisk() {
    QFETCH(bool, linked);
    if (::geteuid() != 0) QSKIP("mounting a small tmpfs needs root");
    QTemporaryDir folder;
    const QByteArray mountPoint = QFile::encodeName(folder.path());
    if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=256k") != 0)
      QSKIP("cannot mount a tmpfs here");
    const auto unmount = qScopeGuard([&] { ::umount2(mountPoint.constData(), MNT_DETACH); });
    CheckShortWriteKeepsOldFile(folder.path(), linked);
  }

  // A read-only mount refuses the new file and the copy beside the file
  // alike: the create error, and the old file as it was.
  void writeFailsOnReadOnlyMount_data() { shortWriteAtSizeLimit_data(); }
  void writeFailsOnReadOnlyMount() {
    QFETCH(bool, linked);
    if (::geteuid() != 0) QSKIP("mounting a tmpfs needs root");
    QTemporaryDir folder;
    const QByteArray mountPoint = QFile::encodeName(folder.path());
    if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=256k") != 0)
      QSKIP("cannot mount a tmpfs here");
    const auto unmount = qScopeGuard([&] { ::umount2(mountPoint.constData(), MNT_DETACH); });
    const QString path = folder.filePath(QStringLiteral("set.qvl"));
    WriteBytes(path, "old\r\n");
    if (linked)
      QVERIFY(::link(QFile::encodeName(path).constData(),
                     QFile::encodeName(folder.filePath(QStringLiteral("link.qvl"))).constData()) ==
              0);
    const QStringList entries = Entries(folder.path());
    QVERIFY(::mount(nullptr, mountPoint.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) ==
            0);
    TStringList list;
    Fill(list, {"new"});
    QCOMPARE(MessageOf<EFCreateError>([&] { WriteProblemFile(list, PathOf(path)); }),
             QStringLiteral("ﾌｧｲﾙ %1 を作成できません").arg(path));
    QCOMPARE(ReadBytes(path), QByteArray("old\r\n"));
    QCOMPARE(Entries(folder.path()), entries);
  }

  // Success leaves exactly the one file; a new file gets the usual mode, a
  // replaced one keeps its mode and, where that may be set, its owner.
  void writeKeepsModeAndOwner() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("set.qvl"));
    TStringList list;
    Fill(list, {"a"});
    WriteProblemFile(list, PathOf(path));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat info {};
    QVERIFY(::stat(QFile::encodeName(path).constData(), &info) == 0);
    QCOMPARE(info.st_mode & 07777, 0666U & ~mask);

    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
    const bool root = ::geteuid() == 0;
    if (root) QVERIFY(::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
    Fill(list, {"b"});
    WriteProblemFile(list, PathOf(path));
    QVERIFY(::stat(QFile::encodeName(path).constData(), &info) == 0);
    QCOMPARE(info.st_mode & 07777, 0640U);
    if (root) {
      QCOMPARE(info.st_uid, uid_t(65534));
      QCOMPARE(info.st_gid, gid_t(65534));
    }
    QCOMPARE(ReadBytes(path), QByteArray("b\r\n"));
    QCOMPARE(Entries(folder.path()), QStringList{QStringLiteral("set.qvl")});
  }
};

QTEST_GUILESS_MAIN(ProblemFileTest)
#include "problem_file_test.moc"
