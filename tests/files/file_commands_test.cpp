/*
 * Tests the open and save commands against a fake form view and fake file dialogs, with real files
 * under a temporary folder whose name is Japanese. Each test starts from the same editor state and
 * view, runs OpenProblemFileCommand or SaveProblemFileCommand, and then checks the state, the
 * view's texts, labels, caption, focus and log, the bytes on disk and the paths the dialogs
 * proposed. A cancelled dialog must change nothing. A failed read or write throws EFOpenError or
 * EFCreateError with the path in its message, yet FileName still takes the chosen path.
 */
#include "commands/file_commands.h"

#include <QTemporaryDir>
#include <QtTest>
#include <string>

#include "platform/cp932.h"
#include "problems/problem_layout.h"
#include "support/fake_file_dialog.h"
#include "support/fake_form_view.h"
#include "support/file_test_support.h"

using namespace filetest;

namespace {

// The state after start-up and a few steps: a set of 23 lines "S<i>" with
// problem 2 on show.
EditorState ShownState() {
  EditorState state;
  state.ProblemList = std::make_unique<TStringList>();
  QByteArrayList lines;
  for (int i = 0; i < 23; ++i) lines.append("S" + QByteArray::number(i));
  Fill(*state.ProblemList, lines);
  // The tests compare against 12 to see that a cancelled or failed open leaves the index where it
  // stood.
  state.CurrentIndex = 12;
  state.FileName = "/earlier/path.qvl";
  return state;
}

// Boxes 2 to 12 and the title hold "old" texts, so any box that an open fills or leaves shows up
// in the comparison.
FakeFormView ShownView() {
  FakeFormView view;
  view.texts[Box::Title] = "old title";
  for (int box = 2; box <= 12; ++box) view.texts[box] = "old " + std::to_string(box);
  view.labels[Counter::ProblemNumber] = "2";
  view.labels[Counter::ProblemCount] = "2";
  view.caption = QStringLiteral("Quorvel /earlier/opened.qvl");
  // The focus starts outside the title box, so opensFile can see an open move it to Box::Title.
  view.focused = Box::Choice2;  // Edit5
  return view;
}

// The lines are "F<i>", unlike the state's "S<i>", so a test can tell which set ended up in
// memory.
QByteArrayList FileLines(int count) {
  QByteArrayList lines;
  for (int i = 0; i < count; ++i) lines.append("F" + QByteArray::number(i));
  return lines;
}

}  // namespace

class FileCommandsTest : public QObject {
  Q_OBJECT

 private:
  // One folder serves the whole test case; initTestCase makes the Japanese subfolder that Path
  // puts every name under.
  QTemporaryDir dir_;
  // A folder with a Japanese name, to see the path shown readably.
  QString Path(const QString& name) const {
    return dir_.filePath(QStringLiteral("問題集/") + name);
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("問題集")));
  }

  void cancelledOpenChangesNothing() {
    EditorState state = ShownState();
    FakeFormView view = ShownView();
    const FakeFormView before = view;
    FakeFileDialog dialog;
    dialog.confirm = false;
    OpenProblemFileCommand(state, view, dialog);
    QCOMPARE(state.FileName, AnsiString("/earlier/path.qvl"));
    QCOMPARE(LinesOf(*state.ProblemList).size(), 23);
    QCOMPARE(state.CurrentIndex, 12);
    // An empty log shows that the cancelled open made no call on the view at all.
    QVERIFY(view.log.empty());
    QCOMPARE(view.texts, before.texts);
    QCOMPARE(view.caption, before.caption);
  }

  void cancelledSaveChangesNothing() {
    EditorState state = ShownState();
    const QString path = Path(QStringLiteral("untouched.qvl"));
    WriteBytes(path, "old\r\n");
    state.FileName = PathOf(path);
    FakeFileDialog dialog;
    dialog.confirm = false;
    SaveProblemFileCommand(state, dialog);
    QCOMPARE(state.FileName, PathOf(path));
    QCOMPARE(ReadBytes(path), QByteArray("old\r\n"));
  }

  void opensFile_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("count");
    // The count column is the expected ProblemCount label: 0, 5, 12 and 20 lines give "1", and 23
    // lines give "2".
    QTest::newRow("empty file") << 0 << "1";
    QTest::newRow("5 lines") << 5 << "1";
    QTest::newRow("12 lines") << 12 << "1";
    QTest::newRow("20 lines, 8 stray") << 20 << "1";
    QTest::newRow("23 lines") << 23 << "2";
  }
  void opensFile() {
    QFETCH(int, lines);
    QFETCH(QString, count);
    const QString path = Path(QStringLiteral("open.qvl"));
    WriteBytes(path, Joined(FileLines(lines)));
    EditorState state = ShownState();
    FakeFormView view = ShownView();
    view.visible[Box::Split] = true;
    FakeFileDialog dialog;
    dialog.answer = PathOf(path);
    OpenProblemFileCommand(state, view, dialog);

    // The set: the file's lines, brought up to 12 with empty ones.
    QByteArrayList expected = FileLines(lines);
    while (expected.size() < 12) expected.append(QByteArray());
    QCOMPARE(LinesOf(*state.ProblemList), expected);
    // Whatever index was shown before, an open starts at 1.
    QCOMPARE(state.CurrentIndex, 1);
    QCOMPARE(state.FileName, PathOf(path));

    // Box n shows line n-1 of the padded set, so a short file leaves empty boxes rather than the
    // old texts.
    for (int box = 1; box <= 12; ++box)
      QCOMPARE(QByteArray::fromStdString(view.texts[box]), expected[box - 1]);
    QVERIFY(!view.visible[Box::Split]);
    QCOMPARE(view.labels[Counter::ProblemNumber], QStringLiteral("1"));
    QCOMPARE(view.labels[Counter::ProblemCount], count);
    QCOMPARE(view.caption, QStringLiteral("Quorvel ") + path);
    QCOMPARE(view.focused, Box::Title);
    // A short file: the title box takes the focus still holding the old
    // title; otherwise it already holds the new one.
    QCOMPARE(view.textAtFocus, lines >= 12 ? AnsiString("F0") : AnsiString("old title"));
    // The log must end with the "label 2" entry, so that step comes last in an open.
    QCOMPARE(view.log.back(), std::string("label 2"));
  }

  // A failed read leaves everything as it was but FileName, which the next
  // save proposes.
  void failedOpenKeepsAllButFileName() {
    EditorState state = ShownState();
    FakeFormView view = ShownView();
    const FakeFormView before = view;
    const QString path = Path(QStringLiteral("missing.qvl"));
    FakeFileDialog open;
    open.answer = PathOf(path);
    QCOMPARE(MessageOf<EFOpenError>([&] { OpenProblemFileCommand(state, view, open); }),
             QStringLiteral("ﾌｧｲﾙ %1 は開けません").arg(path));
    // FileName takes the path even though the read threw, so the next save proposes it.
    QCOMPARE(state.FileName, PathOf(path));
    QCOMPARE(LinesOf(*state.ProblemList).size(), 23);
    QCOMPARE(state.CurrentIndex, 12);
    QVERIFY(view.log.empty());
    QCOMPARE(view.caption, before.caption);

    FakeFileDialog save;
    save.confirm = false;
    SaveProblemFileCommand(state, save);
    // The save dialog proposes exactly one path, the one of the failed open.
    QCOMPARE(save.proposed, std::vector<AnsiString>{PathOf(path)});
  }

  // Save proposes FileName, takes the chosen path and writes the set held in
  // memory, whatever the boxes show.
  void saveWritesSetToChosenPath() {
    EditorState state = ShownState();
    const QString path = Path(QStringLiteral("saved.qvl"));
    FakeFileDialog dialog;
    dialog.answer = PathOf(path);
    SaveProblemFileCommand(state, dialog);
    QCOMPARE(dialog.proposed, std::vector<AnsiString>{"/earlier/path.qvl"});
    QCOMPARE(state.FileName, PathOf(path));
    // The file holds the state's 23 "S" lines, because the command is given no view to read boxes
    // from.
    QCOMPARE(ReadBytes(path), Joined(LinesOf(*state.ProblemList)));
    QCOMPARE(state.CurrentIndex, 12);
  }

  void failedSaveKeepsNewFileName() {
    EditorState state = ShownState();
    // The "nowhere" folder is never made, so creating the file fails.
    const QString path = Path(QStringLiteral("nowhere/saved.qvl"));
    FakeFileDialog dialog;
    dialog.answer = PathOf(path);
    QCOMPARE(MessageOf<EFCreateError>([&] { SaveProblemFileCommand(state, dialog); }),
             QStringLiteral("ﾌｧｲﾙ %1 を作成できません").arg(path));
    QCOMPARE(state.FileName, PathOf(path));
  }

  // After a save under another name the caption still shows the opened
  // file, and the open dialog, which nothing else sets, still proposes it.
  void saveUnderNewNameLeavesCaptionAndOpenDialog() {
    const QString opened = Path(QStringLiteral("first.qvl"));
    const QString saved = Path(QStringLiteral("second.qvl"));
    WriteBytes(opened, Joined(FileLines(23)));
    EditorState state = ShownState();
    FakeFormView view = ShownView();
    FakeFileDialog open;
    FakeFileDialog save;
    open.answer = PathOf(opened);
    OpenProblemFileCommand(state, view, open);
    save.answer = PathOf(saved);
    SaveProblemFileCommand(state, save);
    QCOMPARE(save.proposed, std::vector<AnsiString>{PathOf(opened)});
    QCOMPARE(view.caption, QStringLiteral("Quorvel ") + opened);
    QCOMPARE(ReadBytes(saved), ReadBytes(opened));

    open.confirm = false;
    OpenProblemFileCommand(state, view, open);
    QCOMPARE(open.proposed.back(), PathOf(opened));
    // FileName keeps the saved path; the cancelled open neither resets it nor takes the open
    // dialog's name.
    QCOMPARE(state.FileName, PathOf(saved));
  }
};

QTEST_GUILESS_MAIN(FileCommandsTest)
#include "file_commands_test.moc"
