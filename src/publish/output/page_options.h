#pragma once

// What a practice page offers beside its choices and "答え合わせ". The
// defaults are the page as it has always been.
struct PageOptions {
  bool showAnswer = true;  // the "答えを見る" button
  bool hints = true;       // the "ヒント" button
  // Every time the page opens, each problem deals its choices in a new
  // order that is never right. A problem whose every order is right keeps
  // its stored order, and the plan says so.
  bool shuffle = false;
};

struct OutputPlan;

// What the page's options change in its plan. Shuffled, a problem whose choices are
// stored in the answer order no longer gives it away, so that warning goes;
// a problem that no order of its choices can make wrong gets one instead.
void UsePageOptions(OutputPlan& plan, const PageOptions& options);
