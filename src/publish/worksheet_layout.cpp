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

// One piece of text placed on the page: a single line at a baseline, or a
// wrapped paragraph.
struct Placed {
  QPointF at;  // baseline of a line; top-left of a paragraph
  QString text;
  const QFont* font;
  double width = 0;                    // a paragraph's width; 0 for a single line
  const GlyphCache* glyphs = nullptr;  // a line drawn from the cache
};

struct Block {
  double height = 0;
  std::vector<Placed> texts;
  std::vector<QRectF> boxes;
  std::vector<QLineF> lines;
};

class Sheet {
 public:
  Sheet(QPagedPaintDevice& device, QPainter& painter) : device_(device), painter_(painter) {
    const QString family = WorksheetFamily();
    title_ = MakeFont(family, 16, true);
    number_ = MakeFont(family, 11, true);
    body_ = MakeFont(family, 11, false);
    small_ = MakeFont(family, 8, false);
    choiceNumber_ = MakeFont(family, 8, true);
    mm_ = device.logicalDpiX() / 25.4;
    area_ = QRectF(0, 0, device.width(), device.height());
    bodyMetrics_ = std::make_unique<QFontMetricsF>(body_, &device);
    smallMetrics_ = std::make_unique<QFontMetricsF>(choiceNumber_, &device);
    numberMetrics_ = std::make_unique<QFontMetricsF>(number_, &device);
    bodyGlyphs_ = std::make_unique<GlyphCache>(body_, device);
    smallGlyphs_ = std::make_unique<GlyphCache>(choiceNumber_, device);
  }

  void Heading(const QString& title, const QString& note) {
    QFontMetricsF metrics(title_, &device_);
    painter_.setFont(title_);
    painter_.drawText(QRectF(area_.left(), y_, area_.width(), metrics.height() * 3),
                      Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, title);
    const QRectF used = metrics.boundingRect(QRectF(0, 0, area_.width(), metrics.height() * 3),
                                             Qt::AlignHCenter | Qt::TextWordWrap, title);
    y_ += used.height() + 2 * mm_;
    if (!note.isEmpty()) {
      painter_.setFont(body_);
      painter_.drawText(QPointF(area_.right() - bodyMetrics_->horizontalAdvance(note),
                                y_ + bodyMetrics_->ascent()),
                        note);
      y_ += bodyMetrics_->height();
    }
    y_ += 3 * mm_;
    painter_.setPen(QPen(Qt::black, 0.3 * mm_));
    painter_.drawLine(QPointF(area_.left(), y_), QPointF(area_.right(), y_));
    y_ += 4 * mm_;
  }

  // A line of instructions under the heading, if any.
  void Note(const QString& text) {
    if (text.isEmpty()) return;
    painter_.setPen(Qt::black);
    painter_.setFont(body_);
    painter_.drawText(QPointF(area_.left(), y_ + bodyMetrics_->ascent()), text);
    y_ += bodyMetrics_->height() + 3 * mm_;
  }

  Block ProblemBlock(const CheckedProblem& checked) const {
    const Problem& p = *checked.problem;
    Block block;
    const double left = kNumberColumnMm * mm_;
    const double width = area_.width() - left;
    block.texts.push_back({QPointF(0, numberMetrics_->ascent()),
                           QString::number(p.number) + QLatin1Char('.'), &number_});
    double y = Paragraph(block, Text(p.japanese), left, 0, width);
    y += 2 * mm_;
    // The choices, numbered in stored order, boxed and flowed into rows.
    const double pad = kBoxPaddingMm * mm_;
    const double boxHeight = bodyMetrics_->height() + 2 * pad;
    double x = left;
    int index = 0;
    for (std::int32_t slot : checked.answer.filled) {
      const QString label = QString::number(++index);
      const QString choice = Text(p.choices[static_cast<std::size_t>(slot)]);
      const double labelWidth = smallGlyphs_->Covers(label)
                                    ? smallGlyphs_->Advance(label)
                                    : smallMetrics_->horizontalAdvance(label);
      const double choiceWidth = std::min(BodyWidth(choice), width - labelWidth - 4 * pad);
      const double boxWidth = labelWidth + choiceWidth + 3 * pad;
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
    if (index > 0) y += boxHeight;
    y += 3 * mm_;
    // Start, answer line, end; the line gets a row of its own when the two
    // leave it too little room.
    const QString start = Text(p.sentenceStart);
    const QString end = Text(p.sentenceEnd);
    const double lineHeight = bodyMetrics_->height() * 1.6;
    const double baseline = y + lineHeight - bodyMetrics_->descent();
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
    block.lines.emplace_back(lineLeft, rowBaseline + bodyMetrics_->descent(), lineRight,
                             rowBaseline + bodyMetrics_->descent());
    if (!end.isEmpty()) block.texts.push_back(Line(QPointF(lineRight + gap, rowBaseline), end));
    block.height = y + lineHeight + bodyMetrics_->descent();
    return block;
  }

  Block KeyBlock(const CheckedProblem& checked) const {
    Block block;
    const double orderLeft = kNumberColumnMm * mm_;
    const double textLeft = orderLeft + kKeyOrderColumnMm * mm_;
    block.texts.push_back({QPointF(0, numberMetrics_->ascent()),
                           QString::number(checked.problem->number) + QLatin1Char('.'), &number_});
    double orderY = 0;
    for (const QString& line : KeyOrderLines(checked.answer)) {
      // An order too long for its column with the extra choices after it
      // takes a second line for them.
      const qsizetype note = line.indexOf(QChar(u'（'));
      const bool split =
          note > 0 && numberMetrics_->horizontalAdvance(line) > (kKeyOrderColumnMm - 2) * mm_;
      for (const QString& part :
           split ? QStringList{line.left(note), line.mid(note)} : QStringList{line}) {
        block.texts.push_back(
            {QPointF(orderLeft, orderY + numberMetrics_->ascent()), part, &number_});
        orderY += numberMetrics_->height();
      }
    }
    const double textY =
        Paragraph(block, Text(checked.problem->english), textLeft, 0, area_.width() - textLeft);
    block.height = std::max(orderY, textY);
    return block;
  }

  // Places the block whole, on a new page when it does not fit below.
  bool Place(const Block& block) {
    if (y_ > 0 && y_ + block.height > area_.height() && !NewPage()) return false;
    for (const QRectF& box : block.boxes) {
      painter_.setPen(QPen(Qt::black, 0.25 * mm_));
      painter_.drawRect(box.translated(0, y_));
    }
    for (const QLineF& line : block.lines) {
      painter_.setPen(QPen(Qt::black, 0.3 * mm_));
      painter_.drawLine(line.translated(0, y_));
    }
    painter_.setPen(Qt::black);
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
    y_ += block.height + kProblemGapMm * mm_;
    return true;
  }

  bool NewPage() {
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
  QFont MakeFont(const QString& family, double points, bool bold) const {
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
  }

  double BodyWidth(const QString& text) const {
    return bodyGlyphs_->Covers(text) ? bodyGlyphs_->Advance(text)
                                     : bodyMetrics_->horizontalAdvance(text);
  }

  // One line of body text (or of choice numbers) at a baseline.
  Placed Line(QPointF baseline, const QString& text, bool small = false) const {
    const GlyphCache& glyphs = small ? *smallGlyphs_ : *bodyGlyphs_;
    return {baseline, text, small ? &choiceNumber_ : &body_, 0,
            glyphs.Covers(text) ? &glyphs : nullptr};
  }

  // Text from (x, y) in a column of `width`, wrapped only when it must be;
  // returns the y below it.
  double Paragraph(Block& block, const QString& text, double x, double y, double width) const {
    if (bodyGlyphs_->Covers(text)) {
      for (const auto& [begin, end] : bodyGlyphs_->Wrap(text, width)) {
        block.texts.push_back(
            Line(QPointF(x, y + bodyMetrics_->ascent()), text.mid(begin, end - begin)));
        y += bodyMetrics_->height();
      }
      return y;
    }
    if (bodyMetrics_->horizontalAdvance(text) <= width) {
      block.texts.push_back({QPointF(x, y + bodyMetrics_->ascent()), text, &body_});
      return y + bodyMetrics_->height();
    }
    const QRectF used = bodyMetrics_->boundingRect(QRectF(0, 0, width, 1e6),
                                                   Qt::AlignLeft | Qt::TextWordWrap, text);
    block.texts.push_back({QPointF(x, y), text, &body_, width});
    return y + used.height();
  }

  QPagedPaintDevice& device_;
  QPainter& painter_;
  QFont title_, number_, body_, small_, choiceNumber_;
  std::unique_ptr<QFontMetricsF> bodyMetrics_, smallMetrics_, numberMetrics_;
  std::unique_ptr<GlyphCache> bodyGlyphs_, smallGlyphs_;
  double mm_ = 1;
  QRectF area_;
  double y_ = 0;
  int page_ = 1;
};

}  // namespace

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

// The number of a choice as the sheet shows it: counted in stored order.
int ShownNumber(const AnswerSearch& answer, std::int32_t slot) {
  return static_cast<int>(std::find(answer.filled.begin(), answer.filled.end(), slot) -
                          answer.filled.begin() + 1);
}

// "（不要 5）": the choices a one-extra-word problem's order leaves out.
QString ExtraChoicesNote(const AnswerSearch& answer, const ChoiceOrder& order) {
  if (answer.leaveOut == 0) return {};
  QStringList numbers;
  for (std::int32_t slot : LeftOutChoices(answer, order))
    numbers << QString::number(ShownNumber(answer, slot));
  return QStringLiteral("（不要 %1）").arg(numbers.join(QStringLiteral(", ")));
}

// Said once, under the heading, on a sheet with lower-case first words.
QString LowerStartNote(const OutputPlan& plan) {
  for (const CheckedProblem* checked : plan.problems)
    if (checked->answer.lowerStart) return QStringLiteral("文頭にくる語も小文字で示してあります。");
  return {};
}

}  // namespace

QStringList KeyOrderLines(const AnswerSearch& answer) {
  static_assert(ListedOrders >= KeyOrdersShown, "the key shows orders the check listed");
  QStringList lines;
  for (const ChoiceOrder& order : answer.orders) {
    if (lines.size() == KeyOrdersShown - 1 && answer.orderCount > KeyOrdersShown) {
      lines << QStringLiteral("ほか %1 通り")
                   .arg(answer.orderCount - static_cast<std::uint64_t>(lines.size()));
      break;
    }
    QStringList numbers;
    for (std::int32_t slot : order) numbers << QString::number(ShownNumber(answer, slot));
    lines << (numbers.isEmpty() ? QStringLiteral("-") : numbers.join(QLatin1Char('-'))) +
                 ExtraChoicesNote(answer, order);
  }
  return lines;
}

bool PaintWorksheet(QPagedPaintDevice& device, const ProblemSet& set, const SetCheck& check,
                    WorksheetParts parts) {
  return PaintWorksheet(device, set, PlanOutput(check, OutputKind::Worksheet), parts);
}

bool PaintWorksheet(QPagedPaintDevice& device, const ProblemSet& set, const OutputPlan& plan,
                    WorksheetParts parts) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  Sheet sheet(device, painter);
  const QString title = Text(TitleOrFallback(set.title));
  if (parts != WorksheetParts::Key) {
    sheet.Heading(title, QStringLiteral("名前 ____________________"));
    sheet.Note(LowerStartNote(plan));
    for (const CheckedProblem* checked : plan.problems)
      if (!sheet.Place(sheet.ProblemBlock(*checked))) return false;
  }
  if (parts != WorksheetParts::Sheet) {
    if (parts == WorksheetParts::SheetAndKey && !sheet.NewPage()) return false;
    sheet.Heading(title + QStringLiteral("　解答"), QString());
    for (const CheckedProblem* checked : plan.problems)
      if (!sheet.Place(sheet.KeyBlock(*checked))) return false;
  }
  sheet.Footer();
  return painter.end();
}
