// Files that are no proper code page 932 text open as the file format cuts
// them, show in the boxes, and go back to disk exactly as read: once as
// opened, and once more after the boxes were written back into the set.
// Names that are no file at all (a FIFO, a device) are refused at once and
// the window goes on with its set.

#include <sys/stat.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/cp932.h"
#include "support/file_test_support.h"
#include "support/form_controls.h"
#include "support/format_model.h"
#include "support/widget_test_main.h"
#include "support/window_session.h"

using namespace filetest;

namespace {

QByteArray Utf16(const QString& text, bool bigEndian) {
  QByteArray bytes;
  for (const QChar c : text) {
    const char high = static_cast<char>(c.unicode() >> 8);
    const char low = static_cast<char>(c.unicode() & 0xFF);
    bytes += bigEndian ? QByteArray{&high, 1} + QByteArray{&low, 1}
                       : QByteArray{&low, 1} + QByteArray{&high, 1};
  }
  return bytes;
}

// Every byte value but NUL, in a seeded random order and length: control
// bytes, bytes above 0x7F, and CR and LF cutting it into lines of any kind.
QByteArray RandomBinary(qsizetype size) {
  QRandomGenerator random(20240601);
  QByteArray bytes(size, Qt::Uninitialized);
  for (char& byte : bytes) byte = static_cast<char>(1 + random.bounded(255));
  return bytes;
}

QByteArray OwnExecutable() { return ReadBytes(QCoreApplication::applicationFilePath()); }

}  // namespace

class OddFileTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

 private slots:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  void opensAndSavesBackWhatWasRead_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("random binary, no NUL") << RandomBinary(256 * 1024);
    QTest::newRow("executable") << OwnExecutable();
    QTest::newRow("PNG signature") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
    QTest::newRow("control bytes")
        << QByteArray("\x01\x02\x03\t\x0B\x0C\x1B\x7F\r\n\x1A\r\n\x08\x1F tail\r\n");
    QTest::newRow("invalid code page 932") << QByteArray(
        "lone lead at end \x82\r\n"
        "lead, bad trail \x81\x7F \x9F\x20 \xE0\xFD\r\n"
        "unassigned \x85\x40 \xEB\x40 \xF0\x40\r\n"
        "no character \x80 \xA0 \xFD \xFE \xFF\r\n"
        "lead before CR \x88\r"
        "NEC and IBM \x87\x90 \x81\xE0 \xED\x40 \xFA\x5C \xEE\xEF \xFA\x40\r\n"
        "kana \xB1\xB2\xB3 and lead run \x81\x81\x81\r\n"
        "trail 0x7C \x83\x7C and 0x5C \x95\x5C\r\n"
        "\r\n"
        "lead at the end of the file \x9F");
    const QString japanese = QStringLiteral("日本語のタイトル\r\nあいう\r\n");
    QTest::newRow("UTF-16LE with BOM")
        << QByteArray("\xFF\xFE", 2) + Utf16(QStringLiteral("Title\r\nline\r\n"), false);
    QTest::newRow("UTF-16LE Japanese") << Utf16(japanese, false);
    QTest::newRow("UTF-16BE with BOM") << QByteArray("\xFE\xFF", 2) + Utf16(japanese, true);
    QTest::newRow("UTF-8 with BOM")
        << QByteArray("\xEF\xBB\xBF") + japanese.toUtf8() + QByteArray(20, '\n');
    QTest::newRow("all bytes in one line") << [] {
      QByteArray bytes;
      for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n') bytes += static_cast<char>(b);
      return bytes;
    }();
  }
  void opensAndSavesBackWhatWasRead() {
    QFETCH(QByteArray, bytes);
    const QString path = dir_.filePath(QStringLiteral("odd.qvl"));
    WriteBytes(path, bytes);
    const QByteArrayList expected = formatmodel::OpenedSet(bytes);
    const QByteArray expectedFile = Joined(expected);

    WindowSession session;
    TForm1& form = session.Form();
    session.Open(path);
    QCOMPARE(session.Errors(), QStringList());
    QCOMPARE(LinesOf(*form.State().ProblemList), expected);
    for (int box = 1; box <= 12; ++box)
      QCOMPARE(QByteArray::fromStdString(form.EditText(static_cast<Box>(box))), expected[box - 1]);
    QCOMPARE(Label(form, "Label2")->text(), QString::number(expected.size() / 11));

    const QString saved = dir_.filePath(QStringLiteral("saved.qvl"));
    session.SaveAs(saved);
    QCOMPARE(session.Errors(), QStringList());
    QCOMPARE(ReadBytes(saved), expectedFile);

    // "変更" writes the boxes back into the set: bytes no character of code
    // page 932 stands for come back from the boxes unchanged.
    Button(form, "BitBtn5")->click();
    session.SaveAs(saved);
    QCOMPARE(session.Errors(), QStringList());
    QCOMPARE(ReadBytes(saved), expectedFile);
    QCOMPARE(ReadBytes(path), bytes);
  }

  // A FIFO without a writer would keep the window waiting for good (the
  // watchdog bounds that); a device would be read as an empty set. The
  // devices are reached through links of a name the dialog takes as typed.
  void refusesWhatIsNoFile_data() {
    QTest::addColumn<QString>("device");
    QTest::newRow("FIFO without writer") << QString();
    QTest::newRow("/dev/zero") << QStringLiteral("/dev/zero");
    QTest::newRow("/dev/urandom") << QStringLiteral("/dev/urandom");
  }
  void refusesWhatIsNoFile() {
    QFETCH(QString, device);
    const QString path = dir_.filePath(QStringLiteral("no file.qvl"));
    QFile::remove(path);
    if (device.isEmpty())
      QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
    else
      QVERIFY(QFile::link(device, path));
    const QString set = dir_.filePath(QStringLiteral("set.qvl"));
    QByteArrayList lines{"title"};
    for (int line = 1; line <= 22; ++line) lines.append("line " + QByteArray::number(line));
    WriteBytes(set, Joined(lines));

    WindowSession session;
    TForm1& form = session.Form();
    session.Open(set);
    QCOMPARE(session.Errors(), QStringList());
    {
      FifoWatchdog watchdog(path);
      session.Open(path);
      QVERIFY2(!watchdog.Fired(), "the window waited for a writer");
    }
    QCOMPARE(session.Errors(),
             QStringList{QStringLiteral("Quorvel ver1.0|ﾌｧｲﾙ %1 は開けません.").arg(path)});
    QCOMPARE(LinesOf(*form.State().ProblemList), lines);
    QCOMPARE(form.EditText(Box::Title), AnsiString("title"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Quorvel ") + set);
    Button(form, "BitBtn4")->click();
    QCOMPARE(Label(form, "Label1")->text(), QStringLiteral("2"));
    QCOMPARE(form.EditText(Box::Japanese), AnsiString("line 12"));
  }
};

QUORVEL_UI_TEST_MAIN(OddFileTest)
#include "odd_file_test.moc"
