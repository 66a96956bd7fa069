#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "publish/check/answer_order.h"
#include "publish/check/set_check.h"
#include "publish/output/worksheet_options.h"

// One problem as a version of the sheet prints it: its number there (from
// 1, without gaps, whatever the set numbers it) and its choices in the
// order shown.
struct VersionProblem {
  const CheckedProblem* checked = nullptr;
  std::int32_t number = 0;
  ChoiceOrder shown;
};

// One version of the sheet; `letter` is empty for a sheet without versions.
struct WorksheetVersion {
  QString letter;
  std::vector<VersionProblem> problems;
};

// The versions the options ask for. Without versions the sheet shows the
// problems in set order and the choices as stored. With
// them, version A keeps the stored order where it is no right order, and
// every other version shows each problem's choices in an order that is no
// right order and looks different from every earlier version's wherever
// the choices allow it. With shuffled problems each version takes them in
// an order of its own. The same seed gives the same versions.
std::vector<WorksheetVersion> MakeVersions(const std::vector<const CheckedProblem*>& problems,
                                           const WorksheetOptions& options);

// Whether the choices in this order give the English sentence.
bool RightOrder(const CheckedProblem& checked, const ChoiceOrder& order);
