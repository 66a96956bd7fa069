#include "publish/output/practice_page.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <charconv>
#include <iterator>
#include <string_view>

#include "publish/check/answer_order.h"
#include "publish/common/text_escape.h"
#include "publish/output/output_piece.h"
#include "publish/output/output_text.h"

namespace {

std::string ReadAsset(const char* path) {
  QFile file(QString::fromLatin1(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

// The page's own style and script, and the hashes that its content security
// policy allows them by: no other script or style can run on the page.
struct PageAssets {
  std::string style = ReadAsset(":/practice_page/practice_page.css");
  std::string script = ReadAsset(":/practice_page/practice_page.js");
  std::string bridge = ReadAsset(":/practice_page/scorm_bridge.js");
  std::string styleHash = Hash(style);
  std::string scriptHash = Hash(script);
  std::string bridgeHash = Hash(bridge);

  static std::string Hash(const std::string& text) {
    return QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha256)
        .toBase64()
        .toStdString();
  }
};

// SHA-256 of the set's file, 64 lower-case hex digits: the set holds the
// file's bytes as read. Only the page needs it, so only the page pays for it.
std::string FileSha256(const ProblemSet& set) {
  const char* bytes = set.text ? set.text.get() : "";
  return QCryptographicHash::hash(QByteArrayView(bytes, static_cast<qsizetype>(set.textSize)),
                                  QCryptographicHash::Sha256)
      .toHex()
      .toStdString();
}

const PageAssets& Assets() {
  static const PageAssets assets;
  return assets;
}

void AppendTrimmedHtml(std::string& out, std::string_view text) {
  AppendEscaped(out, TrimBlanks(text), Escape::Html);
}

void AppendNumber(std::string& out, std::int32_t number) {
  char digits[16];
  const auto result = std::to_chars(std::begin(digits), std::end(digits), number);
  out.append(digits, result.ptr);
}

// The problem as the page shows it before its script runs (and as it
// prints): the script adds the names of the answer line and of the choices,
// the tools and the result line.
void AppendProblem(std::string& out, const CheckedProblem& checked) {
  const Problem& p = *checked.problem;
  out += "<section class=\"problem\" id=\"p";
  AppendNumber(out, p.number);
  out += "\">\n<h2>問題 ";
  AppendNumber(out, p.number);
  out += "</h2>\n<p class=\"japanese\" lang=\"ja\">";
  AppendTrimmedHtml(out, p.japanese());
  out += "</p>\n<div class=\"sentence\"><span class=\"start\" lang=\"en\">";
  AppendTrimmedHtml(out, p.sentenceStart());
  out += "</span> <span class=\"answer\"></span> <span class=\"end\" lang=\"en\">";
  AppendTrimmedHtml(out, p.sentenceEnd());
  out += "</span></div>\n<div class=\"choices\">";
  for (std::int32_t slot : checked.answer.filled) {
    out += "<button lang=\"en\" data-slot=\"";
    AppendNumber(out, slot);
    out += "\">";
    AppendTrimmedHtml(out, p.choice(static_cast<std::size_t>(slot)));
    out += "</button>";
  }
  out += "</div>\n</section>\n";
}

void AppendForm(std::string& out, std::string_view text) {
  out += '"';
  AppendEscaped(out, CompareForm(text), Escape::JsonString);
  out += '"';
}

// The answer rules beyond the exact one, given only where they apply: how
// many choices the answer leaves out, and whether its first word may be in
// lower case.
void AppendRuleFields(std::string& out, const AnswerSearch& answer) {
  if (answer.leaveOut > 0) {
    out += ",\"leaveOut\":";
    AppendNumber(out, answer.leaveOut);
  }
  if (answer.lowerStart) out += ",\"lowerStart\":true";
}

// Said once, in the instructions, on a page with lower-case first words.
std::string LowerStartNote(const OutputPlan& plan) {
  for (const CheckedProblem* checked : plan.problems)
    if (checked->answer.lowerStart)
      return "<p class=\"note\">文頭にくる語も小文字で示してあります。</p>\n";
  return {};
}

// What the script needs to judge any order itself: the compare forms of
// the sentence, of its start and end and of each choice (in button order),
// so that every right order is accepted without listing them. The first
// right order is the one "答えを見る" shows; the choices it leaves out of a
// one-extra-word problem are shown struck out.
void AppendProblemData(std::string& out, const CheckedProblem& checked) {
  const Problem& p = *checked.problem;
  out += "{\"n\":";
  AppendNumber(out, p.number);
  AppendRuleFields(out, checked.answer);
  out += ",\"order\":[";
  const ChoiceOrder& first = checked.answer.orders.front();
  for (std::size_t i = 0; i < first.size(); ++i) {
    if (i > 0) out += ',';
    AppendNumber(out, first[i]);
  }
  out += "],\"target\":";
  AppendForm(out, p.english());
  out += ",\"start\":";
  AppendForm(out, p.sentenceStart());
  out += ",\"end\":";
  AppendForm(out, p.sentenceEnd());
  out += ",\"forms\":[";
  bool firstForm = true;
  for (std::int32_t slot : checked.answer.filled) {
    if (!firstForm) out += ',';
    firstForm = false;
    AppendForm(out, p.choice(static_cast<std::size_t>(slot)));
  }
  out += "],\"english\":\"";
  AppendEscaped(out, TrimBlanks(checked.problem->english()), Escape::JsonString);
  out += "\"}";
}

// What the progress key tells sets apart by: each problem's number and
// sentence, which its kept answers belong to. A kept order is judged again
// when the page opens, so a changed choice cannot make a wrong one right.
void AddToKey(QCryptographicHash& hash, const CheckedProblem& checked) {
  const std::string number = std::to_string(checked.problem->number) + ' ';
  hash.addData(QByteArrayView(number.data(), static_cast<qsizetype>(number.size())));
  const std::string_view sentence = checked.answer.target;
  hash.addData(QByteArrayView(sentence.data(), static_cast<qsizetype>(sentence.size())));
  hash.addData(QByteArrayView("\n", 1));
}

// The options the script follows, each only when it is not the default,
// and the key the page keeps the learner's progress under in the browser
// (where every page opened from a file shares one storage): the set's title
// and a hash of its problems and options, so that two sets never share it
// and a page of other sentences starts anew.
void AppendPageSettings(std::string& out, const PageOptions& options, const ProblemSet& set,
                        QCryptographicHash& problemsHash) {
  std::string settings;
  if (!options.showAnswer) settings += ",\"noAnswer\":true";
  if (!options.hints) settings += ",\"noHints\":true";
  if (options.shuffle) settings += ",\"shuffle\":true";
  problemsHash.addData(QByteArrayView(settings.data(), static_cast<qsizetype>(settings.size())));
  out += ",\"key\":\"";
  AppendEscaped(out, TitleOrFallback(set.title), Escape::JsonString);
  out += " #";
  out += problemsHash.result().toHex().toStdString();
  out += '"';
  out += settings;
}

}  // namespace

void WritePracticePage(const OutputPlan& plan, const PageOptions& options, const ProblemSet& set,
                       const PageSink& sink, PageBridge bridge) {
  const PageAssets& assets = Assets();
  const bool withBridge = bridge == PageBridge::Scorm;
  const std::size_t published = plan.problems.size();
  std::string title;
  AppendTrimmedHtml(title, TitleOrFallback(set.title));

  std::string out;
  out.reserve(kOutputPiece + 64 * 1024);
  auto flushWhenFull = [&] {
    if (out.size() < kOutputPiece) return;
    sink(out);
    out.clear();
  };
  out +=
      "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
      "style-src 'sha256-" +
      assets.styleHash + "'; script-src 'sha256-" + assets.scriptHash +
      (withBridge ? "' 'sha256-" + assets.bridgeHash : std::string()) +
      "'; base-uri 'none'; form-action 'none'\">\n<title>" + title + "</title>\n<style>" +
      assets.style + "</style>\n</head>\n<body>\n<header>\n<h1>" + title +
      "</h1>\n<p class=\"how\">選択肢を押すと（Enter・Space でも）答えの欄に並びます。"
      "答えの欄の語句を押すと選択肢に戻ります。</p>\n" +
      LowerStartNote(plan) +
      "<p class=\"score\" id=\"score\">得点 <span id=\"score-value\">0</span> / " +
      std::to_string(published) + "</p>\n</header>\n<main>\n";
  for (const CheckedProblem* checked : plan.problems) {
    AppendProblem(out, *checked);
    flushWhenFull();
  }
  out +=
      "<div id=\"announce\" class=\"visually-hidden\" role=\"status\"></div>\n</main>\n"
      "<script type=\"application/json\" id=\"set-data\">{\"problems\":[";
  QCryptographicHash problemsHash(QCryptographicHash::Blake2b_160);
  bool first = true;
  for (const CheckedProblem* checked : plan.problems) {
    if (!first) out += ",\n";
    first = false;
    AppendProblemData(out, *checked);
    AddToKey(problemsHash, *checked);
    flushWhenFull();
  }
  out += ']';
  // What a learner's results name the set by: the file's own hash, and its
  // title as the page shows it.
  out += ",\"sha256\":\"" + FileSha256(set) + "\",\"title\":\"";
  AppendEscaped(out, TitleOrFallback(set.title), Escape::JsonString);
  out += '"';
  AppendPageSettings(out, options, set, problemsHash);
  out += "}</script>\n";
  // Before the page's script, so that it hears the page's first report.
  if (withBridge) out += "<script>" + assets.bridge + "</script>\n";
  out += "<script>" + assets.script + "</script>\n</body>\n</html>\n";
  sink(out);
}
