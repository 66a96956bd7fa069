#include "publish/check/answer_giveaway.h"

#include <algorithm>
#include <cstdint>

bool StoredInAnswerOrder(const Problem& problem, const AnswerSearch& answer) {
  if (answer.filled.size() < 2) return false;
  // The search tries stored order first, so it is first when it is right;
  // for a one-extra-word problem, the stored order less the extra choices.
  if (std::none_of(answer.orders.begin(), answer.orders.end(), [&](const ChoiceOrder& order) {
        if (order.size() == answer.filled.size()) return order == answer.filled;
        ChoiceOrder stored;
        for (std::int32_t slot : answer.filled)
          if (std::find(order.begin(), order.end(), slot) != order.end()) stored.push_back(slot);
        return stored == order;
      }))
    return false;
  const std::string_view first = problem.choice(static_cast<std::size_t>(answer.filled.front()));
  return std::any_of(answer.filled.begin() + 1, answer.filled.end(), [&](std::int32_t slot) {
    return !SameCompareForm(problem.choice(static_cast<std::size_t>(slot)), first);
  });
}

bool EveryOrderRight(const AnswerSearch& answer) {
  // n choices of which `leaveOut` stay out: n! / leaveOut! arrangements.
  const std::size_t n = answer.filled.size();
  const auto out = static_cast<std::size_t>(std::max(answer.leaveOut, 0));
  if (out >= n) return false;
  std::uint64_t arrangements = 1;
  for (std::size_t i = out + 1; i <= n; ++i) arrangements *= i;
  return answer.orderCount == arrangements;
}
