// Exporting the 100,000-problem publishable set as a QTI package and as
// Moodle XML, each the whole command's work (read, check, build, safe
// write), beside reading the same file in the same run. Goal: an export
// takes at most twice the read. Also measured, to show where the time
// goes: the read with the answer check, and the least code that does an
// export's file work (libzip writing the same files made beforehand, a
// safe write of as many bytes of XML).
#include <benchmark/benchmark.h>

#include <QFile>
#include <QSaveFile>

#include "bench/publishable_set.h"
#include "publish/export_file.h"
#include "publish/problem_set.h"
#include "publish/qti_package.h"
#include "publish/set_check.h"
#include "publish/zip_archive.h"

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

void Export(benchmark::State& state, ExportTarget format, const char* name) {
  const QString source = QFile::decodeName(Set().Path().c_str());
  const QString target = Output(name);
  for (auto _ : state) {
    const ExportOutcome outcome = ExportFile(format, source, target);
    if (!outcome.Written() || outcome.exported != kProblems) {
      state.SkipWithError("the export failed");
      return;
    }
  }
  state.counters["output MB"] = static_cast<double>(QFile(target).size()) / 1e6;
}

void BM_ExportQti(benchmark::State& state) { Export(state, ExportTarget::Qti, "set.zip"); }
void BM_ExportMoodle(benchmark::State& state) { Export(state, ExportTarget::Moodle, "set.xml"); }

// libzip's own cost: the same package from files made beforehand, so only
// the deflating and the safe write are left.
void BM_LibzipFloor(benchmark::State& state) {
  const ProblemSet set = LoadProblemSet(Set().Path());
  const SetCheck check = CheckSet(set);
  const ExportPlan plan = PlanExport(check, ExportTarget::Qti);
  std::vector<ZipEntry> entries = QtiPackageFiles(plan, "title");
  std::vector<std::string> made;
  made.reserve(entries.size());
  for (ZipEntry& entry : entries) {
    made.push_back(entry.bytes());
    entry.bytes = [&file = made.back()] { return file; };
  }
  for (auto _ : state) {
    QSaveFile file(Output("floor.zip"));
    file.open(QIODevice::WriteOnly);
    WriteZipArchive(entries, file);
    file.commit();
  }
}

// A safe write of as many bytes as the Moodle XML of the set.
void BM_SafeWriteFloor(benchmark::State& state) {
  const std::string piece(1 << 20, 'x');
  const int pieces = 174;
  for (auto _ : state) {
    QSaveFile file(Output("floor.xml"));
    file.open(QIODevice::WriteOnly);
    for (int i = 0; i < pieces; ++i) file.write(piece.data(), static_cast<qint64>(piece.size()));
    file.commit();
  }
}

}  // namespace

BENCHMARK(BM_ReadSet)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadAndCheckSet)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ExportQti)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LibzipFloor)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ExportMoodle)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SafeWriteFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
