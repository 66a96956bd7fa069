// The window with one very long line: a file holding a single line of the
// given size (megabytes, default 10) is opened through the open command into
// the title box, which has the focus; then keys are typed, moved over and
// deleted there. Prints the CPU time of the open and of the slowest key, and the
// peak memory beside the line's size. Baselines from the same run: reading
// the file's bytes, a key in the same box holding a short line, and a plain
// QLineEdit given the line (up to 1 MB of it).
//
//   QT_QPA_PLATFORM=offscreen build/test/bench/long_line_bench [megabytes]

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/t_application.h"
#include "platform/t_file_dialog.h"
#include "problems/problem_layout.h"
#include "process_usage.h"
#include "ui/t_form1.h"
#include "ui/window_fonts.h"

namespace {

// Sends one key to the focus and lets the window repaint.
double KeyMilliseconds(QWidget& window, int key, const QString& text = {}) {
  const double start = CpuMilliseconds();
  QWidget* focus = QApplication::focusWidget();
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(focus, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(focus, &release);
  window.repaint();
  QApplication::processEvents();
  return CpuMilliseconds() - start;
}

// The slowest of a run of keys: typing, moving the caret, deleting, undo.
double SlowestKey(QWidget& window) {
  double slowest = 0;
  for (const QChar c : QStringLiteral("Zab"))
    slowest = std::max(slowest, KeyMilliseconds(window, c.toUpper().unicode(), QString(c)));
  for (int key :
       {Qt::Key_Left, Qt::Key_Home, Qt::Key_Right, Qt::Key_End, Qt::Key_Backspace, Qt::Key_Delete})
    slowest = std::max(slowest, KeyMilliseconds(window, key));
  return slowest;
}

}  // namespace

int main(int argc, char** argv) {
  TApplication application(argc, argv);
  TApplication::SetTitle(QStringLiteral("Quorvel ver1.0"));
  InstallWindowFaceSubstitutes();
  QApplication::setFont(WindowFont(12, false));
  const double megabytes = argc > 1 ? std::atof(argv[1]) : 10.0;
  const auto size = static_cast<qsizetype>(megabytes * 1024 * 1024);

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("long.dat"));
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    QByteArray line(size, 'a');
    for (qsizetype i = 0; i < size; i += 97) line[i] = ' ';
    file.write(line);
  }
  double start = CpuMilliseconds();
  {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 1;
    const QByteArray bytes = file.readAll();
    if (bytes.size() != size) return 1;
  }
  const double readMs = CpuMilliseconds() - start;

  TForm1 form;
  form.show();
  QApplication::processEvents();
  form.activateWindow();
  QApplication::processEvents();
  form.SetEditText(Box::Title, "a short title");
  form.FocusEdit(Box::Title);
  QApplication::processEvents();
  const double shortKey = SlowestKey(form);
  const double before = PeakMegabytes();

  form.OpenDialog1().SetRunner([&](QFileDialog& dialog) {
    dialog.selectFile(path);
    return 1;
  });
  start = CpuMilliseconds();
  form.findChild<QAbstractButton*>(QStringLiteral("BitBtn2"))->click();
  form.repaint();
  QApplication::processEvents();
  const double openMs = CpuMilliseconds() - start;
  const bool focused =
      QApplication::focusWidget() == form.findChild<QWidget*>(QStringLiteral("Edit1"));
  const double longKey = SlowestKey(form);
  const double peak = PeakMegabytes();

  // A plain QLineEdit with a line of at most 1 MB: what Qt's own box costs
  // when it lays the whole line out (at 10 MB it takes seconds per key).
  const qsizetype plainSize = std::min<qsizetype>(size, 1 << 20);
  QWidget plainWindow;
  auto* plain = new QLineEdit(&plainWindow);
  plain->setMaxLength(std::numeric_limits<int>::max());
  plainWindow.show();
  QApplication::processEvents();
  start = CpuMilliseconds();
  plain->setText(QString(plainSize, u'a'));
  plain->setFocus();
  plainWindow.repaint();
  QApplication::processEvents();
  const double plainSetMs = CpuMilliseconds() - start;
  const double plainKey = SlowestKey(plainWindow);

  std::printf("line                 %.1f MB\n", static_cast<double>(size) / 1048576.0);
  std::printf("open                 %.0f ms   (reading the bytes alone: %.0f ms)\n", openMs,
              readMs);
  std::printf("slowest key, focused %.1f ms   (same box, short line: %.1f ms)%s\n", longKey,
              shortKey, focused ? "" : "  [title box not focused]");
  std::printf("plain QLineEdit       %.1f MB line: set %.0f ms, slowest key %.1f ms\n",
              static_cast<double>(plainSize) / 1048576.0, plainSetMs, plainKey);
  std::printf("peak memory          %.0f MB   (%.1f x the line; %.0f MB before the open)\n", peak,
              peak * 1048576.0 / static_cast<double>(size), before);
  return 0;
}
