#include "publish/moodle_xml.h"

#include "publish/moodle_category.h"
#include "publish/output_piece.h"
#include "publish/xml_text.h"

namespace {

// One HTML paragraph, written inside a CDATA section.
void AppendHtmlParagraph(std::string& out, const char* lang, std::string_view text) {
  out += "<p lang=\"";
  out += lang;
  out += "\">";
  xml::AppendHtml(out, text);
  out += "</p>";
}

void AppendQuestion(std::string& out, const CheckedProblem& checked, const std::string& name) {
  const Problem& problem = *checked.problem;
  out += "  <question type=\"ordering\">\n    <name>\n      <text>";
  out += name;
  out += "</text>\n    </name>\n    <questiontext format=\"html\">\n      <text><![CDATA[";
  const std::string_view japanese = xml::TrimBlanks(problem.japanese());
  if (!japanese.empty()) AppendHtmlParagraph(out, "ja", japanese);
  out += "<p lang=\"en\">";
  xml::AppendFrame(out, problem.sentenceStart(), problem.sentenceEnd());
  out += "</p>";
  out +=
      "]]></text>\n    </questiontext>\n    <generalfeedback format=\"html\">\n      "
      "<text><![CDATA[";
  AppendHtmlParagraph(out, "en", xml::TrimBlanks(problem.english()));
  out +=
      "]]></text>\n    </generalfeedback>\n"
      "    <defaultgrade>1</defaultgrade>\n"
      "    <penalty>0.3333333</penalty>\n"
      "    <hidden>0</hidden>\n"
      "    <idnumber></idnumber>\n"
      "    <layouttype>HORIZONTAL</layouttype>\n"
      "    <selecttype>ALL</selecttype>\n"
      "    <selectcount>2</selectcount>\n"
      "    <gradingtype>ALL_OR_NOTHING</gradingtype>\n"
      "    <showgrading>SHOW</showgrading>\n"
      "    <numberingstyle>none</numberingstyle>\n"
      "    <correctfeedback format=\"html\">\n      <text></text>\n    </correctfeedback>\n"
      "    <partiallycorrectfeedback format=\"html\">\n      <text></text>\n"
      "    </partiallycorrectfeedback>\n"
      "    <incorrectfeedback format=\"html\">\n      <text></text>\n    </incorrectfeedback>\n"
      // Without it the importer sets up hints whose format it leaves NULL,
      // which the database refuses, and the whole import is rolled back.
      "    <shownumcorrect>1</shownumcorrect>\n";
  // "fraction" holds each item's place in the correct order, from 1.
  int place = 0;
  for (std::int32_t slot : checked.answer.orders.front()) {
    out += "    <answer fraction=\"";
    out += std::to_string(++place);
    out += "\" format=\"html\">\n      <text><![CDATA[";
    xml::AppendHtml(out, xml::TrimBlanks(problem.choice(static_cast<std::size_t>(slot))));
    out += "]]></text>\n    </answer>\n";
  }
  // The two hints Moodle's own form gives an ordering question: in the
  // interactive mode each wrong try (a third of the mark) tells how many
  // items are in place and highlights them.
  for (int hint = 0; hint < 2; ++hint)
    out +=
        "    <hint format=\"html\">\n      <text></text>\n      <shownumcorrect/>\n"
        "      <options>1</options>\n    </hint>\n";
  out += "  </question>\n";
}

}  // namespace

bool WriteMoodleXml(const OutputPlan& plan, std::string_view title,
                    const std::function<bool(std::string_view)>& write) {
  std::string out;
  out.reserve(kOutputPiece + 64 * 1024);
  out +=
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n"
      "  <question type=\"category\">\n    <category>\n      <text><![CDATA[";
  out += MoodleCategoryPath(title);
  out +=
      "]]></text>\n    </category>\n    <info format=\"html\">\n      <text></text>\n    </info>\n"
      "    <idnumber></idnumber>\n  </question>\n";
  for (const CheckedProblem* checked : plan.problems) {
    AppendQuestion(out, *checked, ProblemName(checked->problem->number, plan.nameWidth));
    if (out.size() >= kOutputPiece) {
      if (!write(out)) return false;
      out.clear();
    }
  }
  out += "</quiz>\n";
  return write(out);
}

std::string MoodleXml(const OutputPlan& plan, std::string_view title) {
  std::string whole;
  WriteMoodleXml(plan, title, [&whole](std::string_view piece) {
    whole += piece;
    return true;
  });
  return whole;
}
