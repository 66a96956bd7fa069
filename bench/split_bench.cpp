// The split of long markings beside a plain scan of the same marking (every
// position tested for both marks, each piece copied out), which is the least
// any split has to do:
//   "a / " repeated  (short phrases, the shuffle's cost shows),
//   a long run of lead bytes before every mark (the mark test's look-back),
// at 1,000 to 100,000 marks.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "choices/choice_builder.h"
#include "choices/random_source.h"
#include "choices/split_delimiter.h"

namespace {

std::string Phrases(std::int64_t marks) {
  std::string marking;
  for (std::int64_t i = 0; i < marks; ++i) marking += "a / ";
  return marking + "end|";
}

// Each phrase ends in 1,001 lead bytes, so each "/" is tested behind a long run.
std::string LeadRuns(std::int64_t marks) {
  const std::string run(1001, '\x81');
  std::string marking;
  for (std::int64_t i = 0; i < marks / 100; ++i) marking += run + "/";
  return marking + "|";
}

std::vector<std::string> PlainScan(const std::string& marking) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t at = 0; at < marking.size(); ++at) {
    const auto position = static_cast<std::ptrdiff_t>(at + 1);
    if (IsMarkAt(marking, position, SentenceEndMark) || IsMarkAt(marking, position, PhraseMark)) {
      pieces.emplace_back(marking, start, at - start);
      start = at + 1;
    }
  }
  return pieces;
}

void Split(benchmark::State& bench, std::string (*make)(std::int64_t)) {
  const std::string marking = make(bench.range(0));
  ProgramRandom random;
  random.Seed(1);
  for (auto _ : bench) benchmark::DoNotOptimize(SplitMarking(marking, random));
}

void Scan(benchmark::State& bench, std::string (*make)(std::int64_t)) {
  const std::string marking = make(bench.range(0));
  for (auto _ : bench) benchmark::DoNotOptimize(PlainScan(marking));
}

}  // namespace

BENCHMARK_CAPTURE(Split, phrases, Phrases)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Scan, phrases, Phrases)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Split, leadRuns, LeadRuns)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Scan, leadRuns, LeadRuns)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
