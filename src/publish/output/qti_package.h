#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "publish/check/set_check.h"
#include "publish/common/zip_archive.h"
#include "publish/output/output_plan.h"

// A QTI 3.0 content package of a set: imsmanifest.xml, the assessment test
// (test.xml) and one assessment item per problem (items/NAME.xml).

// The item of one problem: an order interaction over the non-empty choices
// in the order QtiShownOrder gives, not shuffled by the player (identifiers
// C1 to C7 after their slots), the Japanese
// sentence and the frame "start ____ end" in the prompt, and the recovered
// answer order as the correct response. A problem with one accepted order
// is scored by the standard match_correct template; one with more scores 1
// for any of them, by response processing that matches each in turn (a
// response mapping cannot do this: it maps single identifiers, not orders).
// A one-extra-word problem is a gap match instead: every choice a gap text
// (C1 to C7, stored order, each placed at most once), the Japanese sentence
// in the prompt, and the frame with a gap (G1, G2, ...) for each piece of
// the answer; the response is the pairs "choice gap", and only the pairs
// of an accepted order score 1, so a gap left empty or the extra word
// placed scores 0.
std::string QtiItem(const CheckedProblem& checked, const std::string& identifier);

// The order a learner first sees the choices in: the stored order, which is
// the teacher's shuffle. A player that orders the choices in place would
// score that order untouched, so where it is an accepted order (a problem
// left unshuffled) another order is shown, unless every order is right.
ChoiceOrder QtiShownOrder(const AnswerSearch& answer);

// The assessment test: the items in set order in one section, under the title.
std::string QtiTest(const OutputPlan& plan, std::string_view title);

// The manifest: the test and every item as resources, each naming its file.
std::string QtiManifest(const OutputPlan& plan);

// Every file of the package, manifest first; each made when it is read.
// The plan (and the title) must outlive the entries.
std::vector<ZipEntry> QtiPackageFiles(const OutputPlan& plan, std::string_view title);

// Writes the package as a zip to `device` (seekable); throws EStreamError.
void WriteQtiPackage(const OutputPlan& plan, std::string_view title, QIODevice& device);

// The path of an item's file inside the package.
std::string QtiItemPath(const std::string& identifier);
