#pragma once

#include "publish/check/answer_order.h"
#include "publish/set/problem_set.h"

// Whether the order a problem's choices stand in gives its answer away:
// the one test that the check's warning, the page's dealt orders and the
// import's shuffle share.

// Whether the choices as stored already stand in an order that rebuilds
// the sentence, the extra choices of a one-extra-word problem passed over.
// Choices that all read the same cannot be shuffled at all, so they never
// count.
bool StoredInAnswerOrder(const Problem& problem, const AnswerSearch& answer);

// Whether every arrangement of the choices (of all but the ones an
// instruction leaves out) rebuilds the sentence (equal choices, say): no
// order is left that does not show the answer.
bool EveryOrderRight(const AnswerSearch& answer);
