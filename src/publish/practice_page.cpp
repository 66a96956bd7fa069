/*
 * Builds the practice page as one UTF-8 HTML string. Its head has a content security policy that
 * admits only the inline style and script, by their SHA-256 hashes. Each problem that passed its
 * check gets a section of markup, and a JSON block carries each such problem's accepted orders and
 * English sentence. The style and script are read from Qt resources once, on first use, and every
 * later page reuses them. Each loop skips problems with an error in the same way, so the sections,
 * the data and the score's total agree.
 */
#include "publish/practice_page.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <string_view>

#include "publish/web_text.h"

namespace {

// An asset that cannot be opened reads as empty text, and the policy then carries the hash of that
// empty text.
std::string ReadAsset(const char* path) {
  QFile file(QString::fromLatin1(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

// The page's own style and script, and the hashes that its content security
// policy allows them by: no other script or style can run on the page.
struct PageAssets {
  // Members are initialised in declaration order, so the style and script are read before the two
  // hashes below are taken of them.
  std::string style = ReadAsset(":/practice_page/practice_page.css");
  std::string script = ReadAsset(":/practice_page/practice_page.js");
  std::string styleHash = Hash(style);
  std::string scriptHash = Hash(script);

  // A policy hash is base64 of the SHA-256 of the exact bytes between the tags, so the text hashed
  // here must be inlined unchanged.
  static std::string Hash(const std::string& text) {
    return QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha256)
        .toBase64()
        .toStdString();
  }
};

const PageAssets& Assets() {
  // A function-local static: read and hashed on the first call and kept for the rest of the
  // program.
  static const PageAssets assets;
  return assets;
}

void AppendHtml(std::string& out, std::string_view text) {
  AppendWebText(out, TrimBlanks(text), WebEscape::Html);
}

void AppendProblem(std::string& out, const CheckedProblem& checked) {
  const Problem& p = *checked.problem;
  // The section's id is "p" and the problem's number, e.g. p7, and its heading is p7-h for
  // aria-labelledby.
  const std::string id = "p" + std::to_string(p.number);
  out += "<section class=\"problem\" id=\"" + id + "\" aria-labelledby=\"" + id + "-h\">\n";
  out += "<h2 id=\"" + id + "-h\">問題 " + std::to_string(p.number) + "</h2>\n";
  out += "<p class=\"japanese\" lang=\"ja\">";
  AppendHtml(out, p.japanese);
  out += "</p>\n<div class=\"sentence\"><span class=\"start\" lang=\"en\">";
  AppendHtml(out, p.sentenceStart);
  out += "</span> <span class=\"answer\" role=\"group\" aria-label=\"答え\"></span> ";
  out += "<span class=\"end\" lang=\"en\">";
  AppendHtml(out, p.sentenceEnd);
  out += "</span></div>\n<div class=\"choices\" role=\"group\" aria-label=\"選択肢\">";
  // Buttons come in the order checked.answer.filled lists the slots, and each carries in data-slot
  // the same index its choice text is taken from.
  for (std::int32_t slot : checked.answer.filled) {
    out += "<button type=\"button\" class=\"choice\" lang=\"en\" data-slot=\"" +
           std::to_string(slot) + "\">";
    AppendHtml(out, p.choices[static_cast<std::size_t>(slot)]);
    out += "</button>";
  }
  out +=
      "</div>\n<div class=\"tools\">"
      "<button type=\"button\" data-action=\"check\">答え合わせ</button>"
      "<button type=\"button\" data-action=\"hint\">ヒント</button>"
      "<button type=\"button\" data-action=\"undo\">一つ戻す</button>"
      "<button type=\"button\" data-action=\"restart\">やり直し</button>"
      "<button type=\"button\" data-action=\"show\">答えを見る</button></div>\n"
      "<p class=\"result\"></p>\n</section>\n";
}

void AppendProblemData(std::string& out, const CheckedProblem& checked) {
  // One problem's data, e.g. {"n":7,"orders":[[3,1,2]],"english":"..."}, with the English escaped
  // for a JSON string.
  out += "{\"n\":" + std::to_string(checked.problem->number) + ",\"orders\":[";
  bool firstOrder = true;
  for (const ChoiceOrder& order : checked.answer.orders) {
    // A comma goes between orders but never before the first, so an answer with no orders gives
    // "orders":[].
    out += firstOrder ? "[" : ",[";
    firstOrder = false;
    for (std::size_t i = 0; i < order.size(); ++i) {
      if (i > 0) out += ',';
      out += std::to_string(order[i]);
    }
    out += ']';
  }
  out += "],\"english\":\"";
  AppendWebText(out, TrimBlanks(checked.problem->english), WebEscape::JsonString);
  out += "\"}";
}

}  // namespace

std::string PracticePage(const ProblemSet& set, const SetCheck& check) {
  const PageAssets& assets = Assets();
  std::size_t published = 0;
  std::size_t bytes = 0;
  for (const CheckedProblem& checked : check.problems) {
    if (checked.HasError()) continue;
    ++published;
    const Problem& p = *checked.problem;
    // A rough size to reserve once: per problem, about 900 bytes of fixed markup plus three times
    // its texts' bytes for escaping, and per choice twice its bytes plus 60 for its button. A low
    // guess only costs a reallocation.
    bytes += 900 + 3 * (p.japanese.size() + p.english.size());
    for (std::string_view choice : p.choices) bytes += 2 * choice.size() + 60;
  }
  std::string title;
  // The title is escaped and trimmed once for both <title> and <h1>; one that comes out empty gets
  // the stock title.
  AppendHtml(title, set.title);
  if (title.empty()) title = "練習問題";

  std::string out;
  out.reserve(bytes + assets.style.size() + assets.script.size() + 2048);
  // `published` counts only problems without an error, the same ones written as sections, so the
  // score is out of the problems on the page.
  out +=
      "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
      "style-src 'sha256-" +
      assets.styleHash + "'; script-src 'sha256-" + assets.scriptHash +
      "'; base-uri 'none'; form-action 'none'\">\n<title>" + title + "</title>\n<style>" +
      assets.style + "</style>\n</head>\n<body>\n<header>\n<h1>" + title +
      "</h1>\n<p class=\"how\">選択肢を押すと（Enter・Space でも）答えの欄に並びます。"
      "答えの欄の語句を押すと選択肢に戻ります。</p>\n"
      "<p class=\"score\" id=\"score\">得点 <span id=\"score-value\">0</span> / " +
      std::to_string(published) + "</p>\n</header>\n<main>\n";
  for (const CheckedProblem& checked : check.problems)
    if (!checked.HasError()) AppendProblem(out, checked);
  // A script of type application/json is data and is not run, so it needs no hash in the policy.
  out +=
      "<div id=\"announce\" class=\"visually-hidden\" role=\"status\"></div>\n</main>\n"
      "<script type=\"application/json\" id=\"set-data\">{\"problems\":[";
  bool first = true;
  for (const CheckedProblem& checked : check.problems) {
    if (checked.HasError()) continue;
    // Problems are joined by a comma and newline, never with a trailing comma, which would break
    // the JSON.
    if (!first) out += ",\n";
    first = false;
    AppendProblemData(out, checked);
  }
  // The script comes after the markup and its data, so both are already parsed when it runs.
  out += "]}</script>\n<script>" + assets.script + "</script>\n</body>\n</html>\n";
  return out;
}
