// Sets that used to make the answer search blow up, checked beside reading
// them in the same run: 10,000 problems of seven equal choices (5,040 right
// orders each) and 68,000 problems whose pieces "a", "a a", ... "a a a a a a
// a" fit no order of their sentence. BM_Read* is the baseline; live_MB is
// the heap the set (and its check) hold once made, beside the file's size.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "publish/check/set_check.h"
#include "publish/set/problem_set.h"

namespace {

class SetFile {
 public:
  SetFile(const char* name, int problems, const std::string& (*problem)(int))
      : problems_(problems) {
    std::string bytes = "title\r\n";
    for (int p = 0; p < problems; ++p) bytes += problem(p);
    bytes_ = bytes.size();
    path_ = QFile::encodeName(dir_.filePath(QString::fromLatin1(name))).toStdString();
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  const std::string& Path() const { return path_; }
  int Problems() const { return problems_; }
  double Megabytes() const { return static_cast<double>(bytes_) / 1e6; }

 private:
  QTemporaryDir dir_{QDir::tempPath() + QStringLiteral("/hostile_set-XXXXXX")};
  std::string path_;
  std::size_t bytes_ = 0;
  int problems_ = 0;
};

// 私は, the sentence, seven choices "a", the end "." and no start.
const std::string& EqualChoices(int) {
  static const std::string problem =
      "\x8e\x84\x82\xcd\r\na a a a a a a.\r\na\r\na\r\na\r\na\r\na\r\na\r\na\r\n.\r\n\r\n";
  return problem;
}

// The pieces hold 28 a's. Every other sentence has 29 (too long for any
// order), the others 27 and a "b" at the very end, so that every place and
// set of pieces is tried before the last word fails.
const std::string& Backtracking(int p) {
  static const std::string pieces =
      "a\r\na a\r\na a a\r\na a a a\r\na a a a a\r\na a a a a a\r\na a a a a a a\r\n\r\n\r\n";
  static const std::string tooLong = [] {
    std::string s = "x\r\na";
    for (int i = 1; i < 29; ++i) s += " a";
    return s + "\r\n" + pieces;
  }();
  static const std::string lastFails = [] {
    std::string s = "x\r\na";
    for (int i = 1; i < 27; ++i) s += " a";
    return s + " b\r\n" + pieces;
  }();
  return p % 2 == 0 ? tooLong : lastFails;
}

const SetFile& Equal() {
  static const SetFile file("equal.qvl", 10'000, EqualChoices);
  return file;
}

const SetFile& Family() {
  static const SetFile file("backtracking.qvl", 68'000, Backtracking);
  return file;
}

double HeapMegabytes() { return static_cast<double>(mallinfo2().uordblks) / 1e6; }

void Report(benchmark::State& state, const SetFile& file, double live) {
  state.counters["problems"] = file.Problems();
  state.counters["file_MB"] = file.Megabytes();
  state.counters["live_MB"] = live;
  state.SetItemsProcessed(state.iterations() * file.Problems());
}

void Read(benchmark::State& state, const SetFile& file) {
  double live = 0;
  for (auto _ : state) {
    const double before = HeapMegabytes();
    const ProblemSet set = LoadProblemSet(file.Path());
    benchmark::DoNotOptimize(set.problems.data());
    live = HeapMegabytes() - before;
  }
  Report(state, file, live);
}

void ReadAndCheck(benchmark::State& state, const SetFile& file) {
  double live = 0;
  for (auto _ : state) {
    const double before = HeapMegabytes();
    const ProblemSet set = LoadProblemSet(file.Path());
    const SetCheck check = CheckSet(set);
    benchmark::DoNotOptimize(check.problems.data());
    live = HeapMegabytes() - before;
  }
  Report(state, file, live);
}

void BM_ReadEqualChoices(benchmark::State& state) { Read(state, Equal()); }
void BM_ReadAndCheckEqualChoices(benchmark::State& state) { ReadAndCheck(state, Equal()); }
void BM_ReadBacktracking(benchmark::State& state) { Read(state, Family()); }
void BM_ReadAndCheckBacktracking(benchmark::State& state) { ReadAndCheck(state, Family()); }

}  // namespace

BENCHMARK(BM_ReadEqualChoices)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ReadAndCheckEqualChoices)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ReadBacktracking)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ReadAndCheckBacktracking)->Unit(benchmark::kMillisecond)->MinTime(1.0);

BENCHMARK_MAIN();
