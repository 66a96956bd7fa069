// Exporting the 100,000-problem publishable set as a QTI package and as
// Moodle XML through the real writers and the one safe write, beside the
// least code that does the same file work, measured first in the same run:
// libzip writing the same entries made beforehand, and a QSaveFile write of
// the same Moodle XML bytes. Each export prints its time as a multiple of
// its floor, in elapsed time ("x_floor") and in processor time
// ("x_floor_cpu"); goals: QTI 1.2, Moodle 3. The whole command's work
// (read, check, plan, write) is measured too, beside the read.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QSaveFile>
#include <chrono>
#include <ctime>

#include "bench/publishable_set.h"
#include "publish/check/set_check.h"
#include "publish/common/output_file.h"
#include "publish/common/zip_archive.h"
#include "publish/output/moodle_xml.h"
#include "publish/output/output_title.h"
#include "publish/output/output_writers.h"
#include "publish/output/qti_package.h"
#include "publish/set/problem_set.h"

namespace {

constexpr int kProblems = 100'000;

const PublishableSet& Set() {
  static const PublishableSet set(kProblems);
  return set;
}

QString Output(const char* name) { return QFile::decodeName(Set().OutputPath(name).c_str()); }

void BM_ReadSet(benchmark::State& state) {
  const PublishableSet& set = Set();
  for (auto _ : state) {
    ProblemSet read = LoadProblemSet(set.Path());
    benchmark::DoNotOptimize(read.problems.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * set.Bytes()));
}

void BM_ReadAndCheckSet(benchmark::State& state) {
  for (auto _ : state) {
    ProblemSet read = LoadProblemSet(Set().Path());
    const SetCheck check = CheckSet(read);
    benchmark::DoNotOptimize(check.problems.data());
  }
}

// The set read, checked and planned once, for the writers alone.
struct Planned {
  ProblemSet set;
  SetCheck check;
  OutputPlan plan;
  explicit Planned(OutputKind kind)
      : set(LoadProblemSet(Set().Path())), check(CheckSet(set)), plan(PlanOutput(check, kind)) {}
};

const Planned& PlannedFor(OutputKind kind) {
  static const Planned qti(OutputKind::Qti);
  static const Planned moodle(OutputKind::Moodle);
  return kind == OutputKind::Qti ? qti : moodle;
}

// Per iteration, QTI and Moodle, from the floors: elapsed and processor time.
double floorSeconds[2] = {0, 0};
double floorCpuSeconds[2] = {0, 0};

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The processor time of this thread, the system's share (the writes) included.
double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

using Writer = bool (*)(const OutputPlan&, const OutputOptions&, const ProblemSet&, QIODevice&,
                        QString&);

// The writer through the one safe write, the plan made beforehand.
void WriteOutput(benchmark::State& state, OutputKind kind, Writer writer, const char* name) {
  const Planned& planned = PlannedFor(kind);
  const QString source = QFile::decodeName(Set().Path().c_str());
  const QString target = Output(name);
  double seconds = 0;
  double cpuSeconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = CpuSeconds();
    if (WriteOutputFile(source, target, [&](QIODevice& device, QString& error) {
          return writer(planned.plan, {}, planned.set, device, error);
        })) {
      state.SkipWithError("the export failed");
      return;
    }
    seconds += Seconds(start);
    cpuSeconds += CpuSeconds() - cpuStart;
  }
  const auto iterations = static_cast<double>(state.iterations());
  const std::size_t k = kind == OutputKind::Qti ? 0 : 1;
  if (floorSeconds[k] > 0) state.counters["x_floor"] = seconds / iterations / floorSeconds[k];
  if (floorCpuSeconds[k] > 0)
    state.counters["x_floor_cpu"] = cpuSeconds / iterations / floorCpuSeconds[k];
  state.counters["output MB"] = static_cast<double>(QFile(target).size()) / 1e6;
}

void BM_WriteQti(benchmark::State& state) {
  WriteOutput(state, OutputKind::Qti, WriteQtiOutput, "set.zip");
}
void BM_WriteMoodle(benchmark::State& state) {
  WriteOutput(state, OutputKind::Moodle, WriteMoodleOutput, "set.xml");
}

// The whole command's work: read, check, plan, write.
void Export(benchmark::State& state, OutputKind kind, Writer writer, const char* name) {
  const QString source = QFile::decodeName(Set().Path().c_str());
  const QString target = Output(name);
  for (auto _ : state) {
    const ProblemSet set = LoadProblemSet(Set().Path());
    const SetCheck check = CheckSet(set);
    const OutputPlan plan = PlanOutput(check, kind);
    if (plan.problems.size() != kProblems ||
        WriteOutputFile(source, target, [&](QIODevice& device, QString& error) {
          return writer(plan, {}, set, device, error);
        })) {
      state.SkipWithError("the export failed");
      return;
    }
  }
}

void BM_ExportQti(benchmark::State& state) {
  Export(state, OutputKind::Qti, WriteQtiOutput, "set.zip");
}
void BM_ExportMoodle(benchmark::State& state) {
  Export(state, OutputKind::Moodle, WriteMoodleOutput, "set.xml");
}

// libzip's own cost: the same package from files made beforehand, so only
// the deflating and the safe write are left.
void BM_LibzipFloor(benchmark::State& state) {
  const Planned& planned = PlannedFor(OutputKind::Qti);
  std::vector<ZipEntry> entries = QtiPackageFiles(planned.plan, OutputTitle(planned.set));
  std::vector<std::string> made;
  made.reserve(entries.size());
  for (ZipEntry& entry : entries) {
    made.push_back(entry.bytes());
    entry.bytes = [&file = made.back()] { return file; };
  }
  double seconds = 0;
  double cpuSeconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = CpuSeconds();
    QSaveFile file(Output("floor.zip"));
    file.open(QIODevice::WriteOnly);
    WriteZipArchive(entries, file);
    file.commit();
    seconds += Seconds(start);
    cpuSeconds += CpuSeconds() - cpuStart;
  }
  floorSeconds[0] = seconds / static_cast<double>(state.iterations());
  floorCpuSeconds[0] = cpuSeconds / static_cast<double>(state.iterations());
}

// A safe write of the same bytes as the Moodle XML of the set, made beforehand.
void BM_SafeWriteFloor(benchmark::State& state) {
  const Planned& planned = PlannedFor(OutputKind::Moodle);
  std::vector<std::string> pieces;
  WriteMoodleXml(planned.plan, OutputTitle(planned.set), [&pieces](std::string_view piece) {
    pieces.emplace_back(piece);
    return true;
  });
  double seconds = 0;
  double cpuSeconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = CpuSeconds();
    QSaveFile file(Output("floor.xml"));
    file.open(QIODevice::WriteOnly);
    for (const std::string& piece : pieces)
      file.write(piece.data(), static_cast<qint64>(piece.size()));
    file.commit();
    seconds += Seconds(start);
    cpuSeconds += CpuSeconds() - cpuStart;
  }
  floorSeconds[1] = seconds / static_cast<double>(state.iterations());
  floorCpuSeconds[1] = cpuSeconds / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_ReadSet)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadAndCheckSet)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LibzipFloor)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_WriteQti)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_SafeWriteFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_WriteMoodle)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_ExportQti)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ExportMoodle)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
