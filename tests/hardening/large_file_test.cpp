// Very large problem files open in the real window, and the window stays
// usable: it pages through the set, writes a changed problem back and saves
// the whole set exactly.

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

#include "platform/cp932.h"
#include "support/file_test_support.h"
#include "support/form_controls.h"
#include "support/widget_test_main.h"
#include "support/window_session.h"

using namespace filetest;

namespace {

QByteArray Cp932(const QString& text) {
  return QByteArray::fromStdString(cp932::FromUnicode(text.toStdU16String()));
}

// One problem's eleven lines, numbered so each problem can be told apart.
QByteArrayList ProblemLines(int number) {
  const QString n = QString::number(number);
  QByteArrayList lines{Cp932(QStringLiteral("第%1問 これは日本語の文です。").arg(n)),
                       QStringLiteral("This is sentence %1 of the set.").arg(n).toLatin1()};
  for (const char* choice : {"This", "is", "sentence", "of", "the", "set"}) lines.append(choice);
  lines.append(QByteArray());
  lines.append(" .");
  lines.append(n.toLatin1());
  return lines;
}

// `count` problems in a row, as the file holds them.
QByteArray Problems(int first, int count) {
  QByteArray bytes;
  for (int p = first; p < first + count; ++p) bytes += Joined(ProblemLines(p));
  return bytes;
}

// Compares the file at `path` with `parts` laid end to end, without holding
// the file in memory.
bool FileHolds(const QString& path, const QList<QByteArray>& parts) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray& part : parts)
    if (file.read(part.size()) != part) return false;
  return file.atEnd();
}

}  // namespace

class LargeFileTest : public QObject {
  Q_OBJECT

  // Each test's files go into a folder of their own, removed when it ends.
 private slots:

  // About 300 MB: a block of problems written again and again.
  void opensSetOfSeveralHundredMegabytes() {
    constexpr int kBlockProblems = 4096;
    const QByteArray title = Cp932(QStringLiteral("大きな問題集")) + "\r\n";
    const QByteArray block = Problems(1, kBlockProblems);
    const int kBlocks = static_cast<int>(300LL * 1000 * 1000 / block.size()) + 1;
    const int kProblems = kBlockProblems * kBlocks;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("large.qvl"));
    {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      QCOMPARE(file.write(title), title.size());
      for (int b = 0; b < kBlocks; ++b) QCOMPARE(file.write(block), block.size());
    }
    QVERIFY(QFileInfo(path).size() > 300LL * 1000 * 1000);

    WindowSession session;
    TForm1& form = session.Form();
    session.Open(path);
    QCOMPARE(session.Errors(), QStringList());
    QCOMPARE(form.State().ProblemList->Count(), 1 + 11 * kProblems);
    QCOMPARE(Label(form, "Label2")->text(), QString::number(kProblems));
    QCOMPARE(QByteArray::fromStdString(form.EditText(Box::English)), ProblemLines(1)[1]);

    // Last, then forward wraps to the first, back wraps to the last again.
    Button(form, "BitBtn7")->click();
    QCOMPARE(Label(form, "Label1")->text(), QString::number(kProblems));
    QCOMPARE(QByteArray::fromStdString(form.EditText(Box::Japanese)),
             ProblemLines(kBlockProblems)[0]);
    Button(form, "BitBtn4")->click();
    QCOMPARE(Label(form, "Label1")->text(), QStringLiteral("1"));
    Button(form, "BitBtn8")->click();
    QCOMPARE(Label(form, "Label1")->text(), QString::number(kProblems));

    // The last problem gets a new Japanese sentence; the save writes it in
    // place and every other byte as read.
    const QByteArray changed = Cp932(QStringLiteral("変更した和文"));
    form.SetEditText(Box::Japanese, changed.toStdString());
    Button(form, "BitBtn5")->click();
    const QString saved = dir.filePath(QStringLiteral("saved.qvl"));
    session.SaveAs(saved);
    QCOMPARE(session.Errors(), QStringList());
    QByteArrayList last = ProblemLines(kBlockProblems);
    last[0] = changed;
    QList<QByteArray> parts{title};
    for (int b = 0; b < kBlocks - 1; ++b) parts.append(block);
    parts.append(Problems(1, kBlockProblems - 1));
    parts.append(Joined(last));
    QVERIFY(FileHolds(saved, parts));
  }

  // One line of 10 MB, the English sentence, marked at a few places: it
  // fills its box, goes into the split box, is split, and the 10 MB phrase
  // comes back through the boxes and the save byte for byte.
  void opensLineOfTenMegabytes() {
    QByteArray filler;
    const QByteArray piece = Cp932(QStringLiteral("とても長い文 a very long sentence "));
    while (filler.size() < 10 * 1024 * 1024) filler += piece;
    const QByteArray english = "I / am / " + filler + "/ a boy / .|";
    QByteArrayList lines = ProblemLines(1);
    lines[1] = english;
    lines.prepend(Cp932(QStringLiteral("長い行")));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("long line.qvl"));
    WriteBytes(path, Joined(lines));

    WindowSession session;
    TForm1& form = session.Form();
    session.Open(path);
    QCOMPARE(session.Errors(), QStringList());
    QCOMPARE(LinesOf(*form.State().ProblemList), lines);
    QCOMPARE(QByteArray::fromStdString(form.EditText(Box::English)), english);

    Button(form, "SpeedButton2")->click();  // 編集
    QVERIFY(Edit(form, "Edit13")->isVisible());
    QCOMPARE(QByteArray::fromStdString(form.EditText(Box::Split)), english);
    Button(form, "SpeedButton1")->click();  // 切分け
    QCOMPARE(form.EditText(Box::SentenceStart), AnsiString("I "));
    QCOMPARE(form.EditText(Box::SentenceEnd), AnsiString(" ."));
    QByteArrayList choices;
    for (int box = 4; box <= 10; ++box)
      choices.append(QByteArray::fromStdString(form.EditText(static_cast<Box>(box))));
    std::sort(choices.begin(), choices.end());
    QCOMPARE(choices, (QByteArrayList{"", "", "", "", "a boy ", "am ", filler}));

    // What the boxes hold is what "変更" writes and the save stores.
    QByteArrayList expected;
    for (int box = 1; box <= 12; ++box)
      expected.append(QByteArray::fromStdString(form.EditText(static_cast<Box>(box))));
    Button(form, "BitBtn5")->click();
    Button(form, "BitBtn4")->click();
    QCOMPARE(Label(form, "Label1")->text(), QStringLiteral("1"));
    const QString saved = dir.filePath(QStringLiteral("saved.qvl"));
    session.SaveAs(saved);
    QCOMPARE(session.Errors(), QStringList());
    QCOMPARE(ReadBytes(saved), Joined(expected));
  }
};

QUORVEL_UI_TEST_MAIN(LargeFileTest)
#include "large_file_test.moc"
