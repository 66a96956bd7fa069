#include "publish/output/worksheet_versions.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <string>

namespace {

// Enough draws to find an unseen order of up to seven choices almost always.
constexpr int kDraws = 64;

// The choices as a learner sees them: equal choices look alike.
std::vector<std::string> Looks(const CheckedProblem& checked, const ChoiceOrder& order) {
  std::vector<std::string> looks;
  for (std::int32_t slot : order)
    looks.push_back(CompareForm(checked.problem->choice(static_cast<std::size_t>(slot))));
  return looks;
}

ChoiceOrder ShownOrder(const CheckedProblem& checked, std::mt19937& random,
                       std::vector<std::vector<std::string>>& seen, bool keepStored) {
  const ChoiceOrder& stored = checked.answer.filled;
  ChoiceOrder fallback;
  ChoiceOrder order = stored;
  for (int draw = 0; draw <= kDraws; ++draw) {
    if (draw > 0 || !keepStored) std::shuffle(order.begin(), order.end(), random);
    if (RightOrder(checked, order)) continue;
    std::vector<std::string> looks = Looks(checked, order);
    if (std::find(seen.begin(), seen.end(), looks) == seen.end()) {
      seen.push_back(std::move(looks));
      return order;
    }
    if (fallback.empty()) fallback = order;
  }
  // Every order is right or already shown: repeat one rather than give the answer.
  return fallback.empty() ? stored : fallback;
}

}  // namespace

namespace {

// Whether the order, every piece placed, is one of the right orders.
bool PlacesRight(const CheckedProblem& checked, const ChoiceOrder& order) {
  const AnswerSearch& answer = checked.answer;
  if (std::find(answer.orders.begin(), answer.orders.end(), order) != answer.orders.end())
    return true;
  if (answer.AllListed()) return false;
  // Past the listed orders: join the pieces as the answer search compares them.
  const Problem& problem = *checked.problem;
  std::string joined(problem.sentenceStart());
  for (std::int32_t slot : order)
    joined.append(" ").append(problem.choice(static_cast<std::size_t>(slot)));
  joined.append(" ").append(problem.sentenceEnd());
  const std::string form = CompareForm(joined);
  const std::string_view target = answer.target;
  if (form == target) return true;
  // A lower-case first word stands for the sentence's capital.
  return answer.lowerStart && !form.empty() && form.size() == target.size() && form[0] >= 'a' &&
         form[0] <= 'z' && form[0] - 'a' + 'A' == target[0] &&
         std::string_view(form).substr(1) == target.substr(1);
}

// The order with `leave` of its pieces passed over, wherever they stand.
bool ReadsRight(const CheckedProblem& checked, const ChoiceOrder& order, std::size_t leave) {
  if (leave == 0 || order.size() <= leave) return PlacesRight(checked, order);
  for (std::size_t i = 0; i < order.size(); ++i) {
    ChoiceOrder without;
    for (std::size_t k = 0; k < order.size(); ++k)
      if (k != i) without.push_back(order[k]);
    if (ReadsRight(checked, without, leave - 1)) return true;
  }
  return false;
}

}  // namespace

// A one-extra-word problem's choices read as its answer when they do with
// the extra ones passed over.
bool RightOrder(const CheckedProblem& checked, const ChoiceOrder& order) {
  return ReadsRight(checked, order, static_cast<std::size_t>(checked.answer.leaveOut));
}

std::vector<WorksheetVersion> MakeVersions(const std::vector<const CheckedProblem*>& problems,
                                           const WorksheetOptions& options) {
  std::vector<WorksheetVersion> versions;
  if (options.variants <= 1 && !options.shuffleProblems) {
    WorksheetVersion& only = versions.emplace_back();
    only.problems.reserve(problems.size());
    std::int32_t number = 0;
    for (const CheckedProblem* checked : problems)
      only.problems.push_back({checked, ++number, checked->answer.filled});
    return versions;
  }
  std::mt19937 random(options.seed);
  const int count = std::max(1, options.variants);
  std::vector<std::vector<std::vector<std::string>>> seen(problems.size());
  std::vector<std::vector<std::size_t>> problemOrders;
  for (int v = 0; v < count; ++v) {
    WorksheetVersion& version = versions.emplace_back();
    if (count > 1) version.letter = VersionLetter(v);
    std::vector<std::size_t> at(problems.size());
    std::iota(at.begin(), at.end(), std::size_t{0});
    if (options.shuffleProblems) {
      for (int draw = 0; draw < kDraws; ++draw) {
        std::shuffle(at.begin(), at.end(), random);
        if (std::find(problemOrders.begin(), problemOrders.end(), at) == problemOrders.end()) break;
      }
      problemOrders.push_back(at);
    }
    std::int32_t number = 0;
    version.problems.reserve(at.size());
    for (std::size_t index : at) {
      const CheckedProblem* checked = problems[index];
      version.problems.push_back(
          {checked, ++number, ShownOrder(*checked, random, seen[index], v == 0)});
    }
  }
  return versions;
}
