// Importing the 100,000-row table of the publishable set beside reading the
// set's problem file, in the same run: the goal is an import that takes at
// most twice the read. The table is the one `quorvel-publish table` writes
// of the set (UTF-8 CSV); the import reads it from disk, splits every
// marking and shuffles the choices, as `quorvel-publish import` does before
// it writes. As the table is larger than the file, a problem file of the
// table's size and the table's bare bytes are read beside it too.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>

#include "choices/random_source.h"
#include "publish/check/set_check.h"
#include "publish/import/csv_table.h"
#include "publish/import/import_set.h"
#include "publish/import/table_import.h"
#include "publish/output/table_export.h"
#include "publish/set/problem_set.h"
#include "publishable_set.h"

namespace {

constexpr int kProblems = 100'000;

const PublishableSet& Sample() {
  static const PublishableSet sample(kProblems);
  return sample;
}

// The import command maps the table rather than copying it.
const CutShortExit& MapAsTheCommandDoes() {
  static const CutShortExit onCut{"import_bench: the table was cut short\n", 2};
  return onCut;
}

const QString& TablePath() {
  static const QString path = [] {
    const ProblemSet set = LoadProblemSet(Sample().Path());
    const QString table = QString::fromStdString(Sample().OutputPath("publishable.csv"));
    QFile file(table);
    QString error;
    if (!file.open(QIODevice::WriteOnly) ||
        !WriteTable(set, CheckSet(set), TableFormat::Csv, file, error))
      std::abort();
    return table;
  }();
  return path;
}

void BM_ReadSet(benchmark::State& state) {
  for (auto _ : state) {
    const ProblemSet set = LoadProblemSet(Sample().Path());
    benchmark::DoNotOptimize(set.problems.data());
  }
  state.counters["file_MB"] = static_cast<double>(Sample().Bytes()) / 1e6;
}

// Two fairer baselines, as the table is half as large again as the set's
// file: reading a problem file as large as the table, and reading the
// table's own bytes without looking at them.
const PublishableSet& SampleOfTableSize() {
  static const PublishableSet sample(static_cast<int>(
      static_cast<double>(kProblems) * static_cast<double>(QFileInfo(TablePath()).size()) /
      static_cast<double>(Sample().Bytes())));
  return sample;
}

void BM_ReadSetOfTableSize(benchmark::State& state) {
  const PublishableSet& sample = SampleOfTableSize();
  for (auto _ : state) {
    const ProblemSet set = LoadProblemSet(sample.Path());
    benchmark::DoNotOptimize(set.problems.data());
  }
  state.counters["file_MB"] = static_cast<double>(sample.Bytes()) / 1e6;
}

void BM_ReadTableBytes(benchmark::State& state) {
  const QString& table = TablePath();
  for (auto _ : state) {
    const TableBytes bytes = ReadTableFile(table, &MapAsTheCommandDoes());
    benchmark::DoNotOptimize(bytes.bytes.View().data());
  }
  state.counters["table_MB"] = static_cast<double>(QFileInfo(table).size()) / 1e6;
}

// Reading the table and cutting it into cells, the part every import needs.
void BM_ReadTable(benchmark::State& state) {
  const QString& table = TablePath();
  for (auto _ : state) {
    TableBytes bytes = ReadTableFile(table, &MapAsTheCommandDoes());
    const CsvTable rows = CsvTable::Read(std::move(bytes.bytes));
    benchmark::DoNotOptimize(rows.RowCount());
  }
  state.counters["table_MB"] = static_cast<double>(QFileInfo(table).size()) / 1e6;
}

void BM_ImportTable(benchmark::State& state) {
  const QString& table = TablePath();
  std::int32_t problems = 0;
  for (auto _ : state) {
    ProgramRandom random;
    random.Seed(1);
    TableBytes bytes = ReadTableFile(table, &MapAsTheCommandDoes());
    const CsvTable rows = CsvTable::Read(std::move(bytes.bytes));
    const TableImport imported = ImportTable(rows, {}, random);
    problems = static_cast<std::int32_t>(imported.problems.size());
    benchmark::DoNotOptimize(imported.problems.data());
  }
  state.counters["problems"] = problems;
}

void BM_ImportTableKeepOrder(benchmark::State& state) {
  const QString& table = TablePath();
  ImportOptions options;
  options.keepOrder = true;
  for (auto _ : state) {
    ProgramRandom random;
    TableBytes bytes = ReadTableFile(table, &MapAsTheCommandDoes());
    const CsvTable rows = CsvTable::Read(std::move(bytes.bytes));
    const TableImport imported = ImportTable(rows, options, random);
    benchmark::DoNotOptimize(imported.problems.data());
  }
}

}  // namespace

BENCHMARK(BM_ReadSet)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadSetOfTableSize)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadTableBytes)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadTable)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ImportTable)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ImportTableKeepOrder)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
