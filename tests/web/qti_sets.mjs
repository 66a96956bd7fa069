// The problems of the QTI test sets and what a learner may give, shared by
// the tests of both QTI players.
// The problems of each test set and the orders a learner may give, as
// choice texts; a repeated text stands for either equal choice. `shown`:
// the choices of a one-extra-word item, more than an answer orders.
export const expectedOfSet = {};
expectedOfSet.export_set = {
  Q001: {
    accepted: [['has lived', 'in Tokyo', 'for three years']],
    wrong: ['in Tokyo', 'has lived', 'for three years'],
  },
  Q002: {
    accepted: [['walk', 'in the park', 'with my dog', 'every morning']],
    wrong: ['walk', 'with my dog', 'in the park', 'every morning'],
  },
  // Two equal choices: both placements of them are right.
  Q004: {
    accepted: [
      ['C1', 'C2', 'C3', 'C4'],
      ['C3', 'C2', 'C1', 'C4'],
    ],
    wrong: ['C2', 'C1', 'C3', 'C4'],
    byIdentifier: true,
  },
  // "no no" + "no" and "no" + "no no" both give the sentence.
  Q005: { accepted: [['no no', 'no'], ['no', 'no no']], wrong: null },
  Q006: {
    accepted: [['Tom & Jerry', 'love', '"cats" <3']],
    wrong: ['love', 'Tom & Jerry', '"cats" <3'],
  },
};
// One-extra-word problems (sample_sets.py rules) are gap matches (`gaps`):
// the needed pieces in the gaps in order score 1; the extra word placed
// (`wrong`) scores 0, and so does an answer with a gap left empty.
expectedOfSet.extra_word_set = {
  Q001: { accepted: [['go', 'to school', 'every morning']], wrong: ['go', 'to school', 'the'], shown: 4, gaps: true },
  // A lower-case first word.
  Q002: { accepted: [['this', 'is', 'my pen']], wrong: ['is', 'this', 'my pen'] },
  Q003: { accepted: [['studies', 'English', 'every day']], wrong: ['study', 'English', 'every day'], shown: 5, gaps: true },
  Q004: { accepted: [['I', 'open', 'the window']], wrong: ['open', 'I', 'the window'] },
};
