/*
 * Builds a QTI 3.0 content package for a plan: a manifest, a test that refers to each problem's
 * item file, and one assessment item per problem, each as UTF-8 XML text. QtiPackageFiles pairs
 * each zip path with a lambda, so a file's text is built only when that lambda is called. An item
 * is an order interaction when the answer uses every choice and a gap match when it leaves some
 * out. Scoring uses the match_correct template for a single right order and an explicit any-of
 * condition otherwise.
 */
#include "publish/output/qti_package.h"

#include <algorithm>

#include "publish/common/text_escape.h"
#include "publish/output/output_text.h"

namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
constexpr std::string_view kAsiNamespace =
    " xmlns=\"http://www.imsglobal.org/xsd/imsqtiasi_v3p0\""
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
    " xsi:schemaLocation=\"http://www.imsglobal.org/xsd/imsqtiasi_v3p0"
    " https://purl.imsglobal.org/spec/qti/v3p0/schema/xsd/imsqti_asiv3p0_v1p0.xsd\"";
constexpr std::string_view kMatchCorrect =
    "https://purl.imsglobal.org/spec/qti/v3p0/rptemplates/match_correct.xml";

// Identifiers count from 1: slot 0 becomes C1 and slot 4 becomes C5.
std::string ChoiceIdentifier(std::int32_t slot) { return "C" + std::to_string(slot + 1); }

// The score is written as text, "1" or "0", inside a float base value.
void AppendSetScore(std::string& out, const char* score) {
  out += "<qti-set-outcome-value identifier=\"SCORE\"><qti-base-value base-type=\"float\">";
  out += score;
  out += "</qti-base-value></qti-set-outcome-value>";
}

void AppendIdentifier(std::string& out, std::int32_t slot) {
  out += "<qti-base-value base-type=\"identifier\">";
  out += ChoiceIdentifier(slot);
  out += "</qti-base-value>";
}

// Both forms of response processing give SCORE 1 when one of the
// conditions they list (inside a qti-or) holds, else 0.
void CloseScoreCondition(std::string& out) {
  // Closes the qti-or that both processing writers open, so it must follow their list of qti-match
  // elements.
  out += "        </qti-or>\n        ";
  AppendSetScore(out, "1");
  out += "\n      </qti-response-if>\n      <qti-response-else>";
  AppendSetScore(out, "0");
  out += "</qti-response-else>\n    </qti-response-condition>\n  </qti-response-processing>\n";
}

// SCORE is 1 when the response is any of the accepted orders, else 0.
void AppendAnyOrderProcessing(std::string& out, const OrderList& orders) {
  // For example, orders {0,1,2} and {2,1,0} give two matches, against ordered C1 C2 C3 and C3 C2
  // C1, and either one scores 1.
  out += "  <qti-response-processing>\n    <qti-response-condition>\n      <qti-response-if>\n";
  out += "        <qti-or>\n";
  for (const ChoiceOrder& order : orders) {
    out += "          <qti-match><qti-variable identifier=\"RESPONSE\"/><qti-ordered>";
    for (std::int32_t slot : order) AppendIdentifier(out, slot);
    out += "</qti-ordered></qti-match>\n";
  }
  CloseScoreCondition(out);
}

// Gap places count from 1 as well: place 0 is G1.
std::string GapIdentifier(std::size_t place) { return "G" + std::to_string(place + 1); }

// The pairs "choice gap" that put the pieces of `order` in the gaps.
void AppendPairs(std::string& out, const ChoiceOrder& order, const char* open, const char* close) {
  // For example, order {3,0,2} gives the pairs "C4 G1", "C1 G2" and "C3 G3", with choice first and
  // gap second as directedPair needs.
  for (std::size_t place = 0; place < order.size(); ++place) {
    out += open;
    out += ChoiceIdentifier(order[place]) + " " + GapIdentifier(place);
    out += close;
  }
}

// SCORE is 1 when the pairs are those of one of the accepted orders, else 0:
// a gap left empty, or the extra word in a gap, is never one of them.
void AppendAnyPairsProcessing(std::string& out, const OrderList& orders) {
  out += "  <qti-response-processing>\n    <qti-response-condition>\n      <qti-response-if>\n";
  out += "        <qti-or>\n";
  for (const ChoiceOrder& order : orders) {
    out += "          <qti-match><qti-variable identifier=\"RESPONSE\"/><qti-multiple>";
    // A qti-multiple container is unordered, so the match depends only on which choice sits in
    // which gap, not on the order the pairs are reported in.
    AppendPairs(out, order, "<qti-base-value base-type=\"directedPair\">", "</qti-base-value>");
    out += "</qti-multiple></qti-match>\n";
  }
  CloseScoreCondition(out);
}

// A one-extra-word problem as a gap match: every choice a gap text to be
// placed once, the frame with a gap for each piece of the answer, so that
// the extra word is simply left over. (An order interaction fits it badly:
// a player that orders every choice in place cannot leave one out.)
void AppendGapMatch(std::string& out, const Problem& problem, const AnswerSearch& answer) {
  // One association per gap: left unsaid, a player allows a single one.
  const std::size_t gapCount = answer.orders.front().size();
  out +=
      "  <qti-item-body>\n    <qti-gap-match-interaction response-identifier=\"RESPONSE\""
      " shuffle=\"false\" max-associations=\"" +
      std::to_string(gapCount) + "\">\n";
  const std::string_view japanese = TrimBlanks(problem.japanese());
  if (!japanese.empty()) {
    out += "      <qti-prompt><p xml:lang=\"ja\">";
    AppendEscaped(out, japanese, Escape::Xml);
    out += "</p></qti-prompt>\n";
  }
  for (std::int32_t slot : answer.filled) {
    // match-max="1" lets each choice fill only one gap, so the extra word cannot be used twice.
    out += "      <qti-gap-text identifier=\"" + ChoiceIdentifier(slot) + "\" match-max=\"1\">";
    AppendEscaped(out, TrimBlanks(problem.choice(static_cast<std::size_t>(slot))), Escape::Xml);
    out += "</qti-gap-text>\n";
  }
  // The gaps are already XML, so AppendFrame puts them in as they are while it escapes the start
  // and end around them.
  std::string gaps;
  for (std::size_t place = 0; place < gapCount; ++place) {
    if (place > 0) gaps += ' ';
    gaps += "<qti-gap identifier=\"" + GapIdentifier(place) + "\"/>";
  }
  out += "      <p xml:lang=\"en\">";
  AppendFrame(out, problem.sentenceStart(), problem.sentenceEnd(), gaps);
  out += "</p>\n    </qti-gap-match-interaction>\n  </qti-item-body>\n";
}

// Linear search over the accepted orders the answer holds.
bool Accepted(const AnswerSearch& answer, const ChoiceOrder& order) {
  return std::find(answer.orders.begin(), answer.orders.end(), order) != answer.orders.end();
}

}  // namespace

// The stored order is shown as it is unless it is accepted. Otherwise the rotations are tried
// first, then the swaps of neighbours. For example, with {0,1,2} accepted the next candidates are
// {1,2,0} and {2,0,1}, then {1,0,2} and {0,2,1}.
ChoiceOrder QtiShownOrder(const AnswerSearch& answer) {
  if (!Accepted(answer, answer.filled)) return answer.filled;
  // Unshuffled: the first rotation, else the first swap of two neighbours,
  // that is no accepted order. Where every order is right, any will do.
  ChoiceOrder order = answer.filled;
  // size-1 turns visit every rotation except the stored order itself.
  for (std::size_t turn = 1; turn < order.size(); ++turn) {
    std::rotate(order.begin(), order.begin() + 1, order.end());
    if (!Accepted(answer, order)) return order;
  }
  for (std::size_t at = 0; at + 1 < answer.filled.size(); ++at) {
    // Each swap starts again from the stored order, so only one pair is exchanged at a time.
    order = answer.filled;
    std::swap(order[at], order[at + 1]);
    if (!Accepted(answer, order)) return order;
  }
  return answer.filled;
}

// The test's refs, the manifest and the zip entries all take their paths from here, so all three
// agree.
std::string QtiItemPath(const std::string& identifier) { return "items/" + identifier + ".xml"; }

std::string QtiItem(const CheckedProblem& checked, const std::string& identifier) {
  const Problem& problem = *checked.problem;
  const AnswerSearch& answer = checked.answer;
  // The trimmed Japanese serves as both the item's title and its prompt.
  const std::string_view japanese = TrimBlanks(problem.japanese());
  std::string out;
  out.reserve(2048);
  out += kDeclaration;
  out += "<qti-assessment-item";
  out += kAsiNamespace;
  out += " identifier=\"" + identifier + "\" title=\"";
  if (japanese.empty())
    out += identifier;
  else
    AppendEscaped(out, japanese, Escape::Xml);
  out += "\" adaptive=\"false\" time-dependent=\"false\" xml:lang=\"en\">\n";

  // Leaving choices out selects the gap-match form for the declaration, the body and the scoring
  // alike.
  const bool gaps = answer.leaveOut > 0;
  // The check lists only the first few orders; the plan keeps this within bounds.
  const auto listed = [&] {
    // Called only on the non-unique branch at the end, so the search again with QtiOrderLimit
    // happens only for items that need an explicit list of orders.
    return answer.AllListed() ? answer.orders : FindAnswerOrders(problem, QtiOrderLimit).orders;
  };
  if (gaps) {
    out +=
        "  <qti-response-declaration identifier=\"RESPONSE\" cardinality=\"multiple\""
        " base-type=\"directedPair\">\n    <qti-correct-response>";
    // The declared correct response is the first accepted order, written as pairs, one per gap.
    AppendPairs(out, answer.orders.front(), "<qti-value>", "</qti-value>");
  } else {
    out +=
        "  <qti-response-declaration identifier=\"RESPONSE\" cardinality=\"ordered\""
        " base-type=\"identifier\">\n    <qti-correct-response>";
    // Without gaps, the correct response is the first accepted order as an ordered list of choice
    // identifiers.
    for (std::int32_t slot : answer.orders.front())
      out += "<qti-value>" + ChoiceIdentifier(slot) + "</qti-value>";
  }
  out += "</qti-correct-response>\n  </qti-response-declaration>\n";
  // SCORE starts at 0, so an unanswered item scores nothing.
  out +=
      "  <qti-outcome-declaration identifier=\"SCORE\" cardinality=\"single\" base-type=\"float\">"
      "<qti-default-value><qti-value>0</qti-value></qti-default-value>"
      "</qti-outcome-declaration>\n";

  if (gaps) {
    AppendGapMatch(out, problem, answer);
  } else {
    out +=
        "  <qti-item-body>\n    <qti-order-interaction response-identifier=\"RESPONSE\""
        " shuffle=\"false\" orientation=\"horizontal\">\n      <qti-prompt>";
    if (!japanese.empty()) {
      out += "<p xml:lang=\"ja\">";
      AppendEscaped(out, japanese, Escape::Xml);
      out += "</p>";
    }
    out += "<p xml:lang=\"en\">";
    AppendFrame(out, problem.sentenceStart(), problem.sentenceEnd());
    out += "</p></qti-prompt>\n";
    // With shuffle="false" the player keeps this order, so QtiShownOrder makes sure the choices
    // are not shown already solved.
    for (std::int32_t slot : QtiShownOrder(answer)) {
      out += "      <qti-simple-choice identifier=\"" + ChoiceIdentifier(slot) + "\">";
      AppendEscaped(out, TrimBlanks(problem.choice(static_cast<std::size_t>(slot))), Escape::Xml);
      out += "</qti-simple-choice>\n";
    }
    out += "    </qti-order-interaction>\n  </qti-item-body>\n";
  }

  // With a single right order, the match_correct template compares RESPONSE with the correct
  // response declared above.
  if (answer.Unique()) {
    out += "  <qti-response-processing template=\"";
    out += kMatchCorrect;
    out += "\"/>\n";
  } else if (gaps) {
    AppendAnyPairsProcessing(out, listed());
  } else {
    AppendAnyOrderProcessing(out, listed());
  }
  out += "</qti-assessment-item>\n";
  return out;
}

std::string QtiTest(const OutputPlan& plan, std::string_view title) {
  std::string out;
  out += kDeclaration;
  out += "<qti-assessment-test";
  out += kAsiNamespace;
  out += " identifier=\"TEST\" title=\"";
  // The title arrives as UTF-8, so it is escaped with the UTF-8 escaper, unlike the code page 932
  // texts of the items.
  AppendEscapedUtf8(out, title, Escape::Xml);
  out +=
      "\">\n"
      "  <qti-outcome-declaration identifier=\"SCORE\" cardinality=\"single\""
      " base-type=\"float\"/>\n"
      "  <qti-test-part identifier=\"PART\" navigation-mode=\"nonlinear\""
      " submission-mode=\"individual\">\n"
      "    <qti-assessment-section identifier=\"SECTION\" title=\"";
  AppendEscapedUtf8(out, title, Escape::Xml);
  out += "\" visible=\"true\">\n";
  // Item refs follow the plan's order, and their identifiers come from ProblemName with the plan's
  // name width, as in the manifest.
  for (const CheckedProblem* checked : plan.problems) {
    const std::string name = ProblemName(checked->problem->number, plan.nameWidth);
    out += "      <qti-assessment-item-ref identifier=\"" + name + "\" href=\"" +
           QtiItemPath(name) + "\"/>\n";
  }
  // The test's SCORE is the sum of every item's SCORE, so its highest value is the number of
  // items.
  out +=
      "    </qti-assessment-section>\n  </qti-test-part>\n"
      "  <qti-outcome-processing>\n"
      "    <qti-set-outcome-value identifier=\"SCORE\"><qti-sum><qti-test-variables"
      " variable-identifier=\"SCORE\"/></qti-sum></qti-set-outcome-value>\n"
      "  </qti-outcome-processing>\n"
      "</qti-assessment-test>\n";
  return out;
}

std::string QtiManifest(const OutputPlan& plan) {
  std::string out;
  out += kDeclaration;
  out +=
      "<manifest xmlns=\"http://www.imsglobal.org/xsd/qti/qtiv3p0/imscp_v1p1\""
      " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
      " xsi:schemaLocation=\"http://www.imsglobal.org/xsd/qti/qtiv3p0/imscp_v1p1"
      " https://purl.imsglobal.org/spec/qti/v3p0/schema/xsd/imsqtiv3p0_imscpv1p2_v1p0.xsd\""
      " identifier=\"MANIFEST\">\n"
      "  <metadata>\n    <schema>QTI Package</schema>\n"
      "    <schemaversion>3.0.0</schemaversion>\n  </metadata>\n"
      "  <organizations/>\n  <resources>\n"
      "    <resource identifier=\"RES-TEST\" type=\"imsqti_test_xmlv3p0\" href=\"test.xml\">\n"
      "      <file href=\"test.xml\"/>\n";
  // The names are worked out once, because both the dependency list and the item resources need
  // them.
  std::vector<std::string> names;
  names.reserve(plan.problems.size());
  for (const CheckedProblem* checked : plan.problems)
    names.push_back(ProblemName(checked->problem->number, plan.nameWidth));
  // The test resource depends on each item resource, so the package ties every item file to the
  // test.
  for (const std::string& name : names)
    out += "      <dependency identifierref=\"RES-" + name + "\"/>\n";
  out += "    </resource>\n";
  for (const std::string& name : names) {
    const std::string path = QtiItemPath(name);
    out += "    <resource identifier=\"RES-" + name + "\" type=\"imsqti_item_xmlv3p0\" href=\"" +
           path + "\">\n      <file href=\"" + path + "\"/>\n    </resource>\n";
  }
  out += "  </resources>\n</manifest>\n";
  return out;
}

std::vector<ZipEntry> QtiPackageFiles(const OutputPlan& plan, std::string_view title) {
  std::vector<ZipEntry> files;
  files.reserve(plan.problems.size() + 2);
  // The lambdas hold references to `plan` and `title`, so the entries must be used while both are
  // still alive.
  files.push_back({"imsmanifest.xml", [&plan] { return QtiManifest(plan); }});
  files.push_back({"test.xml", [&plan, title] { return QtiTest(plan, title); }});
  for (const CheckedProblem* checked : plan.problems) {
    std::string name = ProblemName(checked->problem->number, plan.nameWidth);
    std::string path = QtiItemPath(name);
    // `checked` and `name` are captured by value, so each entry keeps its own problem and
    // identifier after the loop moves on.
    files.push_back({std::move(path), [checked, name] { return QtiItem(*checked, name); }});
  }
  return files;
}

void WriteQtiPackage(const OutputPlan& plan, std::string_view title, QIODevice& device) {
  // The entry list is consumed within this call, while `plan` and `title` are still alive for the
  // lambdas.
  WriteZipArchive(QtiPackageFiles(plan, title), device);
}
