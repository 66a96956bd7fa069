#include "publish/worksheet/worksheet_layout.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "publish/common/shown_text.h"
#include "publish/output/output_text.h"
#include "publish/output/worksheet_pages.h"
#include "publish/output/worksheet_versions.h"
#include "publish/worksheet/glyph_cache.h"

namespace {

// Only a readable start of a very long field is laid out (and marked "…").
QString Text(std::string_view cp932Text) { return ShownField(TrimBlanks(cp932Text)).text; }

// Lengths in millimetres, turned into device units by Sheet.
constexpr double kNumberColumnMm = 11.0;
constexpr double kKeyOrderColumnMm = 32.0;
constexpr double kBoxPaddingMm = 1.6;
constexpr double kBoxGapMm = 2.4;
constexpr double kProblemGapMm = 7.0;
constexpr double kAnswerLineMinMm = 60.0;
constexpr double kTestGapMm = 4.0;
constexpr double kAskBoxMm = 14.0;
constexpr double kAnswerRowMm = 12.0;
constexpr double kAnswerRowTightMm = 10.0;
constexpr double kCardPaddingMm = 4.0;
constexpr double kCardGapMm = 6.0;

// A font as the sheet uses it: measured, and drawn from its glyph cache
// wherever the font has every character of a text.
struct Face {
  Face(const QFont& chosen, const QPaintDevice& device)
      : font(chosen), metrics(chosen, &device), glyphs(chosen, device) {}
  QFont font;
  QFontMetricsF metrics;
  GlyphCache glyphs;

  double Width(const QString& text) const {
    return glyphs.Covers(text) ? glyphs.Advance(text) : metrics.horizontalAdvance(text);
  }
};

// One piece of text placed on the page: a single line at a baseline, or a
// paragraph Qt wraps (only text the glyph cache cannot draw).
struct Placed {
  QPointF at;  // baseline of a line; top-left of a paragraph
  QString text;
  const Face* face;
  double width = 0;      // a paragraph's width; 0 for a single line
  bool shaped = false;   // drawn by Qt's shaping, not from the cache
  bool centred = false;  // a paragraph centred in its width
};

struct Block {
  double height = 0;
  std::vector<Placed> texts;
  std::vector<QRectF> boxes;
  std::vector<QRectF> shaded;  // filled grey under the boxes
  std::vector<QLineF> lines;
  double gap = kProblemGapMm;  // below the block, in millimetres
  bool cut = false;            // boxes drawn as cutting lines
  // The height and gap when the part is set tight to save a page.
  double tightHeight = -1;  // -1: as laid out
  double tightGap = -1;     // -1: half the gap
};

// What a part is printed from: the tops of its first and later pages, and
// its blocks, each built on demand (once to measure, once to paint) so that
// a part of many pages is never held whole.
struct Part {
  QString name;  // "解答用紙（A）", in each page's number
  std::vector<Block> firstTop;
  std::vector<Block> nextTop;
  std::size_t count = 0;
  std::function<Block(std::size_t index, bool tight)> block;
};

// The choice texts of a problem in the order a version shows them, each
// with its mark when `marks`.
QStringList ShownChoices(const VersionProblem& shown, ChoiceLabels labels, bool marks) {
  QStringList choices;
  int index = 0;
  for (std::int32_t slot : shown.shown) {
    const QString choice = Text(shown.checked->problem->choice(static_cast<std::size_t>(slot)));
    choices << (marks ? ChoiceLabel(labels, index) + QLatin1Char(' ') + choice : choice);
    ++index;
  }
  return choices;
}

// "I ( to school / by train / go ) every morning.": the English frame with
// the choices inline, as tests print it.
QString InlineFrame(const VersionProblem& shown, ChoiceLabels labels, bool marks) {
  const Problem& p = *shown.checked->problem;
  QString frame = Text(p.sentenceStart());
  if (!frame.isEmpty()) frame += QLatin1Char(' ');
  frame += QStringLiteral("( ") + ShownChoices(shown, labels, marks).join(QStringLiteral(" / ")) +
           QStringLiteral(" )");
  const QString end = Text(p.sentenceEnd());
  if (!end.isEmpty()) {
    if (end.front().isLetterOrNumber()) frame += QLatin1Char(' ');
    frame += end;
  }
  return frame;
}

// The marks at the asked positions in each right order, "ア" or "ア または イ"
// where right orders differ there.
QString AskedMarks(const VersionProblem& shown, ChoiceLabels labels, int position) {
  QStringList marks;
  for (const ChoiceOrder& order : shown.checked->answer.orders) {
    if (static_cast<std::size_t>(position) > order.size()) continue;
    const std::int32_t slot = order[static_cast<std::size_t>(position - 1)];
    const auto at = std::find(shown.shown.begin(), shown.shown.end(), slot);
    const QString mark = ChoiceLabel(labels, static_cast<int>(at - shown.shown.begin()));
    if (!marks.contains(mark)) marks << mark;
  }
  return marks.join(QStringLiteral(" または "));
}

// The drill numbers its problems "1."; the test and the cards "(1)".
QString DrillNumber(std::int32_t number) { return QString::number(number) + QLatin1Char('.'); }
QString TestNumber(std::int32_t number) { return QStringLiteral("(%1)").arg(number); }

// A key's number is the sheet's, with the set's number beside it where the
// two differ, so the teacher can find the problem in the set: "(3) 〔問題 4〕".
QString WithSetNumber(const QString& number, std::int32_t set) {
  return number + QStringLiteral(" 〔問題 %1〕").arg(set);
}
QString KeyNumber(const VersionProblem& shown, bool testNumbers) {
  const QString number = testNumbers ? TestNumber(shown.number) : DrillNumber(shown.number);
  const std::int32_t set = shown.checked->problem->number;
  return shown.number == set ? number : WithSetNumber(number, set);
}

class Sheet {
 public:
  // Lays pages out for `device` and hands each finished page to `pageDone`.
  Sheet(const QPaintDevice& device, std::function<bool(const WorksheetPage&)> pageDone)
      : device_(device), pageDone_(std::move(pageDone)) {
    const QString family = WorksheetFamily();
    const QString bold = WorksheetBoldFamily();
    title_ = MakeFace(family, bold, 16, true);
    number_ = MakeFace(family, bold, 11, true);
    body_ = MakeFace(family, bold, 11, false);
    small_ = MakeFace(family, bold, 8, false);
    choiceNumber_ = MakeFace(family, bold, 8, true);
    card_ = MakeFace(family, bold, 20, false);
    section_ = MakeFace(family, bold, 13, true);
    mm_ = device.logicalDpiX() / 25.4;
    area_ = QRectF(0, 0, device.width(), device.height());
    page_.SetPens(0.25 * mm_, 0.3 * mm_);
  }

  // The title, centred, with a note at the right under it and a rule.
  Block HeadingBlock(const QString& title, const QString& note) const {
    Block block;
    block.gap = 0;
    double y = Paragraph(block, *title_, title, 0, 0, area_.width(), true);
    y += 2 * mm_;
    if (!note.isEmpty()) {
      block.texts.push_back(
          Line(QPointF(area_.width() - BodyWidth(note), y + body_->metrics.ascent()), note));
      y += body_->metrics.height();
    }
    y += 3 * mm_;
    block.lines.emplace_back(0, y, area_.width(), y);
    block.height = y + 4 * mm_;
    return block;
  }

  // The drill's block: the choices boxed with their marks, then the answer
  // line, or boxes for the marks at the asked positions.
  Block ProblemBlock(const VersionProblem& shown, ChoiceLabels labels,
                     const std::vector<int>& ask) const {
    const Problem& p = *shown.checked->problem;
    Block block;
    const double left = kNumberColumnMm * mm_;
    const double width = area_.width() - left;
    block.texts.push_back(
        Line(*number_, QPointF(0, number_->metrics.ascent()), DrillNumber(shown.number)));
    double y = Paragraph(block, *body_, Text(p.japanese()), left, 0, width);
    y += 2 * mm_;
    // The choices, numbered in stored order, boxed and flowed into rows.
    const double pad = kBoxPaddingMm * mm_;
    const double boxHeight = body_->metrics.height() + 2 * pad;
    double x = left;
    int index = 0;
    for (std::int32_t slot : shown.shown) {
      const QString label = ChoiceLabel(labels, index++);
      const QString choice = Text(p.choice(static_cast<std::size_t>(slot)));
      const double labelWidth = choiceNumber_->Width(label);
      const double choiceWidth = std::min(BodyWidth(choice), width - labelWidth - 4 * pad);
      const double boxWidth = labelWidth + choiceWidth + 3 * pad;
      if (x > left && x + boxWidth > left + width) {
        x = left;
        y += boxHeight + kBoxGapMm * mm_ * 0.6;
      }
      block.boxes.emplace_back(x, y, boxWidth, boxHeight);
      block.texts.push_back(
          Line(*choiceNumber_, QPointF(x + pad, y + pad + choiceNumber_->metrics.ascent()), label));
      block.texts.push_back(
          Line(QPointF(x + 2 * pad + labelWidth, y + pad + body_->metrics.ascent()), choice));
      x += boxWidth + kBoxGapMm * mm_;
    }
    if (index > 0) y += boxHeight;
    y += 3 * mm_;
    if (!ask.empty()) {
      block.height = AskBoxes(block, ask, left, y);
      return block;
    }
    // Start, answer line, end; the line gets a row of its own when the two
    // leave it too little room.
    const QString start = Text(p.sentenceStart());
    const QString end = Text(p.sentenceEnd());
    const double lineHeight = body_->metrics.height() * 1.6;
    const double baseline = y + lineHeight - body_->metrics.descent();
    const double startWidth = start.isEmpty() ? 0 : BodyWidth(start);
    const double endWidth = end.isEmpty() ? 0 : BodyWidth(end);
    const double gap = 1.5 * mm_;
    double lineLeft = left + (start.isEmpty() ? 0 : startWidth + gap);
    double rowBaseline = baseline;
    if (!start.isEmpty()) block.texts.push_back(Line(QPointF(left, baseline), start));
    if (left + width - endWidth - gap - lineLeft < kAnswerLineMinMm * mm_) {
      lineLeft = left;
      rowBaseline += lineHeight;
      y += lineHeight;
    }
    const double lineRight = left + width - (end.isEmpty() ? 0 : endWidth + gap);
    block.lines.emplace_back(lineLeft, rowBaseline + body_->metrics.descent(), lineRight,
                             rowBaseline + body_->metrics.descent());
    if (!end.isEmpty()) block.texts.push_back(Line(QPointF(lineRight + gap, rowBaseline), end));
    block.height = y + lineHeight + body_->metrics.descent();
    return block;
  }

  // A problem of the key: its number as the sheet prints it, the set's
  // number beside it where the two differ, in a column `numberWidth` wide.
  Block KeyBlock(const VersionProblem& shown, ChoiceLabels labels, const std::vector<int>& ask,
                 bool testNumbers, double numberWidth) const {
    const CheckedProblem& checked = *shown.checked;
    Block block;
    const double orderLeft = numberWidth;
    block.texts.push_back(
        Line(*number_, QPointF(0, number_->metrics.ascent()), KeyNumber(shown, testNumbers)));
    const QStringList orders = KeyOrderLines(checked.answer, &shown.shown, labels);
    // Wide marks (ア, ①) may need more room than digits take.
    double orderWidth = kKeyOrderColumnMm * mm_;
    for (const QString& line : orders)
      orderWidth = std::max(orderWidth, number_->Width(line) + 3 * mm_);
    const double textLeft = orderLeft + orderWidth;
    if (!ask.empty()) return AskKeyBlock(block, shown, labels, ask, orders, orderLeft);
    double orderY = 0;
    for (const QString& line : orders) {
      // An order too long for its column with the extra choices after it
      // takes a second line for them.
      const qsizetype note = line.indexOf(QChar(u'（'));
      const bool split = note > 0 && number_->Width(line) > orderWidth - 2 * mm_;
      for (const QString& part :
           split ? QStringList{line.left(note), line.mid(note)} : QStringList{line}) {
        block.texts.push_back(
            Line(*number_, QPointF(orderLeft, orderY + number_->metrics.ascent()), part));
        orderY += number_->metrics.height();
      }
    }
    const double textY = Paragraph(block, *body_, Text(checked.problem->english()), textLeft, 0,
                                   area_.width() - textLeft);
    block.height = std::max(orderY, textY);
    return block;
  }

  // The test's block: the Japanese sentence, then the English frame with
  // the choices inline.
  Block TestBlock(const VersionProblem& shown, ChoiceLabels labels, bool marks) const {
    Block block;
    block.gap = kTestGapMm;
    const double left = kNumberColumnMm * mm_;
    const double width = area_.width() - left;
    block.texts.push_back(
        Line(*number_, QPointF(0, number_->metrics.ascent()), TestNumber(shown.number)));
    double y = Paragraph(block, *body_, Text(shown.checked->problem->japanese()), left, 0, width);
    y += 0.8 * mm_;
    y = Paragraph(block, *body_, InlineFrame(shown, labels, marks), left + 3 * mm_, y,
                  width - 3 * mm_);
    block.height = y;
    return block;
  }

  // One row of the answer sheet: fields for as many problems as fit; a
  // tight row still leaves room to write a sentence by hand.
  Block AnswerRow(const std::vector<std::int32_t>& numbers, const std::vector<int>& ask,
                  bool tight) const {
    Block block;
    block.gap = 0;
    block.tightGap = 0;
    block.tightHeight = kAnswerRowTightMm * mm_;
    const double rowHeight = (tight ? kAnswerRowTightMm : kAnswerRowMm) * mm_;
    const double fieldWidth = area_.width() / static_cast<double>(numbers.size());
    double x = 0;
    for (std::int32_t number : numbers) {
      const double baseline = rowHeight * 0.65;
      block.texts.push_back(Line(*number_, QPointF(x, baseline), TestNumber(number)));
      const double left = x + kNumberColumnMm * mm_;
      if (ask.empty()) {
        block.lines.emplace_back(left, baseline + body_->metrics.descent(),
                                 x + fieldWidth - 2 * mm_, baseline + body_->metrics.descent());
      } else {
        AskBoxes(block, ask, left, (rowHeight - AskBoxHeight()) / 2);
      }
      x += fieldWidth;
    }
    block.lines.emplace_back(0, rowHeight, area_.width(), rowHeight);
    block.height = rowHeight;
    return block;
  }

  // How many problems share a row of the answer sheet.
  int AnswerFieldsPerRow(const std::vector<int>& ask) const {
    if (ask.empty()) return 1;
    const double field = kNumberColumnMm * mm_ + AskBoxesWidth(ask) + 4 * mm_;
    return std::clamp(static_cast<int>(area_.width() / field), 1, 4);
  }

  // A problem's cards to cut out, each marked with its number: the
  // sentence start and end too, shaded and marked 「文頭」「文末」 as the
  // cards that stay in place, so that the whole sentence can be laid out.
  Block CardBlock(const VersionProblem& shown) const {
    const Problem& p = *shown.checked->problem;
    Block block;
    block.cut = true;
    block.gap = kCardGapMm;
    const double pad = kCardPaddingMm * mm_;
    const double height = card_->metrics.height() + 2 * pad + 2 * mm_;
    const QString mark = TestNumber(shown.number);
    // The Japanese sentence above the cards says what to build; it is not cut out.
    block.texts.push_back(Line(*number_, QPointF(0, number_->metrics.ascent()), mark));
    double y = Paragraph(block, *body_, Text(p.japanese()), kNumberColumnMm * mm_, 0,
                         area_.width() - kNumberColumnMm * mm_) +
               1.5 * mm_;
    struct Card {
      QString text;
      QString fixed;  // 「文頭」 or 「文末」 on a card that stays in place
    };
    std::vector<Card> cards;
    if (const QString start = Text(p.sentenceStart()); !start.isEmpty())
      cards.push_back({start, QStringLiteral("文頭")});
    for (std::int32_t slot : shown.shown)
      cards.push_back({Text(p.choice(static_cast<std::size_t>(slot))), QString()});
    if (const QString end = Text(p.sentenceEnd()); !end.isEmpty())
      cards.push_back({end, QStringLiteral("文末")});
    double x = 0;
    for (const Card& card : cards) {
      const double textWidth = std::min(card_->Width(card.text), area_.width() - 2 * pad);
      const double width = std::max(textWidth + 2 * pad, 30 * mm_);
      if (x > 0 && x + width > area_.width()) {
        x = 0;
        y += height;
      }
      const QRectF box(x, y, width, height);
      block.boxes.push_back(box);
      block.texts.push_back(
          Line(*small_, QPointF(x + 1.2 * mm_, y + 1.2 * mm_ + small_->metrics.ascent()), mark));
      if (!card.fixed.isEmpty()) {
        block.shaded.push_back(box);
        block.texts.push_back(Line(*choiceNumber_,
                                   QPointF(x + width - 1.2 * mm_ - choiceNumber_->Width(card.fixed),
                                           y + 1.2 * mm_ + choiceNumber_->metrics.ascent()),
                                   card.fixed));
      }
      block.texts.push_back(Line(
          *card_, QPointF(x + (width - textWidth) / 2, y + 2 * mm_ + pad + card_->metrics.ascent()),
          card.text));
      x += width;
    }
    block.height = cards.empty() ? y : y + height;
    return block;
  }

  // The key's number column: wide enough for the set's numbers beside the
  // printed ones, where they differ.
  double KeyNumberWidth(const WorksheetVersion& version, bool testNumbers) const {
    std::int32_t printed = 0;
    std::int32_t set = 0;
    for (const VersionProblem& shown : version.problems) {
      printed = std::max(printed, shown.number);
      if (shown.number != shown.checked->problem->number)
        set = std::max(set, shown.checked->problem->number);
    }
    // Every digit is as wide as 8 or narrower in these faces.
    const auto widest = [](std::int32_t n) {
      return QString::number(n).fill(QLatin1Char('8')).toInt();
    };
    const QString number = testNumbers ? TestNumber(widest(printed)) : DrillNumber(widest(printed));
    const QString shown = set == 0 ? number : WithSetNumber(number, widest(set));
    return std::max(kNumberColumnMm * mm_, number_->Width(shown) + 3 * mm_);
  }

  // The instruction under a heading, after the 大問 heading when there is
  // one: a short one ("1") boxed, as school tests print it, a longer one
  // ("第1問") in bold; either alone when the other is empty. The points
  // ("（各 2 点）") end it at the right margin, as tests print them, on its
  // last line where they fit.
  Block InstructionBlock(const QString& section, const QString& text,
                         const QString& points = {}) const {
    Block block;
    block.gap = 3;
    if (section.isEmpty() && text.isEmpty() && points.isEmpty()) return block;
    double left = 0;
    double top = 0;
    if (!section.isEmpty()) {
      const double pad = 1.2 * mm_;
      const double width = section_->Width(section);
      const double baseline = pad + section_->metrics.ascent();
      block.texts.push_back(
          Line(*section_, QPointF(section.size() <= 2 ? pad : 0, baseline), section));
      const double height = section_->metrics.height() + 2 * pad;
      if (section.size() <= 2) {
        // At least square, so that "1" and "12" both look like a 大問 box.
        const double boxWidth = std::max(width + 2 * pad, height);
        block.texts.back().at.setX((boxWidth - width) / 2);
        block.boxes.emplace_back(0, 0, boxWidth, height);
        left = boxWidth + 2.5 * mm_;
      } else {
        left = width + 2.5 * mm_;
      }
      block.height = height;
      top = baseline - body_->metrics.ascent();
    }
    double below = top;
    if (!text.isEmpty()) below = Paragraph(block, *body_, text, left, top, area_.width() - left);
    if (!points.isEmpty()) {
      const double width = BodyWidth(points);
      // Only a line drawn from the cache says how far it reaches.
      const Placed* last = text.isEmpty() ? nullptr : &block.texts.back();
      const bool fits = last != nullptr && !last->shaped &&
                        last->at.x() + BodyWidth(last->text) + 3 * mm_ + width <= area_.width();
      const double baseline = fits ? last->at.y() : below + body_->metrics.ascent();
      block.texts.push_back(Line(QPointF(area_.width() - width, baseline), points));
      if (!fits) below += body_->metrics.height();
    }
    block.height = std::max(block.height, below);
    return block;
  }

  // 組・番・名前, and the score box "/ N" where `total` is given.
  Block NameBlock(std::optional<int> total) const {
    Block block;
    block.gap = 5;
    const double boxWidth = 34 * mm_;
    const double boxHeight = 13 * mm_;
    if (total) {
      block.boxes.emplace_back(area_.width() - boxWidth, 0, boxWidth, boxHeight);
      const QString score = QStringLiteral("/ %1").arg(*total);
      block.texts.push_back(
          Line(QPointF(area_.width() - 2 * mm_ - BodyWidth(score), boxHeight - 2 * mm_), score));
    }
    const double baseline = boxHeight - 2 * mm_;
    double x = 0;
    for (const QString& part :
         {QStringLiteral("組"), QStringLiteral("番"), QStringLiteral("名前")}) {
      const double blank = part == QStringLiteral("名前") ? 70 * mm_ : 16 * mm_;
      if (part == QStringLiteral("名前")) {
        block.texts.push_back(Line(QPointF(x, baseline), part));
        x += BodyWidth(part) + 1.5 * mm_;
        block.lines.emplace_back(x, baseline + 1 * mm_, x + blank, baseline + 1 * mm_);
      } else {
        block.lines.emplace_back(x, baseline + 1 * mm_, x + blank, baseline + 1 * mm_);
        x += blank + 1 * mm_;
        block.texts.push_back(Line(QPointF(x, baseline), part));
        x += BodyWidth(part) + 5 * mm_;
      }
    }
    block.height = boxHeight;
    return block;
  }

  // Prints the part from the top of a page of its own, its pages planned
  // first so that each page's number can say how many the part has.
  bool PaintPart(const Part& part) {
    std::vector<BlockRoom> rooms;
    rooms.reserve(part.count);
    for (std::size_t i = 0; i < part.count; ++i) {
      const Block block = part.block(i, false);
      rooms.push_back({block.height, block.gap * mm_,
                       block.tightHeight >= 0 ? block.tightHeight : block.height,
                       (block.tightGap >= 0 ? block.tightGap : block.gap / 2) * mm_});
    }
    const PartPages pages = PlanPartPages(rooms, area_.height() - TopHeight(part.firstTop),
                                          area_.height() - TopHeight(part.nextTop));
    for (std::size_t page = 0; page < pages.starts.size(); ++page) {
      if (started_ && !NewPage()) return false;
      started_ = true;
      for (const Block& top : page == 0 ? part.firstTop : part.nextTop) Paint(top, false);
      const std::size_t end = page + 1 < pages.starts.size() ? pages.starts[page + 1] : part.count;
      for (std::size_t i = pages.starts[page]; i < end; ++i)
        Paint(part.block(i, pages.tight), pages.tight);
      footer_ = QStringLiteral("%1 %2/%3").arg(part.name).arg(page + 1).arg(pages.starts.size());
    }
    return true;
  }

  // Ends the last page; false when it cannot be printed.
  bool Finish() { return !started_ || NewPage(); }

 private:
  double TopHeight(const std::vector<Block>& top) const {
    double height = 0;
    for (const Block& block : top) height += block.height + block.gap * mm_;
    return height;
  }

  // Adds the block to the page at the current height and moves below it.
  void Paint(const Block& block, bool tight) {
    const QPointF down(0, y_);
    for (const QRectF& box : block.shaded) page_.AddShade(box.translated(down));
    for (const QRectF& box : block.boxes) page_.AddBox(box.translated(down), block.cut);
    for (const QLineF& line : block.lines) page_.AddRule(line.translated(down));
    for (const Placed& text : block.texts) Place(text, y_, block.height);
    const double gap = tight ? (block.tightGap >= 0 ? block.tightGap : block.gap / 2) : block.gap;
    y_ += block.height + gap * mm_;
  }

  // The text on the page `y` below its place in a block `height` tall.
  void Place(const Placed& text, double y, double height) {
    if (!text.shaped)
      page_.AddText(text.face->glyphs, text.at + QPointF(0, y), text.text);
    else if (text.width > 0)
      page_.AddShaped(
          text.face->font, QRectF(text.at.x(), text.at.y() + y, text.width, height),
          (text.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop | Qt::TextWordWrap,
          text.text);
    else
      page_.AddShaped(text.face->font, text.at + QPointF(0, y), text.text);
  }

  // The page's number, centred under it; then the page goes out.
  bool NewPage() {
    if (!footer_.isEmpty())
      Place(Line(*small_,
                 QPointF(area_.center().x() - small_->Width(footer_) / 2, area_.bottom() + 6 * mm_),
                 footer_),
            0, 0);
    footer_.clear();
    const bool printed = pageDone_(page_);
    page_.Clear();
    y_ = 0;
    return printed;
  }

  double AskBoxHeight() const { return body_->metrics.height() + 3 * mm_; }

  double AskBoxesWidth(const std::vector<int>& ask) const {
    double width = 0;
    for (int position : ask)
      width +=
          BodyWidth(QStringLiteral("%1番目").arg(position)) + 1.5 * mm_ + kAskBoxMm * mm_ + 3 * mm_;
    return width;
  }

  // "2番目 [  ]  4番目 [  ]" from (x, top); returns the y below.
  double AskBoxes(Block& block, const std::vector<int>& ask, double x, double top) const {
    const double height = AskBoxHeight();
    for (int position : ask) {
      const QString caption = QStringLiteral("%1番目").arg(position);
      block.texts.push_back(
          Line(QPointF(x, top + (height + body_->metrics.ascent() - body_->metrics.descent()) / 2),
               caption));
      x += BodyWidth(caption) + 1.5 * mm_;
      block.boxes.emplace_back(x, top, kAskBoxMm * mm_, height);
      x += kAskBoxMm * mm_ + 3 * mm_;
    }
    return top + height;
  }

  // The key of a positions-only problem: the marks asked for, then the whole
  // order and the sentence in small print for the teacher.
  Block AskKeyBlock(Block& block, const VersionProblem& shown, ChoiceLabels labels,
                    const std::vector<int>& ask, const QStringList& orders, double left) const {
    QStringList asked;
    for (int position : ask)
      asked << QStringLiteral("%1番目 %2").arg(position).arg(AskedMarks(shown, labels, position));
    block.texts.push_back(
        Line(*number_, QPointF(left, number_->metrics.ascent()), asked.join(QStringLiteral("　"))));
    const QString detail = orders.join(QStringLiteral(" / ")) + QStringLiteral("　") +
                           Text(shown.checked->problem->english());
    block.height =
        Paragraph(block, *small_, detail, left, number_->metrics.height(), area_.width() - left);
    return block;
  }

  // The bold faces come from a real bold font; with none installed they stay
  // regular, as Qt's made-up bold would draw every glyph twice.
  std::unique_ptr<Face> MakeFace(const QString& family, const QString& boldFamily, double points,
                                 bool bold) const {
    QFont font(bold && !boldFamily.isEmpty() ? boldFamily : family);
    font.setPointSizeF(points);
    font.setBold(bold && !boldFamily.isEmpty());
    return std::make_unique<Face>(font, device_);
  }

  double BodyWidth(const QString& text) const { return body_->Width(text); }

  // One line of text at a baseline, from the face's glyph cache where it can.
  Placed Line(const Face& face, QPointF baseline, const QString& text) const {
    return {baseline, text, &face, 0, !face.glyphs.Covers(text)};
  }
  Placed Line(QPointF baseline, const QString& text) const { return Line(*body_, baseline, text); }

  // Text from (x, y) in a column of `width`, wrapped only when it must be,
  // each line centred in the column when `centred`; returns the y below it.
  double Paragraph(Block& block, const Face& face, const QString& text, double x, double y,
                   double width, bool centred = false) const {
    if (face.glyphs.Covers(text)) {
      for (const auto& [begin, end] : face.glyphs.Wrap(text, width)) {
        const QString line = text.mid(begin, end - begin);
        const double indent = centred ? (width - face.glyphs.Advance(line)) / 2 : 0;
        block.texts.push_back(
            {QPointF(x + indent, y + face.metrics.ascent()), line, &face, 0, false});
        y += face.metrics.height();
      }
      return y;
    }
    if (!centred && face.metrics.horizontalAdvance(text) <= width) {
      block.texts.push_back({QPointF(x, y + face.metrics.ascent()), text, &face, 0, true});
      return y + face.metrics.height();
    }
    const int flags = (centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::TextWordWrap;
    const QRectF used = face.metrics.boundingRect(QRectF(0, 0, width, 1e6), flags, text);
    block.texts.push_back({QPointF(x, y), text, &face, width, true, centred});
    return y + used.height();
  }

  const QPaintDevice& device_;
  std::function<bool(const WorksheetPage&)> pageDone_;
  std::unique_ptr<Face> title_, number_, body_, small_, choiceNumber_, card_, section_;
  double mm_ = 1;
  QRectF area_;
  double y_ = 0;
  bool started_ = false;  // a page is begun
  QString footer_;        // the current page's number
  WorksheetPage page_;
};

}  // namespace

QString WorksheetFamily() {
  for (const char* family : {"VL PGothic", "IPAPGothic"})
    if (QFontDatabase::hasFamily(QLatin1String(family))) return QLatin1String(family);
  return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

QString WorksheetBoldFamily() {
  for (const char* name : {"BIZ UDPGothic", "Noto Sans CJK JP"}) {
    const QString family = QLatin1String(name);
    for (const QString& style : QFontDatabase::styles(family))
      if (QFontDatabase::weight(family, style) >= QFont::Bold &&
          !QFontDatabase::italic(family, style))
        return family;
  }
  return {};
}

void UseWorksheetPage(QPagedPaintDevice& device) {
  // The bottom margin keeps room for the page number.
  device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   QMarginsF(16, 15, 16, 18), QPageLayout::Millimeter));
}

namespace {

// "（不要 5）": the choices a one-extra-word problem's order leaves out, by
// their marks.
QString ExtraChoicesNote(const AnswerSearch& answer, const ChoiceOrder& order,
                         const ChoiceOrder& marked, ChoiceLabels labels) {
  if (answer.leaveOut == 0) return {};
  QStringList marks;
  for (std::int32_t slot : LeftOutChoices(answer, order)) {
    const auto at = std::find(marked.begin(), marked.end(), slot);
    marks << ChoiceLabel(labels, static_cast<int>(at - marked.begin()));
  }
  return QStringLiteral("（不要 %1）").arg(marks.join(QStringLiteral(", ")));
}

// Said once, under the instruction, on a sheet with lower-case first words.
QString LowerStartNote(const WorksheetVersion& version) {
  for (const VersionProblem& shown : version.problems)
    if (shown.checked->answer.lowerStart)
      return QStringLiteral("文頭にくる語も小文字で示してあります。");
  return {};
}

}  // namespace

QStringList KeyOrderLines(const AnswerSearch& answer, const ChoiceOrder* shown,
                          ChoiceLabels labels) {
  const ChoiceOrder& marked = shown != nullptr ? *shown : answer.filled;
  static_assert(ListedOrders >= KeyOrdersShown, "the key shows orders the check listed");
  QStringList lines;
  for (const ChoiceOrder& order : answer.orders) {
    if (lines.size() == KeyOrdersShown - 1 && answer.orderCount > KeyOrdersShown) {
      lines << QStringLiteral("ほか %1 通り")
                   .arg(answer.orderCount - static_cast<std::uint64_t>(lines.size()));
      break;
    }
    QStringList numbers;
    for (std::int32_t slot : order) {
      const auto at = std::find(marked.begin(), marked.end(), slot);
      numbers << ChoiceLabel(labels, static_cast<int>(at - marked.begin()));
    }
    lines << (numbers.isEmpty() ? QStringLiteral("-") : numbers.join(QLatin1Char('-'))) +
                 ExtraChoicesNote(answer, order, marked, labels);
  }
  return lines;
}

namespace {

// "（A）" after a version's title and its parts' names.
QString VersionSuffix(const WorksheetVersion& version) {
  return version.letter.isEmpty() ? QString() : QStringLiteral("（%1）").arg(version.letter);
}

// The pages a version gives the class: the sheet (or the cards) and, for
// the test layout, its answer sheet, each numbered on its own.
bool PaintSheetPages(Sheet& sheet, const QString& title, const WorksheetVersion& version,
                     const WorksheetOptions& options) {
  const QString suffix = VersionSuffix(version);
  const bool drill = options.layout == WorksheetLayout::Drill && !options.cards;
  const std::vector<VersionProblem>& problems = version.problems;
  Part questions;
  questions.name = (options.cards ? QStringLiteral("カード")
                    : drill       ? QStringLiteral("ワークシート")
                                  : QStringLiteral("問題用紙")) +
                   suffix;
  const bool nameNote = drill && !options.nameLine;
  questions.firstTop.push_back(
      sheet.HeadingBlock(title + (options.cards ? QStringLiteral("　カード") : QString()) + suffix,
                         nameNote ? QStringLiteral("名前 ____________________") : QString()));
  if (options.nameLine) questions.firstTop.push_back(sheet.NameBlock(std::nullopt));
  questions.firstTop.push_back(sheet.InstructionBlock(
      options.section, WorksheetInstruction(options, false), PointsNote(options)));
  if (const QString note = LowerStartNote(version); !note.isEmpty())
    questions.firstTop.push_back(sheet.InstructionBlock(QString(), note));
  const bool marks = options.labelsGiven || !options.ask.empty();
  questions.count = problems.size();
  questions.block = [&](std::size_t i, bool) {
    return options.cards ? sheet.CardBlock(problems[i])
           : drill       ? sheet.ProblemBlock(problems[i], options.labels, options.ask)
                         : sheet.TestBlock(problems[i], options.labels, marks);
  };
  if (!sheet.PaintPart(questions)) return false;
  if (drill || options.cards) return true;

  // Every page of the answer sheet is handed in on its own, so each carries
  // the title, the name line and the score.
  Part answers;
  answers.name = QStringLiteral("解答用紙") + suffix;
  answers.firstTop.push_back(sheet.HeadingBlock(title + QStringLiteral("　解答用紙") + suffix, {}));
  answers.firstTop.push_back(sheet.NameBlock(WorksheetTotal(options, problems.size())));
  answers.nextTop = answers.firstTop;
  if (!options.section.isEmpty())
    answers.firstTop.push_back(sheet.InstructionBlock(options.section, QString()));
  const auto perRow = static_cast<std::size_t>(sheet.AnswerFieldsPerRow(options.ask));
  answers.count = (problems.size() + perRow - 1) / perRow;
  answers.block = [&](std::size_t row, bool tight) {
    std::vector<std::int32_t> numbers;
    for (std::size_t i = row * perRow; i < std::min((row + 1) * perRow, problems.size()); ++i)
      numbers.push_back(problems[i].number);
    return sheet.AnswerRow(numbers, options.ask, tight);
  };
  return sheet.PaintPart(answers);
}

// The teacher's key of a version.
bool PaintKeyPages(Sheet& sheet, const QString& title, const WorksheetVersion& version,
                   const WorksheetOptions& options) {
  const QString suffix = VersionSuffix(version);
  const bool testNumbers = options.layout == WorksheetLayout::Test || options.cards;
  const double numberWidth = sheet.KeyNumberWidth(version, testNumbers);
  Part key;
  key.name = QStringLiteral("解答") + suffix;
  key.firstTop.push_back(sheet.HeadingBlock(title + QStringLiteral("　解答") + suffix, {}));
  // The points beside the 大問 heading, for the marking.
  if (!options.section.isEmpty() || options.points > 0)
    key.firstTop.push_back(sheet.InstructionBlock(options.section, QString(), PointsNote(options)));
  key.count = version.problems.size();
  key.block = [&](std::size_t i, bool) {
    return sheet.KeyBlock(version.problems[i], options.labels, options.ask, testNumbers,
                          numberWidth);
  };
  return sheet.PaintPart(key);
}

}  // namespace

bool LayOutWorksheet(const QPaintDevice& device, const ProblemSet& set, const OutputPlan& plan,
                     const WorksheetOptions& options, WorksheetParts parts,
                     const std::function<bool(const WorksheetPage&)>& pageDone) {
  Sheet sheet(device, pageDone);
  const QString title = Text(TitleOrFallback(set.title));
  const std::vector<WorksheetVersion> versions = MakeVersions(plan.problems, options);
  if (parts != WorksheetParts::Key)
    for (const WorksheetVersion& version : versions) {
      if (!PaintSheetPages(sheet, title, version, options)) return false;
      if (options.cards) break;  // the cards are the same for every version
    }
  if (parts != WorksheetParts::Sheet)
    for (const WorksheetVersion& version : versions)
      if (!PaintKeyPages(sheet, title, version, options)) return false;
  return sheet.Finish();
}

bool PaintWorksheet(QPagedPaintDevice& device, const ProblemSet& set, const OutputPlan& plan,
                    const WorksheetOptions& options, WorksheetParts parts) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  bool first = true;
  const bool laidOut =
      LayOutWorksheet(device, set, plan, options, parts, [&](const WorksheetPage& page) {
        if (!first && !device.newPage()) return false;
        first = false;
        page.Draw(painter);
        return true;
      });
  return painter.end() && laidOut;
}
