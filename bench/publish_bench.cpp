// The practice page and the worksheet of a 100,000-problem set against
// reading that set, measured in the same run: each writing benchmark
// reports its time as a multiple of the read, in wall time ("x_read") and
// processor time ("x_read_cpu"); goals: page 1.5, worksheet 2. The test
// layout (with its answer sheet) runs beside today's drill in the same run:
// its cost per problem ("us_per_problem") should be no more. Writing is
// what the commands do once the set is read: check it, lay the output out
// and save it safely. BM_CheckSet and BM_PageBytes show the parts.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <chrono>
#include <ctime>

#include "publish/output_file.h"
#include "publish/output_writers.h"
#include "publish/practice_page.h"
#include "publish/problem_set.h"
#include "publish/set_check.h"
#include "publish/worksheet_output.h"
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

// Runs last: it sets malloc as the worksheet command does, for good.
void BM_WriteWorksheet(benchmark::State& state) {
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_TOP_PAD, 64 << 20);
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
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

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
