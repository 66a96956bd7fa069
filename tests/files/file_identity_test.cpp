// A save changes the text of the file and nothing else about it: its other
// names, its owner, its mode, its extended attributes and ACL, and a
// symbolic link to it stay. Where a new file could take all of that the
// new text arrives in a new inode; where not, the file is written in place.

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

#include "problems/file_replacement.h"
#include "problems/problem_file.h"
#include "support/file_test_support.h"

using namespace filetest;

namespace {

using Attribute = QPair<QByteArray, QByteArray>;
using Attributes = QList<Attribute>;

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

struct stat StatOf(const QString& path) {
  struct stat info {};
  if (::stat(Native(path).constData(), &info) != 0) info.st_ino = 0;
  return info;
}

// Every extended attribute of a file, sorted by name.
Attributes AttributesOf(const QString& path) {
  const QByteArray native = Native(path);
  QByteArray names(64 * 1024, '\0');
  const ssize_t size = ::llistxattr(native.constData(), names.data(), names.size());
  Attributes attributes;
  for (const QByteArray& name : names.left(size < 0 ? 0 : size).split('\0')) {
    if (name.isEmpty()) continue;
    QByteArray value(64 * 1024, '\0');
    const ssize_t got =
        ::lgetxattr(native.constData(), name.constData(), value.data(), value.size());
    attributes.append({name, value.left(got < 0 ? 0 : got)});
  }
  std::sort(attributes.begin(), attributes.end());
  return attributes;
}

// What a symbolic link holds; empty for anything else.
QByteArray LinkText(const QString& path) {
  QByteArray text(4096, '\0');
  const ssize_t size = ::readlink(Native(path).constData(), text.data(), text.size());
  return text.left(size < 0 ? 0 : size);
}

bool SetAttribute(const QString& path, const Attribute& attribute) {
  return ::lsetxattr(Native(path).constData(), attribute.first.constData(),
                     attribute.second.constData(), attribute.second.size(), 0) == 0;
}

// A POSIX ACL as the kernel stores it in system.posix_acl_*: a version
// word, then tag, permissions and id of each entry, little-endian.
QByteArray Acl(std::initializer_list<std::array<quint32, 3>> entries) {
  QByteArray bytes;
  const auto put = [&bytes](quint32 value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  put(2, 4);
  for (const auto& [tag, permissions, id] : entries) {
    put(tag, 2);
    put(permissions, 2);
    put(id, 4);
  }
  return bytes;
}

constexpr quint32 kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10, kOther = 0x20;
constexpr quint32 kAnyone = 0xFFFFFFFF;
// Owner rw, nobody rw, group r, others r.
const QByteArray kAccessAcl = Acl({{kUserObj, 6, kAnyone},
                                   {kUser, 6, kNobody},
                                   {kGroupObj, 4, kAnyone},
                                   {kMask, 6, kAnyone},
                                   {kOther, 4, kAnyone}});

// Another owner than the saver, neither root nor nobody.
constexpr uid_t kOtherUser = 65533;

void SaveLines(const QString& path, const QByteArrayList& lines) {
  TStringList list;
  Fill(list, lines);
  WriteProblemFile(list, PathOf(path));
}

}  // namespace

class FileIdentityTest : public QObject {
  Q_OBJECT

 private slots:
  // A second name of the file shows the new text too: the file was written
  // in place, its inode and mode kept, nothing left beside it.
  void keepsHardLinks() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("set.qvl"));
    const QString other = folder.filePath(QStringLiteral("other name.qvl"));
    WriteBytes(path, "old\r\nold and longer\r\n");
    QVERIFY(::chmod(Native(path).constData(), 0640) == 0);
    QVERIFY(::link(Native(path).constData(), Native(other).constData()) == 0);
    const struct stat before = StatOf(path);

    SaveLines(path, {"new"});
    QCOMPARE(ReadBytes(other), QByteArray("new\r\n"));
    SaveLines(other, {"newer", "and longer than before"});
    QCOMPARE(ReadBytes(path), QByteArray("newer\r\nand longer than before\r\n"));
    const struct stat after = StatOf(path);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_nlink, nlink_t(2));
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(Entries(folder.path()),
             (QStringList{QStringLiteral("other name.qvl"), QStringLiteral("set.qvl")}));
  }

  // The new file takes the old one's attributes, ACL included; one that the
  // folder's default ACL would give it is not kept when the old file lacked
  // it.
  void keepsExtendedAttributes_data() {
    QTest::addColumn<Attributes>("attributes");
    QTest::addColumn<bool>("folderDefaultAcl");
    const Attribute user{"user.quorvel.note", "a note\0with a NUL"};
    const Attribute acl{"system.posix_acl_access", kAccessAcl};
    QTest::newRow("user attribute") << Attributes{user} << false;
    QTest::newRow("access ACL") << Attributes{acl} << false;
    QTest::newRow("ACL and attributes")
        << Attributes{user, acl, {"user.empty", ""}, {"trusted.quorvel", "root's"}} << false;
    QTest::newRow("none, the folder has a default ACL") << Attributes{} << true;
    QTest::newRow("ACL, the folder has a default ACL") << Attributes{acl} << true;
  }
  void keepsExtendedAttributes() {
    QFETCH(Attributes, attributes);
    QFETCH(bool, folderDefaultAcl);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("set.qvl"));
    WriteBytes(path, "old\r\n");
    for (const Attribute& attribute : attributes)
      if (!SetAttribute(path, attribute))
        QSKIP(qPrintable(QStringLiteral("the file system takes no ") + attribute.first));
    // A default ACL that gives nobody every right to new files.
    if (folderDefaultAcl &&
        !SetAttribute(folder.path(), {"system.posix_acl_default", Acl({{kUserObj, 7, kAnyone},
                                                                       {kUser, 7, kNobody},
                                                                       {kGroupObj, 5, kAnyone},
                                                                       {kMask, 7, kAnyone},
                                                                       {kOther, 5, kAnyone}})}))
      QSKIP("the file system takes no default ACL");
    const Attributes before = AttributesOf(path);
    const struct stat old = StatOf(path);

    SaveLines(path, {"new"});
    QCOMPARE(ReadBytes(path), QByteArray("new\r\n"));
    QCOMPARE(AttributesOf(path), before);
    const struct stat after = StatOf(path);
    QVERIFY(after.st_ino != old.st_ino);  // a new file, renamed onto the old
    QCOMPARE(after.st_mode, old.st_mode);
    QCOMPARE(Entries(folder.path()), QStringList{QStringLiteral("set.qvl")});
  }

  // As root every owner can be given: the new file takes it, and the mode
  // with its set-user-ID, set-group-ID and sticky bits.
  void keepsOwnerAndModeAsRoot_data() {
    QTest::addColumn<uint>("mode");
    QTest::newRow("0640") << 0640U;
    QTest::newRow("set-user-ID") << 04755U;
    QTest::newRow("set-group-ID, no access for others") << 02750U;
    QTest::newRow("every special bit") << 07666U;
  }
  void keepsOwnerAndModeAsRoot() {
    QFETCH(uint, mode);
    if (::geteuid() != 0) QSKIP("giving another owner needs root");
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("set.qvl"));
    WriteBytes(path, "old\r\n");
    QVERIFY(::chown(Native(path).constData(), kOtherUser, kOtherUser) == 0);
    QVERIFY(::chmod(Native(path).constData(), mode) == 0);
    SaveLines(path, {"new"});
    const struct stat after = StatOf(path);
    QCOMPARE(after.st_mode & 07777, mode);
    QCOMPARE(after.st_uid, kOtherUser);
    QCOMPARE(after.st_gid, gid_t(kOtherUser));
    QCOMPARE(ReadBytes(path), QByteArray("new\r\n"));
  }

  // What a process without privileges cannot give a new file: another
  // user's ownership, or an attribute only root may set. The save runs with
  // the effective ids of nobody, so the kernel itself refuses the chown or
  // the attribute, and the file is written in place: same inode, owner,
  // mode and attributes, new text, nothing left beside it. In a sticky
  // folder as well, where the other user's file could not be replaced.
  void writesInPlaceWhatANewFileCannotBe_data() {
    QTest::addColumn<uid_t>("owner");
    QTest::addColumn<uint>("mode");
    QTest::addColumn<uint>("folderMode");
    QTest::addColumn<Attributes>("attributes");
    QTest::addColumn<bool>("linked");
    const Attributes none;
    QTest::newRow("another user's file") << kOtherUser << 0666U << 0777U << none << false;
    QTest::newRow("another user's file in a sticky folder")
        << kOtherUser << 0666U << 01777U << none << false;
    QTest::newRow("another user's file with attributes")
        << kOtherUser << 0666U << 0777U
        << Attributes{{"user.quorvel", "kept"}, {"system.posix_acl_access", kAccessAcl}} << false;
    QTest::newRow("own file with a security attribute")
        << kNobody << 0644U << 0755U << Attributes{{"security.quorvel", "only root sets this"}}
        << false;
    QTest::newRow("own set-user-ID file with a second link")
        << kNobody << 04755U << 0755U << none << true;
  }
  void writesInPlaceWhatANewFileCannotBe() {
    QFETCH(uid_t, owner);
    QFETCH(uint, mode);
    QFETCH(uint, folderMode);
    QFETCH(Attributes, attributes);
    QFETCH(bool, linked);
    if (::geteuid() != 0) QSKIP("laying out another user's files needs root");
    QTemporaryDir folder;
    const QByteArray folderPath = Native(folder.path());
    QVERIFY(::chown(folderPath.constData(), kNobody, kNobody) == 0);
    QVERIFY(::chmod(folderPath.constData(), folderMode) == 0);
    const QString path = folder.filePath(QStringLiteral("set.qvl"));
    WriteBytes(path, "old title\r\nold line that is longer than the new text\r\n");
    for (const Attribute& attribute : attributes)
      if (!SetAttribute(path, attribute))
        QSKIP(qPrintable(QStringLiteral("the file system takes no ") + attribute.first));
    QVERIFY(::chown(Native(path).constData(), owner, owner) == 0);
    QVERIFY(::chmod(Native(path).constData(), mode) == 0);
    if (linked)
      QVERIFY(::link(Native(path).constData(),
                     Native(folder.filePath(QStringLiteral("link.qvl"))).constData()) == 0);
    const Attributes attributesBefore = AttributesOf(path);
    const struct stat before = StatOf(path);
    const QStringList entries = Entries(folder.path());

    TStringList list;
    Fill(list, {"new"});
    std::optional<QString> message;
    if (!AsUnprivileged(
            [&] { message = MessageOf<Exception>([&] { WriteProblemFile(list, PathOf(path)); }); }))
      QSKIP("cannot take an unprivileged user id");
    QCOMPARE(message, std::optional<QString>());
    QCOMPARE(ReadBytes(path), QByteArray("new\r\n"));
    const struct stat after = StatOf(path);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(AttributesOf(path), attributesBefore);
    QCOMPARE(Entries(folder.path()), entries);
  }

  // Another user's file that the saver may not write stays refused.
  void refusesAnotherUsersFileWithoutWriteAccess() {
    if (::geteuid() != 0) QSKIP("laying out another user's files needs root");
    QTemporaryDir folder;
    QVERIFY(::chmod(Native(folder.path()).constData(), 01777) == 0);
    const QString path = folder.filePath(QStringLiteral("set.qvl"));
    WriteBytes(path, "old\r\n");
    QVERIFY(::chown(Native(path).constData(), kOtherUser, kOtherUser) == 0);
    QVERIFY(::chmod(Native(path).constData(), 0644) == 0);
    TStringList list;
    Fill(list, {"new"});
    std::optional<QString> message;
    if (!AsUnprivileged([&] {
          message = MessageOf<EFCreateError>([&] { WriteProblemFile(list, PathOf(path)); });
        }))
      QSKIP("cannot take an unprivileged user id");
    QCOMPARE(message, QStringLiteral("ﾌｧｲﾙ %1 を作成できません").arg(path));
    QCOMPARE(ReadBytes(path), QByteArray("old\r\n"));
    QCOMPARE(Entries(folder.path()), QStringList{QStringLiteral("set.qvl")});
  }

  // The link stays a link with the same text; its target, in its own
  // folder, gets the new text and keeps its mode. A link to a missing file
  // creates the file.
  void keepsSymbolicLinks_data() {
    QTest::addColumn<QString>("linkText");
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("relative") << QStringLiteral("target/set.qvl") << true;
    QTest::newRow("absolute") << QStringLiteral("%1/target/set.qvl") << true;
    QTest::newRow("chain of two") << QStringLiteral("middle.qvl") << true;
    QTest::newRow("to a missing file") << QStringLiteral("target/set.qvl") << false;
  }
  void keepsSymbolicLinks() {
    QFETCH(QString, linkText);
    QFETCH(bool, targetExists);
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("target")));
    const QString target = folder.filePath(QStringLiteral("target/set.qvl"));
    if (targetExists) {
      WriteBytes(target, "old\r\n");
      QVERIFY(::chmod(Native(target).constData(), 0604) == 0);
    }
    if (linkText.contains(QLatin1String("%1"))) linkText = linkText.arg(folder.path());
    const QString link = folder.filePath(QStringLiteral("link.qvl"));
    QVERIFY(::symlink(Native(linkText).constData(), Native(link).constData()) == 0);
    if (linkText == QLatin1String("middle.qvl"))
      QVERIFY(::symlink("target/set.qvl",
                        Native(folder.filePath(QStringLiteral("middle.qvl"))).constData()) == 0);
    const QStringList entries = Entries(folder.path());

    SaveLines(link, {"new"});
    QCOMPARE(LinkText(link), Native(linkText));
    QCOMPARE(ReadBytes(target), QByteArray("new\r\n"));
    if (targetExists) QCOMPARE(StatOf(target).st_mode & 07777, 0604U);
    QCOMPARE(Entries(folder.path()), entries);
    QCOMPARE(Entries(folder.filePath(QStringLiteral("target"))),
             QStringList{QStringLiteral("set.qvl")});
  }

  // File systems without unnamed files (FAT) make the temporary file under
  // its short name from the start: each route works there too and leaves
  // nothing behind.
  void savesWhereFilesCannotBeUnnamed_data() {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("linked");
    QTest::newRow("new file") << false << false;
    QTest::newRow("replaced file") << true << false;
    QTest::newRow("written in place") << true << true;
  }
  void savesWhereFilesCannotBeUnnamed() {
    QFETCH(bool, exists);
    QFETCH(bool, linked);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("set.qvl"));
    if (exists) WriteBytes(path, "old text, longer than the new\r\n");
    if (linked)
      QVERIFY(::link(Native(path).constData(),
                     Native(folder.filePath(QStringLiteral("link.qvl"))).constData()) == 0);
    const struct stat before = StatOf(path);
    ReplaceOptions options;
    options.unnamedTemporaryFiles = false;
    ReplaceFile(
        PathOf(path), path, [](int fd) { return ::write(fd, "new\r\n", 5) == 5; }, options);
    QCOMPARE(ReadBytes(path), QByteArray("new\r\n"));
    if (linked) QCOMPARE(StatOf(path).st_ino, before.st_ino);
    QCOMPARE(Entries(folder.path()).size(), linked ? 2 : 1);
  }
};

QTEST_GUILESS_MAIN(FileIdentityTest)
#include "file_identity_test.moc"
