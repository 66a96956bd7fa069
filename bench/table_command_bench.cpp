// The whole `import` and `table` commands of quorvel-publish on the
// 100,000-problem publishable set, each beside its floor measured in the
// same run (elapsed time, the commands run in-process as main runs them):
//   import       vs read + convert + safe write: the table file read as
//                the command reads it (mapped), its UTF-8 bytes converted
//                to code page 932 whole, and the set's bytes, those the
//                command writes, written through the one safe output write
//                (goal: at most 2x);
//   table .csv   vs read + convert + safe write: the set's file read, its
//                code page 932 bytes converted to UTF-8 whole, and the
//                table's bytes, those the command writes, written through
//                the safe write (goal: at most 1.5x);
//   table .xlsx  vs libxlsxwriter in constant-memory mode writing the same
//                cells, formats, widths and frozen rows, made beforehand
//                (goal: at most 1.5x).
// And the table's peak memory: the command as a process of its own on the
// set and on an empty set, measured by wait4 as `/usr/bin/time -v` does
// (goal: the peak above the empty set's at most 3 times the set's size).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/publishable_set.h"
#include "problems/problem_file.h"
#include "publish/common/cp932_to_utf8.h"
#include "publish/common/formula_guard.h"
#include "publish/common/output_file.h"
#include "publish/import/csv_table.h"
#include "publish/import/import_set.h"
#include "publish/import/utf8_to_cp932.h"
#include "publish_app/cli/command_line.h"

namespace {

constexpr int kProblems = 100'000;

const PublishableSet& Set() {
  static const PublishableSet set(kProblems);
  return set;
}

QString Output(const char* name) { return QFile::decodeName(Set().OutputPath(name).c_str()); }

std::string ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) std::abort();
  return file.readAll().toStdString();
}

// Runs the command in-process, its output thrown away; its exit status.
int Run(const char* name, const QStringList& arguments) {
  QString sink;
  QTextStream out(&sink), err(&sink);
  const int status = RunCommand(*FindCommand(QString::fromLatin1(name)), arguments, out, err);
  return status;
}

void Require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}

const QString& SetPath() {
  static const QString path = QFile::decodeName(Set().Path().c_str());
  return path;
}

// The table the command writes, and the set an import of it writes.
const QString& TablePath() {
  static const QString path = [] {
    const QString table = Output("table.csv");
    Require(Run("table", {SetPath(), QStringLiteral("-o"), table}) == 0, "table failed");
    return table;
  }();
  return path;
}
const std::string& TableBytes() {
  static const std::string bytes = ReadAll(TablePath());
  return bytes;
}
const std::string& ImportedBytes() {
  static const std::string bytes = [] {
    const QString set = Output("imported.qvl");
    Run("import", {TablePath(), QStringLiteral("-o"), set, QStringLiteral("--seed"),
                   QStringLiteral("1"), QStringLiteral("--force")});
    return ReadAll(set);
  }();
  return bytes;
}

bool SafeWrite(const QString& path, const std::string& bytes) {
  return !WriteOutputFile(QString(), path, [&](QIODevice& device, QString&) {
    return device.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
           static_cast<qint64>(bytes.size());
  });
}

void Counters(benchmark::State& state, std::size_t bytes) {
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_ImportFloor(benchmark::State& state) {
  const std::string& set = ImportedBytes();
  const QString out = Output("floor.qvl");
  const CutShortExit onCut{"table_command_bench: the table was cut short\n", 2};
  Utf8ToCp932 encoder;
  for (auto _ : state) {
    const ::TableBytes table = ReadTableFile(TablePath(), &onCut);
    // Past the byte-order mark, as the import reads it, into fresh memory
    // (as the command's own buffers are) that is not cleared first.
    const std::string_view text = table.bytes.View().substr(3);
    const std::unique_ptr<char[]> converted = std::make_unique_for_overwrite<char[]>(text.size());
    Require(encoder.Write(text, converted.get()).has_value(), "the table is no code page 932 text");
    benchmark::DoNotOptimize(converted.get());
    Require(SafeWrite(out, set), "the floor's write failed");
  }
  Counters(state, TableBytes().size());
}

void BM_ImportCommand(benchmark::State& state) {
  const QStringList arguments{TablePath(),          QStringLiteral("-o"),
                              Output("import.qvl"), QStringLiteral("--seed"),
                              QStringLiteral("1"),  QStringLiteral("--force")};
  for (auto _ : state) Require(Run("import", arguments) <= 1, "import failed");
  Require(ReadAll(Output("import.qvl")) == ImportedBytes(), "import wrote other bytes");
  Counters(state, TableBytes().size());
}

void BM_TableCsvFloor(benchmark::State& state) {
  const std::string& table = TableBytes();
  const QString out = Output("floor.csv");
  for (auto _ : state) {
    std::string converted;
    const ProblemFileText set = ReadProblemFileText(Set().Path());
    AppendCp932AsUtf8(std::string_view(set.data.get(), set.size), converted);
    benchmark::DoNotOptimize(converted.data());
    Require(SafeWrite(out, table), "the floor's write failed");
  }
  Counters(state, Set().Bytes());
}

void BM_TableCsvCommand(benchmark::State& state) {
  const QStringList arguments{SetPath(), QStringLiteral("-o"), Output("command.csv")};
  for (auto _ : state) Require(Run("table", arguments) == 0, "table failed");
  Require(ReadAll(Output("command.csv")) == TableBytes(), "table wrote other bytes");
  Counters(state, Set().Bytes());
}

// The cells of the table, as the .xlsx holds them, made beforehand: the
// command's own CSV read back, the formula guard taken off.
struct Cells {
  std::string text;  // every cell followed by a NUL
  std::vector<std::vector<std::size_t>> rows;
};
const Cells& TableCells() {
  static const Cells cells = [] {
    Cells made;
    const CsvTable table = CsvTable::Read(TableBytes());
    made.rows.resize(static_cast<std::size_t>(table.RowCount()));
    for (std::int32_t r = 0; r < table.RowCount(); ++r)
      for (const std::string_view cell : table.Row(r)) {
        made.rows[static_cast<std::size_t>(r)].push_back(made.text.size());
        made.text.append(formula_guard::Unguarded(cell));
        made.text += '\0';
      }
    return made;
  }();
  return cells;
}

void BM_TableXlsxFloor(benchmark::State& state) {
  const Cells& cells = TableCells();
  const QByteArray out = QFile::encodeName(Output("floor.xlsx"));
  const std::vector<double> widths(17, 24.0);
  for (auto _ : state) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(out.constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "publishable");
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    lxw_format* text = workbook_add_format(workbook);
    format_set_num_format(text, "@");
    for (std::size_t r = 0; r < cells.rows.size(); ++r) {
      const auto row = static_cast<lxw_row_t>(r);
      for (std::size_t c = 0; c < cells.rows[r].size(); ++c) {
        const char* cell = cells.text.data() + cells.rows[r][c];
        const auto column = static_cast<lxw_col_t>(c);
        if (r >= 2 && c == 0)
          worksheet_write_number(sheet, row, column, std::strtod(cell, nullptr), nullptr);
        else if (*cell != '\0')
          worksheet_write_string(sheet, row, column, cell, r == 1 ? bold : text);
      }
      if (r == 0) worksheet_write_string(sheet, 0, 0, cells.text.data(), bold);
    }
    for (std::size_t c = 0; c < widths.size(); ++c)
      worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), widths[c],
                           nullptr);
    worksheet_freeze_panes(sheet, 2, 0);
    Require(workbook_close(workbook) == LXW_NO_ERROR, "libxlsxwriter failed");
  }
  Counters(state, Set().Bytes());
}

void BM_TableXlsxCommand(benchmark::State& state) {
  TableCells();
  const QStringList arguments{SetPath(), QStringLiteral("-o"), Output("command.xlsx")};
  for (auto _ : state) Require(Run("table", arguments) == 0, "table failed");
  Counters(state, Set().Bytes());
}

// Peak memory of the command as a process of its own, in MB.
double PeakOf(const std::vector<std::string>& arguments) {
  std::vector<std::string> copies = arguments;
  std::vector<char*> argv;
  static char program[] = QUORVEL_PUBLISH;
  argv.push_back(program);
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    execv(program, argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  // The empty set's table is made, and its lack of problems reported (1).
  Require(child > 0 && wait4(child, &status, 0, &usage) == child && WIFEXITED(status) &&
              WEXITSTATUS(status) <= 1,
          "quorvel-publish table did not run");
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void TableMemory(benchmark::State& state, const char* suffix) {
  const std::string empty = Set().OutputPath("empty.qvl");
  {
    QFile file(QFile::decodeName(empty.c_str()));
    Require(file.open(QIODevice::WriteOnly) && file.write("title\r\n") == 7, "no empty set");
  }
  const std::string out = Set().OutputPath((std::string("memory.") + suffix).c_str());
  double emptyPeak = 0, peak = 0;
  for (auto _ : state) {
    emptyPeak = PeakOf({"table", empty, "-o", out});
    peak = PeakOf({"table", Set().Path(), "-o", out});
  }
  const double file = static_cast<double>(Set().Bytes()) / 1e6;
  state.counters["file_MB"] = file;
  state.counters["empty_peak_MB"] = emptyPeak;
  state.counters["peak_MB"] = peak;
  // The goal: at most 3.
  state.counters["above_empty_per_file"] = (peak - emptyPeak) / file;
  state.counters["peak_per_file"] = peak / file;
}

}  // namespace

// First, while this process holds little: a child forked from it starts
// with its pages counted.
BENCHMARK_CAPTURE(TableMemory, csv, "csv")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TableMemory, xlsx, "xlsx")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ImportCommand)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TableCsvFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TableCsvCommand)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TableXlsxFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TableXlsxCommand)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The commands run as main runs them, in an application of their own.
int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
