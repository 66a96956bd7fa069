#include "publish/output/table_export.h"

#include <xlsxwriter.h>

#include <QChar>
#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "publish/check/status_text.h"
#include "publish/common/cp932_to_utf8.h"
#include "publish/common/formula_guard.h"

namespace {

// The code point that starts at `at` of valid UTF-8, and its length.
std::pair<char32_t, std::size_t> CodeAt(std::string_view utf8, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(utf8[at + k]); };
  const unsigned char b = byte(0);
  if (b < 0x80 || at + 1 >= utf8.size()) return {b, 1};
  if (b < 0xE0) return {static_cast<char32_t>((b & 0x1FU) << 6 | (byte(1) & 0x3FU)), 2};
  if (at + 2 >= utf8.size()) return {b, 1};
  return {static_cast<char32_t>((b & 0x0FU) << 12 | (byte(1) & 0x3FU) << 6 | (byte(2) & 0x3FU)), 3};
}

// The text without the blanks QString::trimmed() takes off either end.
std::string_view Trimmed(std::string_view utf8) {
  std::size_t begin = 0;
  std::size_t end = utf8.size();
  while (begin < end) {
    const auto [code, length] = CodeAt(utf8, begin);
    if (!QChar::isSpace(code)) break;
    begin += length;
  }
  while (end > begin) {
    std::size_t last = end - 1;
    while (last > begin && (static_cast<unsigned char>(utf8[last]) & 0xC0U) == 0x80) --last;
    if (!QChar::isSpace(CodeAt(utf8, last).first)) break;
    end = last;
  }
  return utf8.substr(begin, end - begin);
}

// Characters as a spreadsheet counts them (UTF-16 units: code page 932
// holds nothing beyond the basic plane) and as wide as they show: a
// full-width character takes two.
std::size_t Characters(std::string_view utf8) {
  std::size_t count = 0;
  for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0U) != 0x80;
  return count;
}
double DisplayWidth(std::string_view utf8) {
  double width = 0;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto [code, length] = CodeAt(utf8, at);
    width += code >= 0x1100 ? 2.0 : 1.0;
    at += length;
  }
  return width;
}

// A column as a spreadsheet names it: A to Z, then AA.
QString ColumnLetters(std::size_t column) {
  QString letters;
  for (std::size_t n = column + 1; n > 0; n = (n - 1) / 26)
    letters.prepend(QChar(static_cast<char16_t>(u'A' + (n - 1) % 26)));
  return letters;
}

constexpr std::array<std::string_view, 17> kHeader = {
    "番号",    "和文",       "英文",    "区切り",  "文頭",    "文末",
    "不要語",  "文頭小文字", "選択肢1", "選択肢2", "選択肢3", "選択肢4",
    "選択肢5", "選択肢6",    "選択肢7", "判定",    "規則"};
constexpr std::string_view kSeparator = " / ";

// The title row and the header come before the problems.
constexpr std::size_t kHeadRows = 2;

// The cells of one row at a time, in UTF-8, made in one reused buffer:
// each cell is followed there by a NUL, for a writer that wants C strings.
// The cells live until the next row is made.
class RowCells {
 public:
  RowCells(const ProblemSet& set, const SetCheck& check) : set_(set), check_(check) {
    for (std::size_t k = 0; k < statuses_.size(); ++k)
      statuses_[k] =
          StatusText(k < 3 ? std::optional<Severity>(static_cast<Severity>(k)) : std::nullopt)
              .toStdString();
  }

  std::span<const std::string_view> Title() {
    Begin();
    text_.append(TitleCell().toStdString());
    Next();
    AppendCp932AsUtf8(set_.title, text_);
    return Finish();
  }

  std::span<const std::string_view> Header() {
    Begin();
    for (std::size_t c = 0; c < kHeader.size(); ++c) {
      if (c > 0) Next();
      text_.append(kHeader[c]);
    }
    return Finish();
  }

  std::span<const std::string_view> Problem(std::size_t index) {
    const ::Problem& p = set_.problems[index];
    const CheckedProblem& checked = check_.problems[index];
    const bool answered = !checked.answer.None();
    Begin();
    text_.append(std::to_string(p.number));
    Next();
    AppendCp932AsUtf8(p.japanese(), text_);
    Next();
    AppendCp932AsUtf8(p.english(), text_);
    Next();
    // The marking of the first answer order, and whether it starts with a
    // choice in lower case rather than the sentence start, as the editor's
    // 文頭も小文字 makes it.
    bool lowerStart = false;
    if (answered) {
      const std::size_t startAt = text_.size();
      AppendTrimmed(p.sentenceStart());
      bool first = text_.size() == startAt;
      const bool noStart = first;
      for (const std::int32_t slot : checked.answer.orders.front()) {
        if (!first) text_.append(kSeparator);
        const std::size_t at = text_.size();
        AppendTrimmed(p.choice(static_cast<std::size_t>(slot)));
        if (noStart && first) {
          const std::string_view word = std::string_view(text_).substr(at);
          const bool pronounI = word == "I" || word.starts_with("I ") || word.starts_with("I'");
          lowerStart = !word.empty() && (!(word[0] >= 'A' && word[0] <= 'Z') || pronounI);
        }
        first = false;
      }
      const std::size_t endAt = text_.size();
      text_.append(kSeparator);
      AppendTrimmed(p.sentenceEnd());
      if (text_.size() == endAt + kSeparator.size())
        text_.resize(endAt);
      else
        text_ += '|';
    }
    Next();
    AppendCp932AsUtf8(p.sentenceStart(), text_);
    Next();
    AppendCp932AsUtf8(p.sentenceEnd(), text_);
    Next();
    // The choices the first answer order leaves out.
    if (answered) {
      const auto& order = checked.answer.orders.front();
      bool first = true;
      for (const std::int8_t slot : checked.answer.filled) {
        if (std::find(order.begin(), order.end(), slot) != order.end()) continue;
        if (!first) text_.append(kSeparator);
        first = false;
        AppendTrimmed(p.choice(static_cast<std::size_t>(slot)));
      }
    }
    Next();
    if (lowerStart) text_.append(LowerStartMark().toStdString());
    for (const std::string_view choice : p.choices()) {
      Next();
      AppendCp932AsUtf8(choice, text_);
    }
    Next();
    const std::optional<Severity> worst = check_.WorstOf(index);
    text_.append(statuses_[worst ? static_cast<std::size_t>(*worst) : 3]);
    Next();
    // The rules, each once, in the order found; their names are ASCII.
    const std::size_t rulesAt = text_.size();
    for (const Finding& finding : check_.FindingsOf(index)) {
      if (ContainsWord(std::string_view(text_).substr(rulesAt), finding.rule)) continue;
      if (text_.size() > rulesAt) text_ += ' ';
      text_.append(finding.rule);
    }
    return Finish();
  }

 private:
  static bool ContainsWord(std::string_view words, std::string_view word) {
    for (std::size_t at = 0; at <= words.size();) {
      const std::size_t end = std::min(words.find(' ', at), words.size());
      if (words.substr(at, end - at) == word) return true;
      at = end + 1;
    }
    return false;
  }

  void Begin() {
    text_.clear();
    ends_.clear();
  }
  void Next() {
    ends_.push_back(text_.size());
    text_ += '\0';
  }
  std::span<const std::string_view> Finish() {
    Next();
    cells_.clear();
    std::size_t begin = 0;
    for (const std::size_t end : ends_) {
      cells_.emplace_back(text_.data() + begin, end - begin);
      begin = end + 1;
    }
    return cells_;
  }
  // The field decoded, the blanks at either end left out.
  void AppendTrimmed(std::string_view cp932) {
    const std::size_t at = text_.size();
    AppendCp932AsUtf8(cp932, text_);
    const std::string_view all = std::string_view(text_).substr(at);
    const std::string_view kept = Trimmed(all);
    if (kept.size() == all.size()) return;
    std::memmove(text_.data() + at, kept.data(), kept.size());
    text_.resize(at + kept.size());
  }

  const ProblemSet& set_;
  const SetCheck& check_;
  std::array<std::string, 4> statuses_;
  std::string text_;
  std::vector<std::size_t> ends_;
  std::vector<std::string_view> cells_;
};

// Every row of the table in order: title, header, the chosen problems.
template <class EachRow>
bool ForEachRow(const ProblemSet& set, const SetCheck& check, const ProblemChoice& chosen,
                EachRow&& each) {
  RowCells cells(set, check);
  if (!each(cells.Title()) || !each(cells.Header())) return false;
  for (std::size_t i = 0; i < set.problems.size(); ++i) {
    if (!chosen.All() && !chosen.Has(set.problems[i].number)) continue;
    if (!each(cells.Problem(i))) return false;
  }
  return true;
}

// Bytes go out in large writes through one reused buffer.
constexpr std::size_t kChunk = std::size_t{1} << 20;

bool WriteAll(QIODevice& device, std::string_view bytes) {
  return device.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
         static_cast<qint64>(bytes.size());
}

bool WriteCsv(const ProblemSet& set, const SetCheck& check, const ProblemChoice& chosen,
              QIODevice& device) {
  std::string chunk;
  chunk.reserve(kChunk + (kChunk >> 4));
  chunk = "\xEF\xBB\xBF";
  const bool rows = ForEachRow(set, check, chosen, [&](std::span<const std::string_view> row) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c > 0) chunk += ',';
      AppendCsvCell(chunk, row[c]);
    }
    chunk += "\r\n";
    if (chunk.size() < kChunk) return true;
    const bool written = WriteAll(device, chunk);
    chunk.clear();
    return written;
  });
  return rows && WriteAll(device, chunk);
}

// libxlsxwriter writes to a path of its own choosing. The workbook is made
// in a temporary file beside the output (on the same disk, so that a full
// disk shows here), then copied onto the device in large pieces, so the
// workbook still reaches its target through the one safe output write.
QString ScratchFolder(QIODevice& device) {
  if (const auto* file = qobject_cast<QFileDevice*>(&device); file && !file->fileName().isEmpty())
    return QFileInfo(file->fileName()).absolutePath();
  return QDir::tempPath();
}

bool CopyFileOnto(const QString& path, QIODevice& device, QString& error) {
  QFile made(path);
  if (!made.open(QIODevice::ReadOnly)) {
    error = made.errorString();
    return false;
  }
  std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(kChunk);
  for (;;) {
    const qint64 got = made.read(buffer.get(), static_cast<qint64>(kChunk));
    if (got < 0) {
      error = made.errorString();
      return false;
    }
    if (got == 0) return true;
    if (!WriteAll(device, std::string_view(buffer.get(), static_cast<std::size_t>(got))))
      return false;
  }
}

QString SheetName(const QString& given) {
  // A sheet name holds at most 31 characters and none of []:*?/\ .
  QString name = given;
  for (const QChar bad : {u'[', u']', u':', u'*', u'?', u'/', u'\\'}) name.replace(bad, u'_');
  name = name.trimmed().left(31);
  return name.isEmpty() ? QStringLiteral("Sheet1") : name;
}

bool WriteXlsx(const ProblemSet& set, const SetCheck& check, const TableOptions& options,
               QIODevice& device, QString& error) {
  QTemporaryFile scratch(ScratchFolder(device) + QStringLiteral("/.quorvel-table-XXXXXX.xlsx"));
  if (!scratch.open()) {
    error = scratch.errorString();
    return false;
  }
  scratch.close();
  const QByteArray scratchName = QFile::encodeName(scratch.fileName());
  lxw_workbook_options workbookOptions{};
  // One row in memory at a time, the rest in libxlsxwriter's own temporary files.
  workbookOptions.constant_memory = LXW_TRUE;
  lxw_workbook* workbook = workbook_new_opt(scratchName.constData(), &workbookOptions);
  if (workbook == nullptr) {
    error = QStringLiteral("cannot create the workbook");
    return false;
  }
  lxw_worksheet* sheet =
      workbook_add_worksheet(workbook, SheetName(options.sheetName).toUtf8().constData());
  lxw_format* bold = workbook_add_format(workbook);
  format_set_bold(bold);
  lxw_format* text = workbook_add_format(workbook);
  format_set_num_format(text, "@");
  std::vector<double> widths(kHeader.size(), 4.0);
  // The first cell the writer refused: a workbook without it is no whole table.
  lxw_error refused = LXW_NO_ERROR;
  lxw_row_t row = 0;
  ForEachRow(set, check, options.chosen, [&](std::span<const std::string_view> cells) {
    // The problems' numbers are numbers; the header is bold.
    lxw_format* format = row == 1 ? bold : text;
    for (std::size_t c = 0; c < cells.size(); ++c) {
      const auto column = static_cast<lxw_col_t>(c);
      lxw_error written = LXW_NO_ERROR;
      if (row >= kHeadRows && c == 0) {
        written = worksheet_write_number(sheet, row, column, std::strtod(cells[c].data(), nullptr),
                                         nullptr);
      } else if (!cells[c].empty()) {
        // Each cell is followed by a NUL in the row's buffer.
        written = worksheet_write_string(sheet, row, column, cells[c].data(), format);
      }
      if (refused == LXW_NO_ERROR) refused = written;
      // A long title may run on over the empty cells beside it.
      if (row == 0 || c >= widths.size()) continue;
      widths[c] = std::max(widths[c], DisplayWidth(cells[c]) + 2.0);
    }
    if (row == 0) worksheet_write_string(sheet, 0, 0, cells[0].data(), bold);
    ++row;
    return true;
  });
  for (std::size_t c = 0; c < widths.size(); ++c)
    worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                         std::min(widths[c], 80.0), nullptr);
  worksheet_freeze_panes(sheet, kHeadRows, 0);
  const lxw_error closed = workbook_close(workbook);
  if (refused != LXW_NO_ERROR || closed != LXW_NO_ERROR) {
    error = QString::fromUtf8(lxw_strerror(refused != LXW_NO_ERROR ? refused : closed));
    return false;
  }
  return CopyFileOnto(scratch.fileName(), device, error);
}

QString CellLimitMessage(std::size_t sheetRow, std::size_t column, std::size_t characters) {
  const QString name = column < kHeader.size()
                           ? QString::fromUtf8(kHeader[column].data(),
                                               static_cast<qsizetype>(kHeader[column].size()))
                           : QString();
  return QStringLiteral(
             "row %1, column %2 (%3) holds %4 characters, but a cell of a sheet "
             "holds %5; a .csv table holds it whole")
      .arg(sheetRow)
      .arg(ColumnLetters(column))
      .arg(name)
      .arg(characters)
      .arg(kCellCharacters);
}

}  // namespace

void AppendCsvCell(std::string& out, std::string_view utf8) {
  // Read as text by a spreadsheet, never as a formula.
  const bool guard = formula_guard::NeedsGuard(utf8);
  const bool quote = utf8.find_first_of(",\"\n\r\t") != std::string_view::npos;
  if (!quote) {
    if (guard) out += '\'';
    out.append(utf8);
    return;
  }
  out += '"';
  if (guard) out += '\'';
  for (const char c : utf8) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

std::size_t TableRowCount(const ProblemSet& set, const ProblemChoice& chosen) {
  if (chosen.All()) return set.problems.size();
  return static_cast<std::size_t>(
      std::count_if(set.problems.begin(), set.problems.end(),
                    [&](const Problem& p) { return chosen.Has(p.number); }));
}

bool WriteTable(const ProblemSet& set, const SetCheck& check, TableFormat format, QIODevice& device,
                QString& error, const TableOptions& options) {
  if (format == TableFormat::Csv) return WriteCsv(set, check, options.chosen, device);
  return WriteXlsx(set, check, options, device, error);
}

std::optional<QString> SheetRowsFailure(std::size_t problems) {
  if (problems + kHeadRows <= kSheetRows) return std::nullopt;
  return QStringLiteral(
             "%1 problems need %2 rows with the title and the header, but a sheet holds %3; "
             "a .csv table holds them all")
      .arg(problems)
      .arg(problems + kHeadRows)
      .arg(kSheetRows);
}

std::optional<QString> XlsxLimitFailure(const ProblemSet& set, const SetCheck& check,
                                        const ProblemChoice& chosen) {
  if (std::optional<QString> rows = SheetRowsFailure(TableRowCount(set, chosen))) return rows;
  // A character takes at least one byte of code page 932, and a marking
  // adds a few between the problem's own fields: only a row of that many
  // bytes can hold a cell that is too long, and only such a row is made.
  constexpr std::size_t kMarks = 4 * 9;
  RowCells cells(set, check);
  if (set.title.size() > kCellCharacters) {
    const std::size_t title = Characters(cells.Title()[1]);
    if (title > kCellCharacters)
      return QStringLiteral(
                 "the title holds %1 characters, but a cell of a sheet holds %2; a .csv table "
                 "holds it whole")
          .arg(title)
          .arg(kCellCharacters);
  }
  std::size_t row = 0;
  for (std::size_t i = 0; i < set.problems.size(); ++i) {
    if (!chosen.All() && !chosen.Has(set.problems[i].number)) continue;
    ++row;
    std::size_t bytes = kMarks;
    for (const std::string_view field : set.problems[i].fields()) bytes += field.size();
    if (bytes <= kCellCharacters) continue;
    const std::span<const std::string_view> made = cells.Problem(i);
    for (std::size_t c = 0; c < made.size(); ++c)
      if (const std::size_t characters = Characters(made[c]); characters > kCellCharacters)
        return CellLimitMessage(row + kHeadRows, c, characters);
  }
  return std::nullopt;
}
