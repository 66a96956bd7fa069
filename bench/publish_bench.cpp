// The practice page and the worksheet of a 100,000-problem set against
// reading that set, measured in the same run: each writing benchmark
// reports its time as a multiple of the read ("x_read"; goals: page 1.5,
// worksheet 2). Writing is what the commands do once the set is read:
// check it, lay the output out and save it safely.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QSaveFile>
#include <chrono>

#include "publish/practice_page.h"
#include "publish/problem_set.h"
#include "publish/set_check.h"
#include "publish/worksheet_layout.h"
#include "publish_app/page_command.h"
#include "publishable_set.h"

namespace {

constexpr int kProblems = 100'000;

const PublishableSet& Sample() {
  static const PublishableSet set(kProblems);
  return set;
}

double readSeconds = 0;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

void ReportAgainstRead(benchmark::State& state, double seconds) {
  const double each = seconds / static_cast<double>(state.iterations());
  if (readSeconds > 0) state.counters["x_read"] = each / readSeconds;
  state.counters["problems"] = kProblems;
}

void BM_ReadSet(benchmark::State& state) {
  const PublishableSet& sample = Sample();
  double seconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    ProblemSet set = LoadProblemSet(sample.Path());
    seconds += Seconds(start);
    benchmark::DoNotOptimize(set.problems.data());
  }
  readSeconds = seconds / static_cast<double>(state.iterations());
  state.counters["file_MB"] = static_cast<double>(sample.Bytes()) / 1e6;
}

// The part of both writes that is the check of the set.
void BM_CheckSet(benchmark::State& state) {
  const ProblemSet set = LoadProblemSet(Sample().Path());
  double seconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const SetCheck check = CheckSet(set);
    seconds += Seconds(start);
    benchmark::DoNotOptimize(check.problems.data());
  }
  ReportAgainstRead(state, seconds);
}

void BM_PageBytes(benchmark::State& state) {
  const ProblemSet set = LoadProblemSet(Sample().Path());
  const SetCheck check = CheckSet(set);
  double seconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    std::size_t bytes = 0;
    WritePracticePage(set, check, [&](std::string_view piece) { bytes += piece.size(); });
    seconds += Seconds(start);
    benchmark::DoNotOptimize(bytes);
  }
  ReportAgainstRead(state, seconds);
}

void BM_WritePage(benchmark::State& state) {
  const PublishableSet& sample = Sample();
  const ProblemSet set = LoadProblemSet(sample.Path());
  const QString out = QString::fromStdString(sample.OutputPath("page.html"));
  double seconds = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const SetCheck check = CheckSet(set);
    if (SavePracticePage(out, set, check)) state.SkipWithError("page not written");
    seconds += Seconds(start);
    bytes = static_cast<std::size_t>(QFileInfo(out).size());
  }
  ReportAgainstRead(state, seconds);
  state.counters["page_MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_WriteWorksheet(benchmark::State& state) {
  const PublishableSet& sample = Sample();
  const ProblemSet set = LoadProblemSet(sample.Path());
  const QString out = QString::fromStdString(sample.OutputPath("worksheet.pdf"));
  double seconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const SetCheck check = CheckSet(set);
    QSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly)) state.SkipWithError("worksheet not opened");
    {
      QPdfWriter pdf(&file);
      UseWorksheetPage(pdf);
      if (!PaintWorksheet(pdf, set, check, state.range(0) != 0))
        state.SkipWithError("worksheet not painted");
    }
    if (!file.commit()) state.SkipWithError("worksheet not written");
    seconds += Seconds(start);
  }
  ReportAgainstRead(state, seconds);
}

}  // namespace

BENCHMARK(BM_ReadSet)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_CheckSet)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_PageBytes)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_WritePage)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_WriteWorksheet)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("key")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

int main(int argc, char** argv) {
  // As the worksheet command sets it.
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_TOP_PAD, 64 << 20);
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
