// The problem commands on large sets, each beside the plain vector operation
// that it amounts to, over a vector of line views:
//   move to end  vs one std::rotate of the same tail,
//   add          vs one insertion of eleven lines at the same place,
// and change and forward at three set sizes, whose times should not differ.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "commands/navigation.h"
#include "commands/problem_commands.h"
#include "platform/string_list.h"
#include "problems/editor_state.h"
#include "problems/form_view.h"
#include "problems/problem_layout.h"
#include "support/fake_form_view.h"

namespace {

// Line texts as a file would give them: views into one buffer, of lengths
// 1 to 40.
constexpr char Sample[] =
    "Ken goes to school by bus every morning. I have never seen such a big dog in my life.";

const char* SampleAt(int i) { return Sample + i % 40; }
std::size_t LengthAt(int i) { return static_cast<std::size_t>(1 + i % 40); }

EditorState LargeSet(int lines) {
  EditorState state;
  state.ProblemList = std::make_unique<TStringList>();
  auto buffer = std::make_unique<char[]>(sizeof Sample);
  std::memcpy(buffer.get(), Sample, sizeof Sample);
  state.ProblemList->AdoptText(
      std::move(buffer), sizeof Sample,
      [lines](std::string_view text, TStringList::TextLines& views) {
        views.Reserve(static_cast<std::size_t>(lines));
        for (int i = 0; i < lines; ++i)
          views.Add(text.substr(static_cast<std::size_t>(i % 40), LengthAt(i)));
      });
  state.CurrentIndex = 1;
  return state;
}

std::vector<std::string_view> LargeVector(int lines) {
  std::vector<std::string_view> vector;
  vector.reserve(static_cast<std::size_t>(lines));
  for (int i = 0; i < lines; ++i) vector.emplace_back(SampleAt(i), LengthAt(i));
  return vector;
}

// The window as the tests see it, without the call log.
struct BenchView : FakeFormView {
  BenchView() { keepLog = false; }
};

void TypeProblem(BenchView& view) {
  for (int slot = 0; slot < RecordLines; ++slot)
    view.texts[SlotBox(slot)] = "typed text of slot " + std::to_string(slot);
}

int Lines(const benchmark::State& bench) { return static_cast<int>(bench.range(0)); }

// Problem 1 to the end: the whole set but the title turns by eleven lines.
void MoveToEnd(benchmark::State& bench) {
  EditorState state = LargeSet(Lines(bench));
  BenchView view;
  for (auto _ : bench) {
    MoveProblemToEnd(state, view);
    benchmark::DoNotOptimize(view.texts.values.data());
  }
}

void RotateBaseline(benchmark::State& bench) {
  std::vector<std::string_view> lines = LargeVector(Lines(bench));
  for (auto _ : bench) {
    std::rotate(lines.begin() + 1, lines.begin() + 1 + RecordLines, lines.end());
    benchmark::DoNotOptimize(lines.data());
  }
}

// A new problem after problem 1: everything behind it moves down eleven lines.
void Add(benchmark::State& bench) {
  EditorState state = LargeSet(Lines(bench));
  BenchView view;
  for (auto _ : bench) {
    state.CurrentIndex = 1;
    TypeProblem(view);
    AddProblem(state, view);
    benchmark::DoNotOptimize(view.texts.values.data());
  }
}

void InsertBaseline(benchmark::State& bench) {
  std::vector<std::string_view> lines = LargeVector(Lines(bench));
  std::vector<std::string_view> problem;
  for (int slot = 0; slot < RecordLines; ++slot) problem.emplace_back(Sample, 20);
  for (auto _ : bench) {
    lines.insert(lines.begin() + 1 + RecordLines, problem.begin(), problem.end());
    benchmark::DoNotOptimize(lines.data());
  }
}

// The problem in the middle of the set, written back with fresh box texts.
void Change(benchmark::State& bench) {
  EditorState state = LargeSet(Lines(bench));
  state.CurrentIndex = 1 + RecordLines * ((Lines(bench) / RecordLines) / 2);
  BenchView view;
  for (auto _ : bench) {
    TypeProblem(view);
    ChangeProblem(state, view);
    benchmark::DoNotOptimize(view.texts.values.data());
  }
}

void Forward(benchmark::State& bench) {
  EditorState state = LargeSet(Lines(bench));
  BenchView view;
  for (auto _ : bench) {
    GoForward(state, view);
    benchmark::DoNotOptimize(view.texts.values.data());
  }
}

}  // namespace

// 1 + 11 * m lines: one problem, 10 thousand and 100 thousand problems.
BENCHMARK(RotateBaseline)->Arg(110'001)->Arg(1'100'001)->Unit(benchmark::kMicrosecond);
BENCHMARK(MoveToEnd)->Arg(110'001)->Arg(1'100'001)->Unit(benchmark::kMicrosecond);
BENCHMARK(InsertBaseline)->Arg(110'001)->Arg(1'100'001)->Unit(benchmark::kMicrosecond);
BENCHMARK(Add)->Arg(110'001)->Arg(1'100'001)->Unit(benchmark::kMicrosecond);
BENCHMARK(Change)->Arg(12)->Arg(110'001)->Arg(1'100'001);
BENCHMARK(Forward)->Arg(12)->Arg(110'001)->Arg(1'100'001);

BENCHMARK_MAIN();
