// The answer search every output rests on, beside the exact search under
// it, in the same run, over the 100,000-problem publishable set: what the
// rules beyond the exact one (one-extra-word instruction, lower-case first
// word) cost a set that uses neither. And the same sentences made
// one-extra-word problems, each with the instruction and an extra choice,
// beside the exact search of them without either.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/cp932.h"
#include "publish/check/answer_order.h"
#include "publish/set/problem_set.h"
#include "publishable_set.h"

namespace {

constexpr int kProblems = 100'000;

const ProblemSet& Sample() {
  static const PublishableSet sample(kProblems);
  static const ProblemSet set = LoadProblemSet(sample.Path());
  return set;
}

// The sample's problems with "（1語不要）" after the Japanese sentence and
// "the" in the first empty box (problems whose boxes are full stay as
// they are).
struct ExtraWordSet {
  std::vector<std::string> texts;
  std::vector<Problem> problems;
  ExtraWordSet() {
    const std::string instruction = cp932::FromUnicode(u"（1語不要）");
    texts.reserve(Sample().problems.size());
    for (const Problem& original : Sample().problems) {
      Problem p = original;
      texts.push_back(std::string(p.japanese()) + instruction);
      p.japanese() = texts.back();
      for (std::string_view& choice : p.choices())
        if (choice.empty()) {
          choice = "the ";
          break;
        }
      problems.push_back(p);
    }
  }
};

const ExtraWordSet& ExtraWords() {
  static const ExtraWordSet set;
  return set;
}

template <AnswerSearch (*Search)(const Problem&, std::size_t)>
void Run(benchmark::State& state, const std::vector<Problem>& problems) {
  std::uint64_t orders = 0;
  for (auto _ : state) {
    orders = 0;
    for (const Problem& problem : problems) orders += Search(problem, ListedOrders).orderCount;
    benchmark::DoNotOptimize(orders);
  }
  state.counters["problems"] = static_cast<double>(problems.size());
  state.counters["orders"] = static_cast<double>(orders);
  state.counters["us_per_problem"] = benchmark::Counter(
      static_cast<double>(problems.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Baseline: the exact search of the plain set.
void BM_ExactSearch(benchmark::State& state) { Run<FindExactOrders>(state, Sample().problems); }
void BM_AnswerSearch(benchmark::State& state) { Run<FindAnswerOrders>(state, Sample().problems); }
// The exact search of the one-extra-word set finds no order (a choice is
// left over); the answer search tries every way of leaving one out.
void BM_ExactSearchExtraWord(benchmark::State& state) {
  Run<FindExactOrders>(state, ExtraWords().problems);
}
void BM_AnswerSearchExtraWord(benchmark::State& state) {
  Run<FindAnswerOrders>(state, ExtraWords().problems);
}

}  // namespace

BENCHMARK(BM_ExactSearch)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_AnswerSearch)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ExactSearchExtraWord)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_AnswerSearchExtraWord)->Unit(benchmark::kMillisecond)->MinTime(1.0);

BENCHMARK_MAIN();
