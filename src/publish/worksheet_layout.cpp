/*
 * Lays out and paints the printed worksheet with QPainter. Each piece of a page is first built as
 * a Block of texts, boxes and lines measured from the block's own top. Sheet::Place then draws it
 * at the running y_, and starts a new page with a footer when the block will not fit.
 * PaintWorksheet makes the versions, paints each version's class pages (drill, test with its
 * answer sheet, or cards) and then the keys, each part after the first on a fresh page. Text is
 * measured through a glyph cache where the cache covers it and through font metrics otherwise;
 * millimetre lengths are scaled by mm_.
 */
#include "publish/worksheet_layout.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <memory>
#include <vector>

#include "publish/glyph_cache.h"
#include "publish/shown_text.h"
#include "publish/text_escape.h"
#include "publish/worksheet_versions.h"

namespace {

// Only a readable start of a very long field is laid out (and marked "…").
QString Text(std::string_view cp932Text) { return ShownField(TrimBlanks(cp932Text)).text; }

// Lengths in millimetres, turned into device units by Sheet.
constexpr double kNumberColumnMm = 11.0;
// The narrowest the key's order column gets; KeyBlock widens it when an order line needs more
// room.
constexpr double kKeyOrderColumnMm = 32.0;
constexpr double kBoxPaddingMm = 1.6;
constexpr double kBoxGapMm = 2.4;
constexpr double kProblemGapMm = 7.0;
// When the start and end of the sentence leave less room than this between them, ProblemBlock
// moves the answer line to a row of its own.
constexpr double kAnswerLineMinMm = 60.0;
constexpr double kTestGapMm = 4.0;
constexpr double kAskBoxMm = 14.0;
// Height of one answer-sheet row; AnswerRow centres the ask boxes within it.
constexpr double kAnswerRowMm = 12.0;
constexpr double kCardPaddingMm = 4.0;
constexpr double kCardGapMm = 6.0;

// One piece of text placed on the page: a single line at a baseline, or a
// wrapped paragraph.
struct Placed {
  QPointF at;  // baseline of a line; top-left of a paragraph
  QString text;
  // Points at one of Sheet's own fonts, so a Placed is only usable while the Sheet that made it
  // lives.
  const QFont* font;
  double width = 0;                    // a paragraph's width; 0 for a single line
  const GlyphCache* glyphs = nullptr;  // a line drawn from the cache
};

// A piece of a page laid out from y = 0 and shifted by the running y when placed, so its height
// can be checked against the room left before anything is drawn. `gap` is in millimetres; Place
// multiplies it by mm_.
struct Block {
  double height = 0;
  std::vector<Placed> texts;
  std::vector<QRectF> boxes;
  std::vector<QLineF> lines;
  double gap = kProblemGapMm;  // below the block
  bool cut = false;            // boxes drawn as cutting lines
};

// The choice texts of a problem in the order a version shows them, each
// with its mark when `marks`.
QStringList ShownChoices(const VersionProblem& shown, ChoiceLabels labels, bool marks) {
  // `index` counts display positions, so the marks follow the version's order and not the stored
  // slots.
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
  // With no sentence start the frame begins directly with "( ".
  if (!frame.isEmpty()) frame += QLatin1Char(' ');
  frame += QStringLiteral("( ") + ShownChoices(shown, labels, marks).join(QStringLiteral(" / ")) +
           QStringLiteral(" )");
  const QString end = Text(p.sentenceEnd());
  if (!end.isEmpty()) {
    // Only an ending that opens with a letter or digit gets a space, so "every morning." gives ")
    // every morning." while "." gives ")." with the period against the parenthesis.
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
    // Positions are 1-based; an order shorter than the asked position adds no mark.
    if (static_cast<std::size_t>(position) > order.size()) continue;
    const std::int32_t slot = order[static_cast<std::size_t>(position - 1)];
    // The mark is the slot's place in the shown order: with shown [2, 0, 1] and a right order
    // starting with slot 0, position 1 finds slot 0 at index 1 and so takes the second label.
    const auto at = std::find(shown.shown.begin(), shown.shown.end(), slot);
    const QString mark = ChoiceLabel(labels, static_cast<int>(at - shown.shown.begin()));
    // Right orders that agree at this position give a single mark instead of a repeated one.
    if (!marks.contains(mark)) marks << mark;
  }
  return marks.join(QStringLiteral(" または "));
}

// Holds one paint pass: the painter, fonts, metrics, glyph caches, the running y_ and the page
// number. The Block builders are const and only measure; Heading, AnswerHeader, Place, NewPage and
// Footer draw and move y_ or the page.
class Sheet {
 public:
  Sheet(QPagedPaintDevice& device, QPainter& painter) : device_(device), painter_(painter) {
    const QString family = WorksheetFamily();
    title_ = MakeFont(family, 16, true);
    number_ = MakeFont(family, 11, true);
    body_ = MakeFont(family, 11, false);
    small_ = MakeFont(family, 8, false);
    choiceNumber_ = MakeFont(family, 8, true);
    card_ = MakeFont(family, 20, false);
    // Device units per millimetre from the logical resolution: at 1200 dpi this is 1200 / 25.4 ≈
    // 47.2.
    mm_ = device.logicalDpiX() / 25.4;
    area_ = QRectF(0, 0, device.width(), device.height());
    bodyMetrics_ = std::make_unique<QFontMetricsF>(body_, &device);
    // Measures choiceNumber_ (bold, 8 pt) rather than small_, because it is used for the labels in
    // the choice boxes.
    smallMetrics_ = std::make_unique<QFontMetricsF>(choiceNumber_, &device);
    numberMetrics_ = std::make_unique<QFontMetricsF>(number_, &device);
    cardMetrics_ = std::make_unique<QFontMetricsF>(card_, &device);
    bodyGlyphs_ = std::make_unique<GlyphCache>(body_, device);
    smallGlyphs_ = std::make_unique<GlyphCache>(choiceNumber_, device);
  }

  // Draws straight at y_ without checking the room left; each caller uses it at the top of a page.
  void Heading(const QString& title, const QString& note) {
    QFontMetricsF metrics(title_, &device_);
    painter_.setFont(title_);
    painter_.drawText(QRectF(area_.left(), y_, area_.width(), metrics.height() * 3),
                      Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, title);
    // Measures the same wrapped rectangle that was drawn, so y_ moves by the title's real height,
    // whether one line or several.
    const QRectF used = metrics.boundingRect(QRectF(0, 0, area_.width(), metrics.height() * 3),
                                             Qt::AlignHCenter | Qt::TextWordWrap, title);
    y_ += used.height() + 2 * mm_;
    if (!note.isEmpty()) {
      painter_.setFont(body_);
      // The note is right-aligned on the first line below the title.
      painter_.drawText(QPointF(area_.right() - bodyMetrics_->horizontalAdvance(note),
                                y_ + bodyMetrics_->ascent()),
                        note);
      y_ += bodyMetrics_->height();
    }
    // The rule under the heading is 3 mm below the text, and the content starts 4 mm under the
    // rule.
    y_ += 3 * mm_;
    painter_.setPen(QPen(Qt::black, 0.3 * mm_));
    painter_.drawLine(QPointF(area_.left(), y_), QPointF(area_.right(), y_));
    y_ += 4 * mm_;
  }

  // The drill's block: the choices boxed with their marks, then the answer
  // line, or boxes for the marks at the asked positions.
  Block ProblemBlock(const VersionProblem& shown, ChoiceLabels labels,
                     const std::vector<int>& ask) const {
    const Problem& p = *shown.checked->problem;
    Block block;
    const double left = kNumberColumnMm * mm_;
    const double width = area_.width() - left;
    block.texts.push_back({QPointF(0, numberMetrics_->ascent()),
                           QString::number(shown.number) + QLatin1Char('.'), &number_});
    // The Japanese sentence sits to the right of the number column; y is the bottom of its last
    // line.
    double y = Paragraph(block, Text(p.japanese()), left, 0, width);
    y += 2 * mm_;
    // The choices, numbered in stored order, boxed and flowed into rows.
    const double pad = kBoxPaddingMm * mm_;
    const double boxHeight = bodyMetrics_->height() + 2 * pad;
    double x = left;
    int index = 0;
    for (std::int32_t slot : shown.shown) {
      const QString label = ChoiceLabel(labels, index++);
      const QString choice = Text(p.choice(static_cast<std::size_t>(slot)));
      // Each label is measured the way it will be drawn: from the glyph cache when the cache
      // covers it, otherwise from the metrics.
      const double labelWidth = smallGlyphs_->Covers(label)
                                    ? smallGlyphs_->Advance(label)
                                    : smallMetrics_->horizontalAdvance(label);
      // The choice text is capped so that one box never overruns the column, however long the
      // text.
      const double choiceWidth = std::min(BodyWidth(choice), width - labelWidth - 4 * pad);
      // The three paddings are the left edge, the space between label and text, and the right
      // edge. For example, a 2 mm label and 20 mm text give a 26.8 mm box, and the next box starts
      // 29.2 mm further on.
      const double boxWidth = labelWidth + choiceWidth + 3 * pad;
      // A box only wraps when it is not already first in its row, so an overlong box still gets an
      // empty row instead of looping.
      if (x > left && x + boxWidth > left + width) {
        x = left;
        y += boxHeight + kBoxGapMm * mm_ * 0.6;
      }
      block.boxes.emplace_back(x, y, boxWidth, boxHeight);
      block.texts.push_back(
          {QPointF(x + pad, y + pad + smallMetrics_->ascent()), label, &choiceNumber_});
      block.texts.push_back(
          {QPointF(x + 2 * pad + labelWidth, y + pad + bodyMetrics_->ascent()), choice, &body_});
      x += boxWidth + kBoxGapMm * mm_;
    }
    // A problem with no choices adds no row of boxes.
    if (index > 0) y += boxHeight;
    y += 3 * mm_;
    // When positions are asked, boxes for the asked marks replace the start, answer line and end.
    if (!ask.empty()) {
      block.height = AskBoxes(block, ask, left, y);
      return block;
    }
    // Start, answer line, end; the line gets a row of its own when the two
    // leave it too little room.
    const QString start = Text(p.sentenceStart());
    const QString end = Text(p.sentenceEnd());
    const double lineHeight = bodyMetrics_->height() * 1.6;
    // Each sentence row is 1.6 line heights tall, with the baseline one descent above its bottom.
    const double baseline = y + lineHeight - bodyMetrics_->descent();
    const double startWidth = start.isEmpty() ? 0 : BodyWidth(start);
    const double endWidth = end.isEmpty() ? 0 : BodyWidth(end);
    const double gap = 1.5 * mm_;
    double lineLeft = left + (start.isEmpty() ? 0 : startWidth + gap);
    double rowBaseline = baseline;
    if (!start.isEmpty()) block.texts.push_back(Line(QPointF(left, baseline), start));
    // For example, with a 170 mm column, a 100 mm start and a 30 mm end, the line would run from
    // 101.5 to 138.5 mm; 37 mm is under 60 mm, so the line moves to the next row starting at the
    // left edge, while the start stays on the first row.
    if (left + width - endWidth - gap - lineLeft < kAnswerLineMinMm * mm_) {
      lineLeft = left;
      rowBaseline += lineHeight;
      y += lineHeight;
    }
    const double lineRight = left + width - (end.isEmpty() ? 0 : endWidth + gap);
    // The answer line sits one descent below the baseline, level with the bottom of the
    // neighbouring text.
    block.lines.emplace_back(lineLeft, rowBaseline + bodyMetrics_->descent(), lineRight,
                             rowBaseline + bodyMetrics_->descent());
    if (!end.isEmpty()) block.texts.push_back(Line(QPointF(lineRight + gap, rowBaseline), end));
    // The block ends a full row plus a descent below y, which includes the extra row when the line
    // was moved down.
    block.height = y + lineHeight + bodyMetrics_->descent();
    return block;
  }

  Block KeyBlock(const VersionProblem& shown, ChoiceLabels labels,
                 const std::vector<int>& ask) const {
    const CheckedProblem& checked = *shown.checked;
    Block block;
    const double orderLeft = kNumberColumnMm * mm_;
    block.texts.push_back({QPointF(0, numberMetrics_->ascent()),
                           QString::number(shown.number) + QLatin1Char('.'), &number_});
    // The orders are marked in this version's shown order, so the key matches the marks printed on
    // that version's sheet.
    const QStringList orders = KeyOrderLines(checked.answer, &shown.shown, labels);
    // Wide marks (ア, ①) may need more room than digits take.
    double orderWidth = kKeyOrderColumnMm * mm_;
    // Each order line needs its width plus 3 mm; the column takes the widest of them.
    for (const QString& line : orders)
      orderWidth = std::max(orderWidth, numberMetrics_->horizontalAdvance(line) + 3 * mm_);
    const double textLeft = orderLeft + orderWidth;
    if (!ask.empty()) return AskKeyBlock(block, shown, labels, ask, orders);
    double orderY = 0;
    for (const QString& line : orders) {
      // An order too long for its column with the extra choices after it
      // takes a second line for them.
      const qsizetype note = line.indexOf(QChar(u'（'));
      const bool split = note > 0 && numberMetrics_->horizontalAdvance(line) > orderWidth - 2 * mm_;
      for (const QString& part :
           split ? QStringList{line.left(note), line.mid(note)} : QStringList{line}) {
        block.texts.push_back(
            {QPointF(orderLeft, orderY + numberMetrics_->ascent()), part, &number_});
        orderY += numberMetrics_->height();
      }
    }
    // The English sentence wraps in the column to the right of the orders.
    const double textY =
        Paragraph(block, Text(checked.problem->english()), textLeft, 0, area_.width() - textLeft);
    // The block is as tall as the taller of the order column and the sentence.
    block.height = std::max(orderY, textY);
    return block;
  }

  // The test's block: the Japanese sentence, then the English frame with
  // the choices inline.
  Block TestBlock(const VersionProblem& shown, ChoiceLabels labels, bool marks) const {
    Block block;
    // Test problems stand closer together than drill blocks.
    block.gap = kTestGapMm;
    const double left = kNumberColumnMm * mm_;
    const double width = area_.width() - left;
    block.texts.push_back(
        {QPointF(0, numberMetrics_->ascent()), QStringLiteral("(%1)").arg(shown.number), &number_});
    double y = Paragraph(block, Text(shown.checked->problem->japanese()), left, 0, width);
    y += 0.8 * mm_;
    // The inline frame is indented 3 mm under the Japanese sentence.
    y = Paragraph(block, InlineFrame(shown, labels, marks), left + 3 * mm_, y, width - 3 * mm_);
    block.height = y;
    return block;
  }

  // One row of the answer sheet: fields for as many problems as fit.
  Block AnswerRow(const std::vector<std::int32_t>& numbers, const std::vector<int>& ask) const {
    Block block;
    block.gap = 0;
    const double rowHeight = kAnswerRowMm * mm_;
    // The fields share the width evenly; for example, three numbers on a 180 mm area give 60 mm
    // each.
    const double fieldWidth = area_.width() / static_cast<double>(numbers.size());
    double x = 0;
    for (std::int32_t number : numbers) {
      const double baseline = rowHeight * 0.65;
      block.texts.push_back({QPointF(x, baseline), QStringLiteral("(%1)").arg(number), &number_});
      const double left = x + kNumberColumnMm * mm_;
      // Without asked positions each field has an answer line running to 2 mm short of the field's
      // right edge.
      if (ask.empty()) {
        block.lines.emplace_back(left, baseline + bodyMetrics_->descent(), x + fieldWidth - 2 * mm_,
                                 baseline + bodyMetrics_->descent());
      } else {
        // The ask boxes are centred vertically within the row.
        AskBoxes(block, ask, left, (rowHeight - AskBoxHeight()) / 2);
      }
      x += fieldWidth;
    }
    // A rule at the bottom of each row; gap 0 lets the rows stack one under another.
    block.lines.emplace_back(0, rowHeight, area_.width(), rowHeight);
    block.height = rowHeight;
    return block;
  }

  // How many problems share a row of the answer sheet.
  int AnswerFieldsPerRow(const std::vector<int>& ask) const {
    // A whole order needs the full width, so only asked positions let fields share a row.
    if (ask.empty()) return 1;
    const double field = kNumberColumnMm * mm_ + AskBoxesWidth(ask) + 4 * mm_;
    // For example, 178 mm of area and 60 mm fields give 2 per row; the result always stays between
    // 1 and 4.
    return std::clamp(static_cast<int>(area_.width() / field), 1, 4);
  }

  // A problem's choices as cards to cut out, marked with its number.
  Block CardBlock(const VersionProblem& shown) const {
    Block block;
    block.cut = true;
    block.gap = kCardGapMm;
    const double pad = kCardPaddingMm * mm_;
    // Each card is the card font's height plus padding above and below and a 2 mm strip for the
    // problem mark.
    const double height = cardMetrics_->height() + 2 * pad + 2 * mm_;
    const QString mark = QStringLiteral("(%1)").arg(shown.number);
    // The Japanese sentence above the cards says what to build; it is not cut out.
    block.texts.push_back({QPointF(0, numberMetrics_->ascent()), mark, &number_});
    double y = Paragraph(block, Text(shown.checked->problem->japanese()), kNumberColumnMm * mm_, 0,
                         area_.width() - kNumberColumnMm * mm_) +
               1.5 * mm_;
    double x = 0;
    for (std::int32_t slot : shown.shown) {
      const QString choice = Text(shown.checked->problem->choice(static_cast<std::size_t>(slot)));
      // The text is capped at the area width less padding, so a single card never runs past the
      // page.
      const double textWidth =
          std::min(cardMetrics_->horizontalAdvance(choice), area_.width() - 2 * pad);
      // Cards are at least 30 mm wide, so short words still make cards that can be handled once
      // cut out.
      const double width = std::max(textWidth + 2 * pad, 30 * mm_);
      // Cards wrap like choice boxes, but with no gap between them, so neighbouring cards share
      // their cutting lines.
      if (x > 0 && x + width > area_.width()) {
        x = 0;
        y += height;
      }
      block.boxes.emplace_back(x, y, width, height);
      block.texts.push_back(
          {QPointF(x + 1.2 * mm_, y + 1.2 * mm_ + smallMetrics_->ascent()), mark, &small_});
      block.texts.push_back(
          {QPointF(x + (width - textWidth) / 2, y + 2 * mm_ + pad + cardMetrics_->ascent()), choice,
           &card_});
      x += width;
    }
    // A problem with no choices adds no row of cards.
    block.height = shown.shown.empty() ? y : y + height;
    return block;
  }

  // The instruction line under a heading.
  void Instruction(const QString& text) {
    // An empty text places nothing, so an empty LowerStartNote adds no space.
    if (text.isEmpty()) return;
    Block block;
    block.height = Paragraph(block, text, 0, 0, area_.width());
    // Gap 3 means 3 mm, because Place scales the gap by mm_.
    block.gap = 3;
    Place(block);
  }

  // 組・番号・名前 and the score box "/ N" at the head of an answer sheet.
  void AnswerHeader(int total) {
    const double boxWidth = 34 * mm_;
    const double boxHeight = 13 * mm_;
    painter_.setPen(QPen(Qt::black, 0.3 * mm_));
    painter_.drawRect(QRectF(area_.right() - boxWidth, y_, boxWidth, boxHeight));
    painter_.setFont(body_);
    const QString score = QStringLiteral("/ %1").arg(total);
    painter_.drawText(QPointF(area_.right() - 2 * mm_ - bodyMetrics_->horizontalAdvance(score),
                              y_ + boxHeight - 2 * mm_),
                      score);
    const double baseline = y_ + boxHeight - 2 * mm_;
    double x = area_.left();
    for (const QString& part :
         {QStringLiteral("組"), QStringLiteral("番"), QStringLiteral("名前")}) {
      // The name gets a 70 mm blank, 組 and 番 16 mm each; 組 and 番 follow their blanks, while 名前
      // comes before its blank.
      const double blank = part == QStringLiteral("名前") ? 70 * mm_ : 16 * mm_;
      if (part == QStringLiteral("名前")) {
        painter_.drawText(QPointF(x, baseline), part);
        x += bodyMetrics_->horizontalAdvance(part) + 1.5 * mm_;
        painter_.drawLine(QPointF(x, baseline + 1 * mm_), QPointF(x + blank, baseline + 1 * mm_));
      } else {
        painter_.drawLine(QPointF(x, baseline + 1 * mm_), QPointF(x + blank, baseline + 1 * mm_));
        x += blank + 1 * mm_;
        painter_.drawText(QPointF(x, baseline), part);
        x += bodyMetrics_->horizontalAdvance(part) + 5 * mm_;
      }
    }
    y_ += boxHeight + 5 * mm_;
  }

  // Places the block whole, on a new page when it does not fit below.
  bool Place(const Block& block) {
    // The y_ > 0 test moves a block at most once: a block at the top of a page is drawn there,
    // whatever its height.
    if (y_ > 0 && y_ + block.height > area_.height() && !NewPage()) return false;
    for (const QRectF& box : block.boxes) {
      // Card blocks draw their boxes dashed as cutting lines; other boxes are solid.
      painter_.setPen(QPen(Qt::black, 0.25 * mm_, block.cut ? Qt::DashLine : Qt::SolidLine));
      painter_.drawRect(box.translated(0, y_));
    }
    for (const QLineF& line : block.lines) {
      painter_.setPen(QPen(Qt::black, 0.3 * mm_));
      painter_.drawLine(line.translated(0, y_));
    }
    painter_.setPen(Qt::black);
    // A text is drawn in one of three ways: as a cached glyph run, as a wrapped paragraph in a
    // rectangle of its width and the block's height, or as a single line at its baseline.
    for (const Placed& text : block.texts) {
      if (text.glyphs != nullptr) {
        painter_.drawGlyphRun(text.at + QPointF(0, y_), text.glyphs->Run(text.text));
        continue;
      }
      painter_.setFont(*text.font);
      if (text.width > 0)
        painter_.drawText(QRectF(text.at.x(), text.at.y() + y_, text.width, block.height),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text.text);
      else
        painter_.drawText(text.at + QPointF(0, y_), text.text);
    }
    y_ += block.height + block.gap * mm_;
    return true;
  }

  bool NewPage() {
    // The finished page gets its number before the device moves on; a device that refuses a new
    // page stops the layout.
    Footer();
    if (!device_.newPage()) return false;
    ++page_;
    y_ = 0;
    return true;
  }

  void Footer() {
    const QString text = QStringLiteral("- %1 -").arg(page_);
    QFontMetricsF metrics(small_, &device_);
    painter_.setFont(small_);
    painter_.drawText(
        QPointF(area_.center().x() - metrics.horizontalAdvance(text) / 2, area_.bottom() + 6 * mm_),
        text);
  }

 private:
  double AskBoxHeight() const { return bodyMetrics_->height() + 3 * mm_; }

  // Adds up the same advances that AskBoxes makes, so AnswerFieldsPerRow sizes fields to the width
  // that is actually drawn.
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
          Line(QPointF(x, top + (height + bodyMetrics_->ascent() - bodyMetrics_->descent()) / 2),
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
                    const std::vector<int>& ask, const QStringList& orders) const {
    const double left = kNumberColumnMm * mm_;
    QStringList asked;
    for (int position : ask)
      asked << QStringLiteral("%1番目 %2").arg(position).arg(AskedMarks(shown, labels, position));
    block.texts.push_back(
        {QPointF(left, numberMetrics_->ascent()), asked.join(QStringLiteral("　")), &number_});
    double y = numberMetrics_->height();
    const QString detail = orders.join(QStringLiteral(" / ")) + QStringLiteral("　") +
                           Text(shown.checked->problem->english());
    // The detail is given a width, so Place wraps it; its height is measured below with the small
    // font on the same device.
    block.texts.push_back({QPointF(left, y), detail, &small_, area_.width() - left});
    QFontMetricsF metrics(small_, &device_);
    y += metrics
             .boundingRect(QRectF(0, 0, area_.width() - left, 1e6),
                           Qt::AlignLeft | Qt::TextWordWrap, detail)
             .height();
    block.height = y;
    return block;
  }

  QFont MakeFont(const QString& family, double points, bool bold) const {
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
  }

  double BodyWidth(const QString& text) const {
    // The glyph cache's advance is used whenever it covers the text, so widths agree with the
    // glyph runs that Line produces.
    return bodyGlyphs_->Covers(text) ? bodyGlyphs_->Advance(text)
                                     : bodyMetrics_->horizontalAdvance(text);
  }

  // One line of body text (or of choice numbers) at a baseline.
  Placed Line(QPointF baseline, const QString& text, bool small = false) const {
    const GlyphCache& glyphs = small ? *smallGlyphs_ : *bodyGlyphs_;
    // The cache is used only when it covers the whole text; otherwise the Placed falls back to
    // drawing with the font.
    return {baseline, text, small ? &choiceNumber_ : &body_, 0,
            glyphs.Covers(text) ? &glyphs : nullptr};
  }

  // Text from (x, y) in a column of `width`, wrapped only when it must be;
  // returns the y below it.
  double Paragraph(Block& block, const QString& text, double x, double y, double width) const {
    // Cached text is split by the cache into ranges that fit the width, and each range becomes its
    // own glyph-run line.
    if (bodyGlyphs_->Covers(text)) {
      for (const auto& [begin, end] : bodyGlyphs_->Wrap(text, width)) {
        block.texts.push_back(
            Line(QPointF(x, y + bodyMetrics_->ascent()), text.mid(begin, end - begin)));
        y += bodyMetrics_->height();
      }
      return y;
    }
    // Text that fits is placed as one line at its baseline, without wrapping.
    if (bodyMetrics_->horizontalAdvance(text) <= width) {
      block.texts.push_back({QPointF(x, y + bodyMetrics_->ascent()), text, &body_});
      return y + bodyMetrics_->height();
    }
    // Longer text is measured as it will wrap, and Place draws it wrapped in a rectangle of the
    // same width.
    const QRectF used = bodyMetrics_->boundingRect(QRectF(0, 0, width, 1e6),
                                                   Qt::AlignLeft | Qt::TextWordWrap, text);
    block.texts.push_back({QPointF(x, y), text, &body_, width});
    return y + used.height();
  }

  QPagedPaintDevice& device_;
  QPainter& painter_;
  QFont title_, number_, body_, small_, choiceNumber_, card_;
  std::unique_ptr<QFontMetricsF> bodyMetrics_, smallMetrics_, numberMetrics_, cardMetrics_;
  std::unique_ptr<GlyphCache> bodyGlyphs_, smallGlyphs_;
  double mm_ = 1;
  QRectF area_;
  // Distance from the top of the paint area on the current page, in device units.
  double y_ = 0;
  // 1-based number of the current page, printed by Footer.
  int page_ = 1;
};

}  // namespace

// Returns the first of the two listed families that is installed, otherwise the system's general
// font family.
QString WorksheetFamily() {
  for (const char* family : {"VL PGothic", "IPAPGothic"})
    if (QFontDatabase::hasFamily(QLatin1String(family))) return QLatin1String(family);
  return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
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
  // Only a problem whose order leaves choices out gets a note; the others get an empty string.
  if (answer.leaveOut == 0) return {};
  QStringList marks;
  // The left-out slots are marked by their position in `marked`, the same marking the order line
  // uses.
  for (std::int32_t slot : LeftOutChoices(answer, order)) {
    const auto at = std::find(marked.begin(), marked.end(), slot);
    marks << ChoiceLabel(labels, static_cast<int>(at - marked.begin()));
  }
  return QStringLiteral("（不要 %1）").arg(marks.join(QStringLiteral(", ")));
}

// Said once, under the instruction, on a sheet with lower-case first words.
QString LowerStartNote(const WorksheetVersion& version) {
  // Any problem with a lower-case first word gives the note, and it is said once per version.
  for (const VersionProblem& shown : version.problems)
    if (shown.checked->answer.lowerStart)
      return QStringLiteral("文頭にくる語も小文字で示してあります。");
  return {};
}

}  // namespace

QStringList KeyOrderLines(const AnswerSearch& answer, const ChoiceOrder* shown,
                          ChoiceLabels labels) {
  // Without a shown order, the marks count from `answer.filled`.
  const ChoiceOrder& marked = shown != nullptr ? *shown : answer.filled;
  static_assert(ListedOrders >= KeyOrdersShown, "the key shows orders the check listed");
  QStringList lines;
  for (const ChoiceOrder& order : answer.orders) {
    // When three lines are already written and more than four orders exist, the fourth line is the
    // remainder: ten orders give three orders and then "ほか 7 通り". With four or fewer, every listed
    // order is written.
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
    // An empty order is written as "-".
    lines << (numbers.isEmpty() ? QStringLiteral("-") : numbers.join(QLatin1Char('-'))) +
                 ExtraChoicesNote(answer, order, marked, labels);
  }
  return lines;
}

bool PaintWorksheet(QPagedPaintDevice& device, const ProblemSet& set, const SetCheck& check,
                    WorksheetParts parts, const WorksheetOptions& options) {
  // Builds the worksheet plan from the check, gives it the options and paints it through the plan
  // overload.
  OutputPlan plan = PlanOutput(check, OutputKind::Worksheet);
  plan.worksheet = options;
  return PaintWorksheet(device, set, plan, parts);
}

namespace {

// The pages a version gives the class: the sheet (or the cards) and, for
// the test layout, its answer sheet.
bool PaintSheetPages(Sheet& sheet, const QString& title, const WorksheetVersion& version,
                     const WorksheetOptions& options) {
  const QString suffix =
      version.letter.isEmpty() ? QString() : QStringLiteral("（%1）").arg(version.letter);
  // Cards replace the problem blocks, so the sheet counts as a drill only when cards are off.
  const bool drill = options.layout == WorksheetLayout::Drill && !options.cards;
  // Only the drill has a name field beside its heading; the test puts its name fields on the
  // answer sheet.
  sheet.Heading(title + (options.cards ? QStringLiteral("　カード") : QString()) + suffix,
                drill ? QStringLiteral("名前 ____________________") : QString());
  sheet.Instruction(WorksheetInstruction(options));
  sheet.Instruction(LowerStartNote(version));
  // The test shows marks inline when labels are asked for, or when positions are asked, since the
  // answers then name marks.
  const bool marks = options.labelsGiven || !options.ask.empty();
  for (const VersionProblem& shown : version.problems) {
    const Block block = options.cards ? sheet.CardBlock(shown)
                        : drill       ? sheet.ProblemBlock(shown, options.labels, options.ask)
                                      : sheet.TestBlock(shown, options.labels, marks);
    if (!sheet.Place(block)) return false;
  }
  // The drill and the cards have no answer sheet.
  if (drill || options.cards) return true;
  if (!sheet.NewPage()) return false;
  sheet.Heading(title + QStringLiteral("　解答用紙") + suffix, QString());
  sheet.AnswerHeader(static_cast<int>(version.problems.size()));
  // The problems are taken in rows of perRow; ten problems at 3 per row give rows of 3, 3, 3 and
  // 1.
  const auto perRow = static_cast<std::size_t>(sheet.AnswerFieldsPerRow(options.ask));
  for (std::size_t at = 0; at < version.problems.size(); at += perRow) {
    std::vector<std::int32_t> numbers;
    for (std::size_t i = at; i < std::min(at + perRow, version.problems.size()); ++i)
      numbers.push_back(version.problems[i].number);
    if (!sheet.Place(sheet.AnswerRow(numbers, options.ask))) return false;
  }
  return true;
}

}  // namespace

bool PaintWorksheet(QPagedPaintDevice& device, const ProblemSet& set, const OutputPlan& plan,
                    WorksheetParts parts) {
  QPainter painter;
  // A device that cannot be painted on returns false before anything is laid out.
  if (!painter.begin(&device)) return false;
  Sheet sheet(device, painter);
  const QString title = Text(TitleOrFallback(set.title));
  const WorksheetOptions& options = plan.worksheet;
  const std::vector<WorksheetVersion> versions = MakeVersions(plan.problems, options);
  // Each part after the first starts on a page of its own.
  bool first = true;
  // The first part uses the page that is already open; each later part asks the device for a new
  // page, and a refusal ends the painting.
  const auto start = [&] {
    const bool fresh = first;
    first = false;
    return fresh || sheet.NewPage();
  };
  if (parts != WorksheetParts::Key)
    for (const WorksheetVersion& version : versions) {
      if (!start() || !PaintSheetPages(sheet, title, version, options)) return false;
      // Only the first version's cards are painted.
      if (options.cards) break;  // the cards are the same for every version
    }
  if (parts != WorksheetParts::Sheet)
    for (const WorksheetVersion& version : versions) {
      if (!start()) return false;
      const QString suffix =
          version.letter.isEmpty() ? QString() : QStringLiteral("（%1）").arg(version.letter);
      sheet.Heading(title + QStringLiteral("　解答") + suffix, QString());
      for (const VersionProblem& shown : version.problems)
        if (!sheet.Place(sheet.KeyBlock(shown, options.labels, options.ask))) return false;
    }
  // The last page gets its number here, since NewPage numbers only the pages it leaves.
  sheet.Footer();
  // The painting succeeds only if the painter also finishes without error.
  return painter.end();
}
