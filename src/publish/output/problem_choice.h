#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// The problems a teacher chose for an output, by their number in the set.
// Choosing none takes every problem.
struct ProblemChoice {
  std::vector<std::int32_t> numbers;  // ascending, each once

  bool All() const { return numbers.empty(); }
  bool Has(std::int32_t number) const;
};

// "1-10,15" as problems of a set of `count`: numbers and ascending ranges
// separated by commas, each from 1 to `count`, blanks and full-width digits
// allowed. On a list that is none, `error` says why in a line of its own.
struct ParsedProblemChoice {
  ProblemChoice choice;
  std::optional<QString> error;
};
ParsedProblemChoice ReadProblemChoice(const QString& text, std::int32_t count);
