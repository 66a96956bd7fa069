// The practice page and the worksheet of a 100,000-problem set against
// reading that set, measured in the same run: each writing benchmark
// reports its time as a multiple of the read, in wall time ("x_read") and
// processor time ("x_read_cpu"); goals: page 1.5, worksheet 2. The test
// layout (with its answer sheet) runs beside today's drill in the same run:
// its cost per problem ("us_per_problem") should be no more. Writing is
// what the commands do once the set is read: check it, lay the output out
// and save it safely. BM_CheckSet and BM_PageBytes show the parts.
//
// The worksheet's PDF is also measured beside its floor, a minimal PDF of
// the same drawing: BM_WorksheetFloor takes the very pages the layout
// draws (every glyph at its place, every box and rule), made beforehand
// outside the clock, and hands them to Qt's PDF writer with the fewest
// calls it takes: one glyph run per font for a whole page, one call per
// kind of line. BM_WorksheetPdf is the worksheet's own writer, layout and
// all, to the same kind of device; both per page ("ms_per_page", processor
// time), and ours as a multiple of the floor ("x_floor", "x_floor_cpu");
// goal 2.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <chrono>
#include <ctime>
#include <map>
#include <utility>
#include <vector>

#include "publish/check/set_check.h"
#include "publish/common/output_file.h"
#include "publish/output/output_options.h"
#include "publish/output/output_title.h"
#include "publish/output/output_writers.h"
#include "publish/output/practice_page.h"
#include "publish/set/problem_set.h"
#include "publish/worksheet/worksheet_layout.h"
#include "publish/worksheet/worksheet_output.h"
#include "publishable_set.h"

namespace {

constexpr int kProblems = 100'000;

const PublishableSet& Sample() {
  static const PublishableSet set(kProblems);
  return set;
}

// Wall and processor time: on a shared machine the second is the steadier.
struct Times {
  double wall = 0;
  double cpu = 0;
};

double CpuNow() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

class Stopwatch {
 public:
  Stopwatch() : wall_(std::chrono::steady_clock::now()), cpu_(CpuNow()) {}
  void AddTo(Times& times) const {
    times.wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_).count();
    times.cpu += CpuNow() - cpu_;
  }

 private:
  std::chrono::steady_clock::time_point wall_;
  double cpu_;
};

Times readTimes;  // of one read, from BM_ReadSet

void ReportAgainstRead(benchmark::State& state, Times times) {
  const auto n = static_cast<double>(state.iterations());
  if (readTimes.wall > 0) state.counters["x_read"] = times.wall / n / readTimes.wall;
  if (readTimes.cpu > 0) state.counters["x_read_cpu"] = times.cpu / n / readTimes.cpu;
  state.counters["problems"] = kProblems;
}

void BM_ReadSet(benchmark::State& state) {
  const PublishableSet& sample = Sample();
  Times times;
  for (auto _ : state) {
    const Stopwatch watch;
    ProblemSet set = LoadProblemSet(sample.Path());
    watch.AddTo(times);
    benchmark::DoNotOptimize(set.problems.data());
  }
  const auto n = static_cast<double>(state.iterations());
  readTimes = {times.wall / n, times.cpu / n};
  state.counters["cpu_ms"] = readTimes.cpu * 1e3;
  state.counters["file_MB"] = static_cast<double>(sample.Bytes()) / 1e6;
}

// The part of both writes that is the check of the set.
void BM_CheckSet(benchmark::State& state) {
  const ProblemSet set = LoadProblemSet(Sample().Path());
  Times times;
  for (auto _ : state) {
    const Stopwatch watch;
    const SetCheck check = CheckSet(set);
    watch.AddTo(times);
    benchmark::DoNotOptimize(check.problems.data());
  }
  ReportAgainstRead(state, times);
}

void BM_PageBytes(benchmark::State& state) {
  const ProblemSet set = LoadProblemSet(Sample().Path());
  const SetCheck check = CheckSet(set);
  Times times;
  for (auto _ : state) {
    const Stopwatch watch;
    std::size_t bytes = 0;
    WritePracticePage(PlanOutput(check, OutputKind::Page), {}, set,
                      [&](std::string_view piece) { bytes += piece.size(); });
    watch.AddTo(times);
    benchmark::DoNotOptimize(bytes);
  }
  ReportAgainstRead(state, times);
}

void BM_WritePage(benchmark::State& state) {
  const PublishableSet& sample = Sample();
  const ProblemSet set = LoadProblemSet(sample.Path());
  const QString out = QString::fromStdString(sample.OutputPath("page.html"));
  Times times;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const Stopwatch watch;
    const SetCheck check = CheckSet(set);
    const OutputPlan plan = PlanOutput(check, OutputKind::Page);
    if (WriteOutputFile(QString::fromStdString(sample.Path()), out,
                        [&](QIODevice& device, QString& error) {
                          return WritePageOutput(plan, {}, set, device, error);
                        }))
      state.SkipWithError("page not written");
    watch.AddTo(times);
    bytes = static_cast<std::size_t>(QFileInfo(out).size());
  }
  ReportAgainstRead(state, times);
  state.counters["page_MB"] = static_cast<double>(bytes) / 1e6;
}

// Sets malloc as the worksheet command does, for good: the worksheet's
// benchmarks run last.
void UseWorksheetMalloc();

void BM_WriteWorksheet(benchmark::State& state) {
  UseWorksheetMalloc();
  const PublishableSet& sample = Sample();
  const ProblemSet set = LoadProblemSet(sample.Path());
  const QString out = QString::fromStdString(sample.OutputPath("worksheet.pdf"));
  Times times;
  for (auto _ : state) {
    const Stopwatch watch;
    const SetCheck check = CheckSet(set);
    const OutputPlan plan = PlanOutput(check, OutputKind::Worksheet);
    OutputOptions options;
    options.withKey = state.range(0) != 0;
    if (state.range(1) != 0) options.worksheet.layout = WorksheetLayout::Test;
    if (WriteOutputFile(QString::fromStdString(sample.Path()), out,
                        [&](QIODevice& device, QString& error) {
                          return WriteWorksheetOutput(plan, options, set, device, error);
                        }))
      state.SkipWithError("worksheet not written");
    watch.AddTo(times);
  }
  ReportAgainstRead(state, times);
  state.counters["us_per_problem"] =
      times.cpu / static_cast<double>(state.iterations()) / kProblems * 1e6;
}

// Keeps count of what the PDF writer writes, so that the worksheet and its
// floor write to the same place and the disk plays no part in either.
class CountingDevice : public QIODevice {
 public:
  CountingDevice() { open(QIODevice::WriteOnly); }
  qint64 Bytes() const { return bytes_; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char*, qint64 size) override {
    bytes_ += size;
    return size;
  }

 private:
  qint64 bytes_ = 0;
};

void UseWorksheetMalloc() {
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_TOP_PAD, 64 << 20);
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
}

OutputPlan WorksheetPlan(const SetCheck& check) { return PlanOutput(check, OutputKind::Worksheet); }

OutputOptions WorksheetCaseOptions(const benchmark::State& state) {
  OutputOptions options;
  options.withKey = state.range(0) != 0;
  if (state.range(1) != 0) options.worksheet.layout = WorksheetLayout::Test;
  return options;
}

WorksheetParts Parts(const OutputOptions& options) {
  return options.withKey ? WorksheetParts::SheetAndKey : WorksheetParts::Sheet;
}

// One page as the floor draws it: all glyphs of one font in one run.
struct FloorPage {
  std::vector<QGlyphRun> runs;
  std::vector<QRectF> shades, boxes, cutBoxes;
  std::vector<QLineF> rules;
  double boxPen = 1;
  double rulePen = 1;
};

FloorPage MinimalPage(const WorksheetPage& page) {
  FloorPage floor{{},           page.Shades(), page.Boxes(),  page.CutBoxes(),
                  page.Rules(), page.BoxPen(), page.RulePen()};
  std::vector<std::pair<QList<quint32>, QList<QPointF>>> glyphs;
  for (const QGlyphRun& run : page.Runs()) {
    std::size_t font = 0;
    while (font < floor.runs.size() && !(floor.runs[font].rawFont() == run.rawFont())) ++font;
    if (font == floor.runs.size()) {
      floor.runs.emplace_back().setRawFont(run.rawFont());
      glyphs.emplace_back();
    }
    glyphs[font].first += run.glyphIndexes();
    glyphs[font].second += run.positions();
  }
  for (std::size_t font = 0; font < floor.runs.size(); ++font) {
    floor.runs[font].setGlyphIndexes(glyphs[font].first);
    floor.runs[font].setPositions(glyphs[font].second);
  }
  return floor;
}

void DrawFloorPage(QPainter& painter, const FloorPage& page) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(225, 225, 225));
  painter.drawRects(page.shades.data(), static_cast<int>(page.shades.size()));
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::black, page.boxPen));
  painter.drawRects(page.boxes.data(), static_cast<int>(page.boxes.size()));
  painter.setPen(QPen(Qt::black, page.boxPen, Qt::DashLine));
  painter.drawRects(page.cutBoxes.data(), static_cast<int>(page.cutBoxes.size()));
  painter.setPen(QPen(Qt::black, page.rulePen));
  painter.drawLines(page.rules.data(), static_cast<int>(page.rules.size()));
  painter.setPen(Qt::black);
  for (const QGlyphRun& run : page.runs) painter.drawGlyphRun(QPointF(), run);
}

// The floor's figures for each (key, test), for the worksheet's own run.
struct FloorFigures {
  Times perPage;
  double pages = 0;
};
std::map<std::pair<std::int64_t, std::int64_t>, FloorFigures> floors;

void BM_WorksheetFloor(benchmark::State& state) {
  UseWorksheetMalloc();
  const ProblemSet set = LoadProblemSet(Sample().Path());
  const SetCheck check = CheckSet(set);
  const OutputPlan plan = WorksheetPlan(check);
  const OutputOptions options = WorksheetCaseOptions(state);
  Times times;
  double pages = 0;
  qint64 bytes = 0;
  for (auto _ : state) {
    CountingDevice out;
    QPdfWriter pdf(&out);
    pdf.setTitle(QString::fromStdString(OutputTitle(set)));
    pdf.setCreator(QStringLiteral("quorvel-publish"));
    UseWorksheetPage(pdf);
    std::vector<FloorPage> made;
    bool begun = false;
    QPainter painter;
    pages = 0;
    // The pages are made a few hundred at a time, outside the clock, so
    // that they never fill memory.
    const auto drawMade = [&] {
      const Stopwatch watch;
      for (const FloorPage& page : made) {
        if (!begun) {
          painter.begin(&pdf);
          begun = true;
        } else {
          pdf.newPage();
        }
        DrawFloorPage(painter, page);
      }
      watch.AddTo(times);
      pages += static_cast<double>(made.size());
      made.clear();
    };
    LayOutWorksheet(pdf, set, plan, options.worksheet, Parts(options),
                    [&](const WorksheetPage& page) {
                      made.push_back(MinimalPage(page));
                      if (made.size() == 256) drawMade();
                      return true;
                    });
    drawMade();
    const Stopwatch watch;
    painter.end();
    watch.AddTo(times);
    bytes = out.Bytes();
  }
  const double n = static_cast<double>(state.iterations());
  floors[{state.range(0), state.range(1)}] = {{times.wall / n / pages, times.cpu / n / pages},
                                              pages};
  state.counters["pages"] = pages;
  state.counters["ms_per_page"] = times.cpu / n / pages * 1e3;
  state.counters["KB_per_page"] = static_cast<double>(bytes) / pages / 1e3;
}

void BM_WorksheetPdf(benchmark::State& state) {
  UseWorksheetMalloc();
  const ProblemSet set = LoadProblemSet(Sample().Path());
  const SetCheck check = CheckSet(set);
  const OutputPlan plan = WorksheetPlan(check);
  const OutputOptions options = WorksheetCaseOptions(state);
  Times times;
  qint64 bytes = 0;
  for (auto _ : state) {
    CountingDevice out;
    QString error;
    const Stopwatch watch;
    if (!WriteWorksheetOutput(plan, options, set, out, error))
      state.SkipWithError("worksheet not written");
    watch.AddTo(times);
    bytes = out.Bytes();
  }
  const double n = static_cast<double>(state.iterations());
  const auto floor = floors.find({state.range(0), state.range(1)});
  if (floor == floors.end()) return;
  const double pages = floor->second.pages;
  state.counters["pages"] = pages;
  state.counters["ms_per_page"] = times.cpu / n / pages * 1e3;
  state.counters["KB_per_page"] = static_cast<double>(bytes) / pages / 1e3;
  state.counters["x_floor"] = times.wall / n / pages / floor->second.perPage.wall;
  state.counters["x_floor_cpu"] = times.cpu / n / pages / floor->second.perPage.cpu;
}

}  // namespace

BENCHMARK(BM_ReadSet)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_CheckSet)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_PageBytes)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_WritePage)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_WriteWorksheet)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->ArgNames({"key", "test"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

BENCHMARK(BM_WorksheetFloor)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->ArgNames({"key", "test"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
BENCHMARK(BM_WorksheetPdf)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->ArgNames({"key", "test"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
