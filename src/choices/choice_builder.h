#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "choices/random_source.h"
#include "platform/ansi_string.h"
#include "problems/form_view.h"
#include "problems/problem_layout.h"

// What one split of a marked sentence gives.
struct SplitResult {
  // The text before each recognised "|", in the order of the text; each one
  // is written over the sentence end in turn, so the last one stays. Empty
  // when there is no "|": the sentence end then keeps its text.
  std::vector<AnsiString> sentenceEnds;
  // The first phrase, unchanged; empty when no "/" was recognised.
  AnsiString sentenceStart;
  // Choices 1 to 7: the first seven shuffled phrases, each without its
  // first byte; empty where the phrases ran out.
  std::array<AnsiString, ChoiceCount> choices;
};

// Splits `marking` at its "/" and "|" marks and shuffles the phrases after
// the first with one draw from `random` per step (n - 2 steps for n
// phrases, none below 3). The scan starts again at the second byte of what
// is left after every mark, so the byte after a "/" is never a mark and the
// byte after a "|" can only be a "/"; whatever follows the last mark is
// dropped.
SplitResult SplitMarking(std::string_view marking, RandomSource& random);

// The edit command (SpeedButton2Click): shows the split box, loads the
// English sentence (Edit3) into it and puts the focus there.
void EditSplitText(FormView& view);

// The split command (SpeedButton1Click): splits the split box's text and
// writes the sentence end (Edit11) at each "|", then the sentence start
// (Edit12) and choices 1 to 7 (Edit4 to Edit10). The split box itself, its
// visibility and every other box stay as they are.
void SplitIntoChoices(FormView& view, RandomSource& random);
