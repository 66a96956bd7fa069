// Checking the 100,000-problem publishable set beside reading it, in the
// same run: the goal is a check that takes at most 1.5 times the read.
// BM_ReadSet is the baseline; BM_CheckSet checks a set already read;
// BM_ReadAndCheckSet is what `quorvel-publish check` does per file.
#include <benchmark/benchmark.h>

#include "publish/check/set_check.h"
#include "publish/set/problem_set.h"
#include "publishable_set.h"

namespace {

constexpr int kProblems = 100'000;

const PublishableSet& Sample() {
  static const PublishableSet sample(kProblems);
  return sample;
}

void SetCounters(benchmark::State& state, const SetCheck* check) {
  state.counters["problems"] = kProblems;
  state.counters["file_MB"] = static_cast<double>(Sample().Bytes()) / 1e6;
  if (check != nullptr) {
    state.counters["errors"] = check->Count(Severity::Error);
    state.counters["warnings"] = check->Count(Severity::Warning);
  }
}

void BM_ReadSet(benchmark::State& state) {
  for (auto _ : state) {
    const ProblemSet set = LoadProblemSet(Sample().Path());
    benchmark::DoNotOptimize(set.problems.data());
  }
  SetCounters(state, nullptr);
}

void BM_CheckSet(benchmark::State& state) {
  const ProblemSet set = LoadProblemSet(Sample().Path());
  SetCheck check;
  for (auto _ : state) {
    check = CheckSet(set);
    benchmark::DoNotOptimize(check.problems.data());
  }
  SetCounters(state, &check);
}

void BM_ReadAndCheckSet(benchmark::State& state) {
  SetCheck check;
  for (auto _ : state) {
    const ProblemSet set = LoadProblemSet(Sample().Path());
    check = CheckSet(set);
    benchmark::DoNotOptimize(check.problems.data());
    check = SetCheck{};
  }
  SetCounters(state, nullptr);
}

}  // namespace

BENCHMARK(BM_ReadSet)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CheckSet)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadAndCheckSet)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
