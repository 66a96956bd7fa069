#include "publish/output/moodle_xml.h"

#include <QString>
#include <algorithm>

#include "platform/cp932.h"
#include "publish/check/answer_order.h"
#include "publish/common/text_escape.h"
#include "publish/output/moodle_category.h"
#include "publish/output/output_piece.h"
#include "publish/output/output_text.h"

namespace {

// What the learner is asked to do, as a printed test asks it.
constexpr std::string_view kInstruction = "日本語に合うように、（　）内の語句を並べ替えなさい。";
constexpr std::string_view kLowerStartNote = "文頭にくる語も小文字で示してあります。";

// One HTML paragraph, written inside a CDATA section.
void AppendHtmlParagraph(std::string& out, const char* lang, std::string_view text) {
  out += "<p lang=\"";
  out += lang;
  out += "\">";
  AppendEscaped(out, text, Escape::HtmlCdata);
  out += "</p>";
}

// The instruction, the Japanese sentence, the sentence frame with `gaps`
// where the pieces go, and the note on a lower-case first word where the
// answer takes one.
void AppendQuestionText(std::string& out, const CheckedProblem& checked, std::string_view gaps) {
  const Problem& problem = *checked.problem;
  out += "    <questiontext format=\"html\">\n      <text><![CDATA[<p lang=\"ja\">";
  out += kInstruction;
  out += "</p>";
  const std::string_view japanese = TrimBlanks(problem.japanese());
  if (!japanese.empty()) AppendHtmlParagraph(out, "ja", japanese);
  out += "<p lang=\"en\">";
  AppendFrame(out, problem.sentenceStart(), problem.sentenceEnd(), gaps);
  out += "</p>";
  if (checked.answer.lowerStart) {
    out += "<p lang=\"ja\">";
    out += kLowerStartNote;
    out += "</p>";
  }
  out += "]]></text>\n    </questiontext>\n";
}

// What every question opens with: its type, its name and its text.
void AppendHead(std::string& out, const char* type, std::string_view name,
                const CheckedProblem& checked, std::string_view gaps) {
  out += "  <question type=\"";
  out += type;
  out += "\">\n    <name>\n      <text>";
  AppendEscapedUtf8(out, name, Escape::Xml);
  out += "</text>\n    </name>\n";
  AppendQuestionText(out, checked, gaps);
  out += "    <generalfeedback format=\"html\">\n      <text><![CDATA[";
  AppendHtmlParagraph(out, "en", TrimBlanks(checked.problem->english()));
  out +=
      "]]></text>\n    </generalfeedback>\n"
      "    <defaultgrade>1</defaultgrade>\n"
      "    <penalty>0.3333333</penalty>\n"
      "    <hidden>0</hidden>\n"
      "    <idnumber></idnumber>\n";
}

constexpr std::string_view kCombinedFeedback =
    "    <correctfeedback format=\"html\">\n      <text></text>\n    </correctfeedback>\n"
    "    <partiallycorrectfeedback format=\"html\">\n      <text></text>\n"
    "    </partiallycorrectfeedback>\n"
    "    <incorrectfeedback format=\"html\">\n      <text></text>\n    </incorrectfeedback>\n";

void AppendOrderingQuestion(std::string& out, const CheckedProblem& checked,
                            std::string_view name) {
  const Problem& problem = *checked.problem;
  AppendHead(out, "ordering", name, checked, "____");
  out +=
      "    <layouttype>HORIZONTAL</layouttype>\n"
      "    <selecttype>ALL</selecttype>\n"
      "    <selectcount>2</selectcount>\n"
      "    <gradingtype>ALL_OR_NOTHING</gradingtype>\n"
      "    <showgrading>SHOW</showgrading>\n"
      "    <numberingstyle>none</numberingstyle>\n";
  out += kCombinedFeedback;
  // Without it the importer sets up hints whose format it leaves NULL,
  // which the database refuses, and the whole import is rolled back.
  out += "    <shownumcorrect>1</shownumcorrect>\n";
  // "fraction" holds each item's place in the correct order, from 1.
  int place = 0;
  for (std::int32_t slot : checked.answer.orders.front()) {
    out += "    <answer fraction=\"";
    out += std::to_string(++place);
    out += "\" format=\"html\">\n      <text><![CDATA[";
    AppendEscaped(out, TrimBlanks(problem.choice(static_cast<std::size_t>(slot))),
                  Escape::HtmlCdata);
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

// A one-extra-word problem as "Drag and drop into text": a gap [[n]] for
// each piece of the answer in order, n the number of the piece among the
// choices, and every choice (the extra ones too) a drag box of one group,
// each to be placed once. Moodle shuffles the boxes for every attempt.
void AppendGapQuestion(std::string& out, const CheckedProblem& checked, std::string_view name) {
  const Problem& problem = *checked.problem;
  const ChoiceOrder& boxes = checked.answer.filled;
  std::string gaps;
  for (std::int32_t slot : checked.answer.orders.front()) {
    const auto box = std::find(boxes.begin(), boxes.end(), slot) - boxes.begin();
    if (!gaps.empty()) gaps += ' ';
    gaps += "[[" + std::to_string(box + 1) + "]]";
  }
  AppendHead(out, "ddwtos", name, checked, gaps);
  out += "    <shuffleanswers>1</shuffleanswers>\n";
  out += kCombinedFeedback;
  out += "    <shownumcorrect/>\n";
  for (std::int32_t slot : boxes) {
    out += "    <dragbox>\n      <text><![CDATA[";
    AppendEscaped(out, TrimBlanks(problem.choice(static_cast<std::size_t>(slot))),
                  Escape::HtmlCdata);
    out += "]]></text>\n      <group>1</group>\n    </dragbox>\n";
  }
  // In the interactive mode each wrong try tells how many pieces are in
  // place and takes the wrong ones back.
  for (int hint = 0; hint < 2; ++hint)
    out +=
        "    <hint format=\"html\">\n      <text></text>\n      <shownumcorrect/>\n"
        "      <clearwrong/>\n    </hint>\n";
  out += "  </question>\n";
}

}  // namespace

std::string MoodleQuestionName(std::int32_t number, int width, std::string_view cp932Japanese) {
  std::string name = ProblemName(number, width).substr(1);
  // Code page 932 takes at most two bytes a character: the bytes of one
  // more character than the name shows tell whether it was cut.
  const std::u32string japanese =
      cp932::Decode(TrimBlanks(cp932Japanese).substr(0, 2 * (MoodleNameJapaneseLength + 1)))
          .toStdU32String();
  if (japanese.empty()) return name;
  const bool cut = japanese.size() > MoodleNameJapaneseLength;
  std::u32string start = japanese.substr(0, MoodleNameJapaneseLength);
  // Moodle strips tags from a name, and a lone "<" takes the rest with it.
  for (char32_t& c : start)
    if (c == U'<' || c == U'>') c = c == U'<' ? U'＜' : U'＞';
  name += ' ';
  name += QString::fromStdU32String(start).toStdString();
  if (cut) name += "…";
  return name;
}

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
    const std::string name =
        MoodleQuestionName(checked->problem->number, plan.nameWidth, checked->problem->japanese());
    if (checked->answer.leaveOut > 0)
      AppendGapQuestion(out, *checked, name);
    else
      AppendOrderingQuestion(out, *checked, name);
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
