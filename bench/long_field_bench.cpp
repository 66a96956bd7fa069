// The companion window and the worksheet with one very long field: a set of
// two problems whose Japanese (or English) sentence of the first is the
// given size (megabytes, default 50). Prints the CPU time of the window's
// open, of the slowest step after it (moving through the table, each
// repainted), and of painting the worksheet into a PDF, and the peak memory.
// Baselines from the same run: reading the file's bytes, the same steps on
// the same set with a short sentence.
//
//   QT_QPA_PLATFORM=offscreen build/test/bench/long_field_bench [megabytes]

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QKeyEvent>
#include <QPdfWriter>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "process_usage.h"
#include "publish/check/checked_file.h"
#include "publish/worksheet/worksheet_layout.h"
#include "publish_app/window/publish_window.h"
#include "ui/window_fonts.h"

namespace {

// Two problems "I am a boy." with the given Japanese and English sentences
// for the first, in the editor's line form.
QByteArray SetBytes(const QByteArray& japanese, const QByteArray& english) {
  const QByteArray shortJapanese = "\x8e\x84\x82\xcd\x8f\xad\x94\x4e\x82\xc5\x82\xb7\x81\x42";
  QByteArray bytes = "title\r\n";
  for (const auto& [j, e] :
       {std::pair{japanese, english}, std::pair{shortJapanese, QByteArray("I am a boy.")}})
    bytes += j + "\r\n" + e + "\r\nam \r\na \r\nboy\r\n\r\n\r\n\r\n\r\n.\r\nI \r\n";
  return bytes;
}

struct Figures {
  double open = 0;
  double slowestStep = 0;
  double worksheet = 0;
};

double StepMilliseconds(PublishWindow& window, int key) {
  const double start = CpuMilliseconds();
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(window.Table(), &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(window.Table(), &release);
  window.repaint();
  QApplication::processEvents();
  return CpuMilliseconds() - start;
}

Figures Measure(const QString& path) {
  Figures figures;
  PublishWindow window;
  window.show();
  QApplication::processEvents();
  double start = CpuMilliseconds();
  window.OpenSet(path);
  window.repaint();
  QApplication::processEvents();
  figures.open = CpuMilliseconds() - start;
  for (int key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_Home})
    figures.slowestStep = std::max(figures.slowestStep, StepMilliseconds(window, key));

  const CheckedFile& file = *window.Loaded();
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  start = CpuMilliseconds();
  {
    QPdfWriter pdf(&buffer);
    UseWorksheetPage(pdf);
    const OutputPlan plan = PlanOutput(file.check, OutputKind::Worksheet);
    PaintWorksheet(pdf, *file.set, plan, {}, WorksheetParts::SheetAndKey);
  }
  figures.worksheet = CpuMilliseconds() - start;
  return figures;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  InstallWindowFaceSubstitutes();
  const double megabytes = argc > 1 ? std::atof(argv[1]) : 50.0;
  const auto size = static_cast<qsizetype>(megabytes * 1024 * 1024);

  QTemporaryDir dir;
  const QString shortPath = dir.filePath(QStringLiteral("short.qvl"));
  if (!WriteFile(shortPath, SetBytes("\x82\xa0", "I am a boy."))) return 1;
  const Figures baseline = Measure(shortPath);
  std::printf("a %.0f MB sentence; baseline: the same set with a short one\n",
              static_cast<double>(size) / 1048576.0);

  // "あ" repeated; an English sentence of words that no order rebuilds.
  const QByteArray japanese = QByteArray("\x82\xa0").repeated(size / 2);
  QByteArray english(size, 'a');
  for (qsizetype i = 7; i < size; i += 8) english[i] = ' ';
  for (const auto& [name, bytes] : {std::pair{"Japanese", SetBytes(japanese, "I am a boy.")},
                                    std::pair{"English", SetBytes("\x82\xa0", english)}}) {
    const QString path = dir.filePath(QStringLiteral("long.qvl"));
    if (!WriteFile(path, bytes)) return 1;
    double start = CpuMilliseconds();
    {
      QFile file(path);
      if (!file.open(QIODevice::ReadOnly) || file.readAll().size() != bytes.size()) return 1;
    }
    const double readMs = CpuMilliseconds() - start;
    const Figures figures = Measure(path);
    std::printf("%s sentence:\n", name);
    std::printf(
        "  open (read, check, show)  %8.1f ms   (reading the bytes alone: %.1f ms;"
        " short set: %.1f ms)\n",
        figures.open, readMs, baseline.open);
    std::printf("  slowest step after it     %8.1f ms   (short set: %.1f ms)\n",
                figures.slowestStep, baseline.slowestStep);
    std::printf("  worksheet with key, PDF   %8.1f ms   (short set: %.1f ms)\n", figures.worksheet,
                baseline.worksheet);
  }
  std::printf("peak memory %.0f MB\n", PeakMegabytes());
  return 0;
}
