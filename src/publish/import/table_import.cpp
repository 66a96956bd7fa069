#include "publish/import/table_import.h"

#include <QCoreApplication>
#include <QStringList>
#include <QStringView>
#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <utility>

#include "choices/split_delimiter.h"
#include "platform/cp932.h"
#include "publish/check/answer_giveaway.h"
#include "publish/check/answer_order.h"
#include "publish/common/formula_guard.h"
#include "publish/common/huge_pages.h"
#include "publish/import/utf8_to_cp932.h"
#include "publish/set/byte_words.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The columns a header can name.
enum class Column { Japanese, English, Marked, Start, End, Extra, LowerStart, Choice1 };

struct Columns {
  std::optional<std::size_t> japanese, english, marked, start, end, extra, lowerStart;
  std::array<std::optional<std::size_t>, ChoiceCount> choices;
  std::vector<QString> names;  // the header's own text, for messages

  bool HasChoices() const {
    return std::all_of(choices.begin(), choices.end(), [](const auto& c) { return c.has_value(); });
  }
};

QString Normal(QString name) {
  name = name.trimmed().toLower();
  name.remove(QLatin1Char(' '));
  name.remove(QChar(0x3000));
  name.remove(QLatin1Char('_'));
  return name;
}

// Which column a header cell names, if any (choice k as Choice1 + k).
std::optional<std::int32_t> ColumnNamed(const QString& cell) {
  static const std::map<QString, Column> names{
      {QStringLiteral("和文"), Column::Japanese},
      {QStringLiteral("日本語"), Column::Japanese},
      {QStringLiteral("日本文"), Column::Japanese},
      {QStringLiteral("japanese"), Column::Japanese},
      {QStringLiteral("英文"), Column::English},
      {QStringLiteral("英語"), Column::English},
      {QStringLiteral("english"), Column::English},
      {QStringLiteral("区切り"), Column::Marked},
      {QStringLiteral("marked"), Column::Marked},
      {QStringLiteral("文頭"), Column::Start},
      {QStringLiteral("start"), Column::Start},
      {QStringLiteral("文末"), Column::End},
      {QStringLiteral("end"), Column::End},
      {QStringLiteral("不要語"), Column::Extra},
      {QStringLiteral("extra"), Column::Extra},
      {QStringLiteral("文頭小文字"), Column::LowerStart},
      {QStringLiteral("文頭も小文字"), Column::LowerStart},
      {QStringLiteral("lowerstart"), Column::LowerStart},
  };
  const QString n = Normal(cell);
  if (const auto it = names.find(n); it != names.end())
    return static_cast<std::int32_t>(it->second);
  // 選択枝 is how tables written by earlier versions head these columns.
  for (const QString& prefix :
       {QStringLiteral("選択肢"), QStringLiteral("選択枝"), QStringLiteral("choice")}) {
    if (n.size() == prefix.size() + 1 && n.startsWith(prefix)) {
      const QChar digit = n.back();
      if (digit >= QLatin1Char('1') && digit <= QLatin1Char('7'))
        return static_cast<std::int32_t>(Column::Choice1) + (digit.unicode() - u'1');
    }
  }
  return std::nullopt;
}

QString CellText(const CsvTable& table, std::string_view cell) {
  return table.Encoding() == TableEncoding::Utf8
             ? QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size()))
             : cp932::Decode(cell);
}

// The title of a first row 題名 | TITLE, as `table` writes it.
std::optional<QString> TitleRow(const CsvTable& table) {
  if (table.RowCount() == 0) return std::nullopt;
  const QString first = Normal(CellText(table, table.Cell(0, 0)));
  if (first != QStringLiteral("題名") && first != QLatin1String("title")) return std::nullopt;
  // A title that looks like a formula comes with the apostrophe `table` gave it.
  return CellText(table, formula_guard::Unguarded(table.Cell(0, 1)));
}

// Whether a 文頭小文字 cell asks for a lower-case start: any mark but a
// blank or a plain "no".
std::optional<bool> LowerStartMark(const QString& cell) {
  const QString mark = Normal(cell);
  if (mark.isEmpty()) return std::nullopt;
  static const QStringList no{
      QStringLiteral("×"),      QStringLiteral("✕"),  QStringLiteral("x"),
      QStringLiteral("0"),      QStringLiteral("no"), QStringLiteral("false"),
      QStringLiteral("いいえ"), QStringLiteral("-"),  QStringLiteral("－")};
  return !no.contains(mark);
}

// Reads the first row as a header when it names the Japanese and the
// English column (or at least two known columns, to say what is missing).
std::optional<Columns> HeaderColumns(const CsvTable& table, std::int32_t headerRow) {
  if (table.RowCount() <= headerRow) return std::nullopt;
  Columns columns;
  int known = 0;
  const std::span<const std::string_view> row = table.Row(headerRow);
  for (std::size_t c = 0; c < row.size(); ++c) {
    const QString text = CellText(table, row[c]);
    columns.names.push_back(text.trimmed());
    const std::optional<std::int32_t> named = ColumnNamed(text);
    if (!named) continue;
    ++known;
    const auto set = [&](std::optional<std::size_t>& slot) {
      if (!slot) slot = c;
    };
    switch (static_cast<Column>(std::min(*named, static_cast<std::int32_t>(Column::Choice1)))) {
      case Column::Japanese:
        set(columns.japanese);
        break;
      case Column::English:
        set(columns.english);
        break;
      case Column::Marked:
        set(columns.marked);
        break;
      case Column::Start:
        set(columns.start);
        break;
      case Column::End:
        set(columns.end);
        break;
      case Column::Extra:
        set(columns.extra);
        break;
      case Column::LowerStart:
        set(columns.lowerStart);
        break;
      case Column::Choice1:
        set(columns.choices[static_cast<std::size_t>(*named -
                                                     static_cast<std::int32_t>(Column::Choice1))]);
        break;
    }
  }
  const bool both = columns.japanese && (columns.english || columns.marked);
  if (!both && known < 2) return std::nullopt;
  return columns;
}

QString ColumnLetters(std::size_t column) {
  QString letters;
  std::size_t n = column + 1;
  while (n > 0) {
    letters.prepend(QChar(static_cast<char16_t>(u'A' + (n - 1) % 26)));
    n = (n - 1) / 26;
  }
  return letters;
}

// --- code page 932 text ---------------------------------------------------

// `Ascii`: the text is known to hold no byte above 0x7F, so every character
// is one byte and only ASCII blanks are blanks; the same answers, sooner.

template <bool Ascii = false>
std::size_t CharBytes(std::string_view text, std::size_t at) {
  if constexpr (Ascii) return 1;
  return cp932::IsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

template <bool Ascii = false>
bool IsBlankAt(std::string_view text, std::size_t at) {
  const char c = text[at];
  if (c == ' ' || c == '\t') return true;
  if constexpr (Ascii) return false;
  return static_cast<unsigned char>(c) == 0x81 && at + 1 < text.size() &&
         static_cast<unsigned char>(text[at + 1]) == 0x40;
}

bool IsAsciiBlank(char c) { return c == ' ' || c == '\t'; }

template <bool Ascii = false>
std::string_view Trim(std::string_view text) {
  std::size_t first = 0;
  while (first < text.size() && IsBlankAt<Ascii>(text, first))
    first += CharBytes<Ascii>(text, first);
  text.remove_prefix(first);
  // From the back, ASCII blanks can be taken off as they are: no byte below
  // 0x40 ends a double-byte character. A last 0x81 0x40 may be the second
  // half of one character and the first of the next, so the text is then
  // walked from its start.
  while (!text.empty() && IsAsciiBlank(text.back())) text.remove_suffix(1);
  if constexpr (Ascii) return text;
  if (text.size() < 2 || static_cast<unsigned char>(text[text.size() - 2]) != 0x81 ||
      static_cast<unsigned char>(text.back()) != 0x40)
    return text;
  std::size_t last = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t size = CharBytes(text, at);
    if (!IsBlankAt(text, at)) last = at + size;
    at += size;
  }
  return text.substr(0, last);
}

bool IsBlankText(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); at += CharBytes(text, at))
    if (!IsBlankAt(text, at)) return false;
  return true;
}

template <bool Ascii = false>
bool IsCharStart(std::string_view text, std::size_t at) {
  if constexpr (Ascii) return at <= text.size();
  std::size_t k = 0;
  while (k < at) k += CharBytes(text, k);
  return k == at;
}

// Whether a byte of `text` is 0x80 or above, as every lead byte is.
bool HasHighByte(std::string_view text) {
  std::uint64_t all = 0;
  std::size_t k = 0;
  for (; k + 8 <= text.size(); k += 8) all |= byte_words::Load(text.data() + k);
  for (; k < text.size(); ++k) all |= static_cast<unsigned char>(text[k]);
  return (all & 0x8080808080808080ULL) != 0;
}

// No second byte of a code page 932 character is below 0x40, so such a mark
// can be searched for as a byte.
constexpr bool NoTrailByte(char mark) { return static_cast<unsigned char>(mark) < 0x40; }
static_assert(NoTrailByte(PhraseMark));

template <bool Ascii = false>
std::optional<std::size_t> FindMark(std::string_view text, char mark) {
  const std::size_t found = text.find(mark);
  if (found == std::string_view::npos) return std::nullopt;
  if (Ascii || NoTrailByte(mark) || !HasHighByte(text.substr(0, found))) return found;
  for (std::size_t at = 0; at < text.size(); at += CharBytes(text, at))
    if (text[at] == mark) return at;
  return std::nullopt;
}

// Whether the "/" at `at` is a phrase mark: one with a blank, or the
// text's edge, on each side. "and/or", "9/10" and "km/h" are words. A "/"
// is never the second byte of a double-byte character, so it always
// starts one.
template <bool Ascii = false>
bool IsPhraseMarkAt(std::string_view text, std::size_t at) {
  if (text[at] != PhraseMark) return false;
  if (at + 1 < text.size() && !IsBlankAt<Ascii>(text, at + 1)) return false;
  if (at == 0 || IsAsciiBlank(text[at - 1])) return true;
  if constexpr (Ascii) return false;
  // A full-width blank right before it, whose 0x81 is no second byte.
  if (at < 2 || static_cast<unsigned char>(text[at - 2]) != 0x81 ||
      static_cast<unsigned char>(text[at - 1]) != 0x40)
    return false;
  // Read backwards, so a long cell is not walked from its start for each
  // mark: a byte that cannot lead ends a character, and the lead bytes
  // after it pair off, so the 0x81 starts one after an even number of them.
  std::size_t leads = 0;
  while (leads < at - 2 && cp932::IsLeadByte(static_cast<unsigned char>(text[at - 3 - leads])))
    ++leads;
  return leads % 2 == 0;
}

// The first phrase mark at or after `from`, or npos.
template <bool Ascii = false>
std::size_t FindPhraseMark(std::string_view text, std::size_t from = 0) {
  for (std::size_t at = text.find(PhraseMark, from); at != std::string_view::npos;
       at = text.find(PhraseMark, at + 1))
    if (IsPhraseMarkAt<Ascii>(text, at)) return at;
  return std::string_view::npos;
}

// The last phrase mark, or npos.
template <bool Ascii = false>
std::size_t FindLastPhraseMark(std::string_view text) {
  for (std::size_t at = text.rfind(PhraseMark); at != std::string_view::npos;
       at = at == 0 ? std::string_view::npos : text.rfind(PhraseMark, at - 1))
    if (IsPhraseMarkAt<Ascii>(text, at)) return at;
  return std::string_view::npos;
}

// The bytes of the closing punctuation at the end of `text`: . ? ! and
// their full-width forms.
template <bool Ascii = false>
std::size_t ClosingPunctuationBytes(std::string_view text) {
  if constexpr (Ascii) {
    std::size_t bytes = 0;
    while (bytes < text.size() &&
           (text[text.size() - bytes - 1] == '.' || text[text.size() - bytes - 1] == '?' ||
            text[text.size() - bytes - 1] == '!'))
      ++bytes;
    return bytes;
  }
  std::size_t from = text.size();
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t size = CharBytes(text, at);
    const std::string_view c = text.substr(at, size);
    const bool closing =
        c == "." || c == "?" || c == "!" || c == "\x81\x44" || c == "\x81\x48" || c == "\x81\x49";
    if (!closing)
      from = text.size();
    else if (from == text.size())
      from = at;
    at += size;
  }
  return text.size() - from;
}

// Whether every ASCII byte is a character of code page 932 as iconv reads
// it, so that an ASCII cell of a Shift_JIS table needs no look.
bool AsciiIsCp932() {
  static const bool all = [] {
    for (int b = 0; b < 0x80; ++b) {
      const char c = static_cast<char>(b);
      if (cp932::DecodeChar(std::string_view(&c, 1)) == cp932::InvalidMark) return false;
    }
    return true;
  }();
  return all;
}

// Whether a cell is all ASCII, and whether it holds a line break: one pass
// over it, sixteen bytes at a time where the processor compares them at once.
struct CellLook {
  bool ascii = true;
  bool lineBreak = false;
  bool nul = false;
};

CellLook LookAt(std::string_view cell) {
  const char* const data = cell.data();
  const std::size_t n = cell.size();
  std::uint64_t all = 0;
  std::uint64_t breaks = 0;
  std::uint64_t nuls = 0;
  const auto word = [&](std::size_t at) {
    const std::uint64_t bytes = byte_words::Load(data + at);
    all |= bytes;
    breaks |= byte_words::BytesEqual(bytes, '\r') | byte_words::BytesEqual(bytes, '\n');
    nuls |= byte_words::ZeroBytes(bytes);
  };
  // The last block or word of a cell overlaps the one before it rather
  // than leaving bytes to a loop of their own: looking twice at a byte
  // changes neither answer.
  if (n >= 16) {
#ifdef __SSE2__
    __m128i high = _mm_setzero_si128();
    __m128i found = _mm_setzero_si128();
    __m128i zeros = _mm_setzero_si128();
    const __m128i crs = _mm_set1_epi8('\r');
    const __m128i lfs = _mm_set1_epi8('\n');
    const __m128i nul = _mm_setzero_si128();
    const auto block = [&](std::size_t at) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
      high = _mm_or_si128(high, bytes);
      found =
          _mm_or_si128(found, _mm_or_si128(_mm_cmpeq_epi8(bytes, crs), _mm_cmpeq_epi8(bytes, lfs)));
      zeros = _mm_or_si128(zeros, _mm_cmpeq_epi8(bytes, nul));
    };
    for (std::size_t k = 0; k + 16 <= n; k += 16) block(k);
    block(n - 16);
    if (_mm_movemask_epi8(high) != 0) all = 0x80;
    breaks = static_cast<std::uint64_t>(_mm_movemask_epi8(found));
    nuls = static_cast<std::uint64_t>(_mm_movemask_epi8(zeros));
#else
    for (std::size_t k = 0; k + 8 <= n; k += 8) word(k);
    word(n - 8);
#endif
  } else if (n >= 8) {
    word(0);
    word(n - 8);
  } else {
    for (std::size_t k = 0; k < n; ++k) {
      const char c = data[k];
      all |= static_cast<unsigned char>(c);
      breaks |= static_cast<std::uint64_t>(c == '\r' || c == '\n');
      nuls |= static_cast<std::uint64_t>(c == '\0');
    }
  }
  return {(all & 0x8080808080808080ULL) == 0, breaks != 0, nuls != 0};
}

// --- one row --------------------------------------------------------------

// The code page 932 text of a row's cells where it is not the table's own
// bytes: converted cells, cells whose line breaks became blanks, a phrase
// in lower case. One buffer serves every row; it is made large enough for
// the row before any view into it is taken, so no view moves while the row
// lives, and it is never cleared, as every byte is written before it is read.
class RowText {
 public:
  void Start(std::span<const std::string_view> cells) {
    std::size_t bytes = 64;
    for (const std::string_view cell : cells) bytes += cell.size();
    if (bytes > capacity_) {
      capacity_ = std::max(bytes, capacity_ * 2);
      buffer_ = std::make_unique_for_overwrite<char[]>(capacity_);
    }
    used_ = 0;
    spill_.clear();
  }

  // Room for `bytes` bytes, of which Keep() keeps the first ones written.
  char* Room(std::size_t bytes) {
    if (capacity_ - used_ >= bytes) {
      room_ = buffer_.get() + used_;
      inBuffer_ = true;
    } else {
      // Never for a row's own cells; a spilled text keeps a buffer of its own.
      room_ = spill_.emplace_back(std::make_unique_for_overwrite<char[]>(bytes)).get();
      inBuffer_ = false;
    }
    return room_;
  }
  std::string_view Keep(std::size_t bytes) {
    if (inBuffer_) used_ += bytes;
    kept_ = room_;
    keptBytes_ = bytes;
    return {room_, bytes};
  }

  std::string_view Copy(std::string_view text) {
    char* const to = Room(text.size());
    if (!text.empty()) std::memcpy(to, text.data(), text.size());
    return Keep(text.size());
  }
  // The text where it may be written over: in place when it is the text
  // kept last, else a copy.
  char* Writable(std::string_view text) {
    if (text.data() != kept_ || text.size() != keptBytes_) Copy(text);
    return kept_;
  }

 private:
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t used_ = 0;
  std::deque<std::unique_ptr<char[]>> spill_;
  char* room_ = nullptr;
  bool inBuffer_ = true;
  char* kept_ = nullptr;
  std::size_t keptBytes_ = 0;
};

class RowImport {
 public:
  RowImport(const CsvTable& table, std::int32_t row, const std::vector<QString>& names,
            std::vector<Finding>& findings, RowText& text, Utf8ToCp932& encoder)
      : table_(table),
        cells_(table.Row(row)),
        row_(row),
        names_(names),
        findings_(findings),
        text_(text),
        encoder_(encoder) {}

  bool Failed() const { return failed_; }
  RowText& Text() { return text_; }

  void Error(std::string_view rule, const QString& message) {
    findings_.push_back({Severity::Error, rule, row_ + 1, message});
    failed_ = true;
  }

  // The cell in code page 932, line breaks made blanks; nothing (and an
  // error) when it holds a character that code page 932 lacks.
  std::string_view Cell(std::optional<std::size_t> column) {
    bool ascii = false;
    return Cell(column, ascii);
  }
  // The same, and whether the cell is known to be all ASCII (a cell that
  // is not may still turn out so).
  std::string_view Cell(std::optional<std::size_t> column, bool& ascii) {
    ascii = true;
    if (!column) return {};
    const std::string_view raw =
        formula_guard::Unguarded(*column < cells_.size() ? cells_[*column] : std::string_view{});
    const auto [rawAscii, lineBreak, nul] = LookAt(raw);
    ascii = rawAscii;
    if (nul) {
      // The editor reads a set only up to its first NUL byte: every problem
      // after this one would be lost.
      Error(import_rule::Nul,
            QCoreApplication::translate(
                "TableImport",
                "%1 holds a NUL byte (0x00) at byte %2 (the problem file would end there)")
                .arg(ColumnName(*column), QString::number(raw.find('\0') + 1)));
      return {};
    }
    std::optional<std::string_view> bytes = Convert(raw, *column, ascii);
    if (!bytes) return {};
    // CR and LF are the same bytes after the conversion.
    if (lineBreak) {
      // Joined in place: the text only gets shorter.
      const std::string_view from = *bytes;
      char* const out = text_.Writable(from);
      std::size_t size = 0;
      for (std::size_t at = 0; at < from.size(); ++at) {
        const char c = from[at];
        if (c == '\r' && at + 1 < from.size() && from[at + 1] == '\n') continue;
        out[size++] = c == '\r' || c == '\n' ? ' ' : c;
      }
      findings_.push_back(
          {Severity::Warning, import_rule::LineBreak, row_ + 1,
           QCoreApplication::translate(
               "TableImport",
               "the line breaks in %1 became blanks (a field of a problem file is one line)")
               .arg(ColumnName(*column))});
      bytes = std::string_view(out, size);
    }
    return *bytes;
  }

  QString ColumnName(std::size_t column) const {
    const QString letters = ColumnLetters(column);
    if (column < names_.size() && !names_[column].isEmpty())
      return QCoreApplication::translate("TableImport", "column %1 (%2)")
          .arg(letters, names_[column]);
    return QCoreApplication::translate("TableImport", "column %1").arg(letters);
  }

 private:
  std::optional<std::string_view> Convert(std::string_view raw, std::size_t column, bool ascii) {
    if (table_.Encoding() == TableEncoding::Cp932) {
      if (ascii && AsciiIsCp932()) return raw;
      for (std::size_t at = 0; at < raw.size();) {
        const std::string_view rest = raw.substr(at);
        if (cp932::DecodeChar(rest) == cp932::InvalidMark) {
          Error(import_rule::Encoding,
                QCoreApplication::translate("TableImport",
                                            "byte %2 (0x%3) of %1 is no Shift_JIS character")
                    .arg(ColumnName(column), QString::number(at + 1),
                         QStringLiteral("%1").arg(static_cast<unsigned char>(raw[at]), 2, 16,
                                                  QLatin1Char('0'))));
          return std::nullopt;
        }
        at += static_cast<std::size_t>(cp932::CharLength(rest));
      }
      return raw;
    }
    // ASCII is the same bytes in code page 932; only other text is converted.
    if (ascii) return raw;
    if (const std::optional<std::size_t> written = encoder_.Write(raw, text_.Room(raw.size())))
      return text_.Keep(*written);
    // The slow way, through Unicode text, to say which character fails.
    const QString text = QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
    if (std::optional<AnsiString> bytes = cp932::Encode(text)) return text_.Copy(*bytes);
    for (qsizetype at = 0; at < text.size();) {
      const qsizetype size = text.at(at).isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
      if (!cp932::Encode(QStringView(text).mid(at, size))) {
        const char32_t code = size == 2 ? QChar::surrogateToUcs4(text.at(at), text.at(at + 1))
                                        : text.at(at).unicode();
        Error(import_rule::Encoding,
              QCoreApplication::translate(
                  "TableImport", "\"%2\" (U+%3) in %1 is a character Shift_JIS cannot hold")
                  .arg(ColumnName(column), text.mid(at, size),
                       QString::number(static_cast<std::uint32_t>(code), 16)
                           .toUpper()
                           .rightJustified(4, QLatin1Char('0'))));
        return std::nullopt;
      }
      at += size;
    }
    return std::nullopt;
  }

  const CsvTable& table_;
  std::span<const std::string_view> cells_;  // looked up once for all the row's cells
  std::int32_t row_;
  const std::vector<QString>& names_;
  std::vector<Finding>& findings_;
  RowText& text_;
  Utf8ToCp932& encoder_;
  bool failed_ = false;
};

QString Shown(std::string_view bytes) { return cp932::Decode(bytes); }

bool IsPronounI(std::string_view phrase) {
  const std::string_view word = phrase.substr(0, std::min(phrase.find(' '), phrase.size()));
  return word == "I" || word.starts_with("I'");
}

// The pieces of a marked or unmarked English text, with its sentence start
// and end, as one row gives them: views into the row's cells or its text.
struct Pieces {
  // The sentence without marks, built only when it is wanted and marked;
  // else `whole`, the text itself.
  AnsiString sentence;
  std::string_view whole;
  bool built = false;
  std::string_view start;
  std::vector<std::string_view> choices;
  std::string_view end;
};

// The piece after the last phrase mark of `text`, trimmed, and whether
// there is a mark at all.
template <bool Ascii>
std::pair<std::string_view, bool> LastPiece(std::string_view text) {
  const std::size_t last = FindLastPhraseMark<Ascii>(text);
  if (last == std::string_view::npos) return {Trim<Ascii>(text), false};
  return {Trim<Ascii>(text.substr(last + 1)), true};
}

// The pieces between the phrase marks, each trimmed, the empty ones left out.
template <bool Ascii>
void AddPieces(std::string_view text, std::vector<std::string_view>& pieces) {
  for (;;) {
    const std::size_t mark = FindPhraseMark<Ascii>(text);
    const std::string_view piece = Trim<Ascii>(text.substr(0, mark));
    if (!piece.empty()) pieces.push_back(piece);
    if (mark == std::string_view::npos) return;
    text.remove_prefix(mark + 1);
  }
}

template <bool Ascii>
void AddWords(std::string_view text, std::vector<std::string_view>& words) {
  std::size_t begin = 0;
  bool inWord = false;
  for (std::size_t at = 0; at < text.size(); at += CharBytes<Ascii>(text, at)) {
    if (IsBlankAt<Ascii>(text, at)) {
      if (inWord) words.push_back(text.substr(begin, at - begin));
      inWord = false;
    } else if (!inWord) {
      begin = at;
      inWord = true;
    }
  }
  if (inWord) words.push_back(text.substr(begin));
}

// `wantSentence`: build the sentence without marks (none is needed beside
// an English column of its own). False when the row has an error.
template <bool Ascii>
bool CutEnglish(std::string_view text, std::optional<std::string_view> start,
                std::optional<std::string_view> end, bool noStart, bool wantSentence,
                RowImport& row, Pieces& pieces) {
  pieces.sentence.clear();
  pieces.built = false;
  pieces.start = {};
  pieces.end = {};
  pieces.choices.clear();
  text = Trim<Ascii>(text);
  pieces.whole = text;
  // An explicit sentence start: the text must begin with it.
  if (start) {
    const std::string_view s = Trim<Ascii>(*start);
    const bool fits =
        text.starts_with(s) && (text.size() == s.size() || IsBlankAt<Ascii>(text, s.size()) ||
                                text[s.size()] == SentenceEndMark);
    if (!fits) {
      row.Error(
          import_rule::Marking,
          QCoreApplication::translate(
              "TableImport", "the English \"%1\" does not begin with the sentence start \"%2\"")
              .arg(Shown(text), Shown(s)));
      return false;
    }
    text = Trim<Ascii>(text.substr(s.size()));
    if (!text.empty() && IsPhraseMarkAt<Ascii>(text, 0)) text = Trim<Ascii>(text.substr(1));
    pieces.start = s;
  }
  const bool marked = FindPhraseMark<Ascii>(text) != std::string_view::npos ||
                      FindMark<Ascii>(text, SentenceEndMark);
  std::optional<std::string_view> barEnd;
  if (const std::optional<std::size_t> bar = FindMark<Ascii>(text, SentenceEndMark)) {
    const std::string_view after = Trim<Ascii>(text.substr(*bar + 1));
    if (!after.empty()) {
      row.Error(import_rule::Marking,
                QCoreApplication::translate(
                    "TableImport", "\"%1\" after the \"|\" is left over after the sentence end")
                    .arg(Shown(after)));
      return false;
    }
    text = text.substr(0, *bar);
    const auto [last, phrases] = LastPiece<Ascii>(text);
    barEnd = last;
    text = text.substr(0, phrases ? static_cast<std::size_t>(last.data() - text.data()) : 0);
  }
  if (end) {
    const std::string_view e = Trim<Ascii>(*end);
    if (barEnd) {
      if (*barEnd != e && CompareForm(*barEnd) != CompareForm(e)) {
        row.Error(import_rule::Marking,
                  QCoreApplication::translate(
                      "TableImport", "\"%1\" before the \"|\" differs from the sentence end \"%2\"")
                      .arg(Shown(*barEnd), Shown(e)));
        return false;
      }
    } else {
      text = Trim<Ascii>(text);
      if (!text.ends_with(e) || !IsCharStart<Ascii>(text, text.size() - e.size())) {
        row.Error(import_rule::Marking,
                  QCoreApplication::translate(
                      "TableImport", "the English \"%1\" does not end with the sentence end \"%2\"")
                      .arg(Shown(text), Shown(e)));
        return false;
      }
      text = Trim<Ascii>(text.substr(0, text.size() - e.size()));
    }
    pieces.end = e;
  } else if (barEnd) {
    pieces.end = *barEnd;
  } else {
    text = Trim<Ascii>(text);
    const std::size_t closing = ClosingPunctuationBytes<Ascii>(text);
    pieces.end = text.substr(text.size() - closing);
    text = Trim<Ascii>(text.substr(0, text.size() - closing));
  }
  // A "/" left at the end once the end is cut off marks nothing more.
  text = Trim<Ascii>(text);
  if (marked && !text.empty() && IsPhraseMarkAt<Ascii>(text, text.size() - 1))
    text = Trim<Ascii>(text.substr(0, text.size() - 1));

  if (marked)
    AddPieces<Ascii>(text, pieces.choices);
  else
    AddWords<Ascii>(text, pieces.choices);
  if (wantSentence && marked) {
    AnsiString& sentence = pieces.sentence;
    std::size_t bytes = pieces.start.size() + pieces.end.size() + 1;
    for (const std::string_view choice : pieces.choices) bytes += choice.size() + 1;
    sentence.reserve(bytes);
    sentence = pieces.start;
    for (const std::string_view choice : pieces.choices) {
      if (!sentence.empty()) sentence += ' ';
      sentence += choice;
    }
    if (!pieces.end.empty() && !sentence.empty() &&
        ClosingPunctuationBytes<Ascii>(pieces.end) != pieces.end.size())
      sentence += ' ';
    sentence += pieces.end;
    pieces.built = true;
  }
  if (!start && !pieces.choices.empty()) {
    const std::string_view first = pieces.choices.front();
    if (noStart) {
      if (first[0] >= 'A' && first[0] <= 'Z' && !IsPronounI(first)) {
        RowText& own = row.Text();
        char* const lower = own.Room(first.size());
        std::memcpy(lower, first.data(), first.size());
        lower[0] = static_cast<char>(first[0] - 'A' + 'a');
        pieces.choices.front() = own.Keep(first.size());
      }
    } else {
      pieces.choices.erase(pieces.choices.begin());
      pieces.start = first;
    }
  }
  return true;
}

std::int32_t UniformBelow(RandomSource& random, std::int32_t bound) {
  // Draws past the last whole multiple of `bound` are drawn again, so every
  // result is equally likely.
  // Every value fits 32 bits unsigned, where division is quicker.
  const std::uint32_t range = std::uint32_t{RandomSource::Max} + 1;
  const auto below = static_cast<std::uint32_t>(bound);
  const std::uint32_t limit = range - range % below;
  for (;;) {
    const auto draw = static_cast<std::uint32_t>(random.Draw());
    if (draw < limit) return static_cast<std::int32_t>(draw % below);
  }
}

// A uniformly random order, never the given one while the choices hold two
// different texts; `given` is room for the given order.
template <class Text>
void ShuffleNotAsGiven(std::span<Text> choices, std::span<Text> given, RandomSource& random) {
  std::copy(choices.begin(), choices.end(), given.begin());
  const bool different = std::any_of(choices.begin(), choices.end(),
                                     [&](const Text& c) { return c != choices.front(); });
  do {
    for (std::size_t k = choices.size(); k > 1; --k)
      std::swap(
          choices[k - 1],
          choices[static_cast<std::size_t>(UniformBelow(random, static_cast<std::int32_t>(k)))]);
  } while (different && std::equal(choices.begin(), choices.end(), given.begin()));
}

// A problem over copies of an import's lines, in file order in one buffer
// as a problem's lines lie in a set, for the answer search.
class ScratchProblem {
 public:
  const Problem& Hold(const std::array<std::string_view, RecordLines>& lines) {
    text_.clear();
    for (const std::string_view line : lines) text_.append(line);
    Problem::Fields fields;
    std::size_t at = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      fields[k] = std::string_view(text_).substr(at, lines[k].size());
      at += lines[k].size();
    }
    problem_.Hold(fields);
    return problem_;
  }

 private:
  std::string text_;
  Problem problem_;
};

// Deals the choices again until their stored order shows no answer, as the
// check reads it: no right order, also none with the extra word passed
// over. False, with the choices back in the given order, when every order
// is right and there is nothing to hide.
bool HideAnswer(std::array<std::string_view, RecordLines>& lines,
                std::span<std::string_view> choices, std::span<std::string_view> given,
                RandomSource& random, ScratchProblem& scratch) {
  // Random deals first; should they keep landing on right orders, every
  // arrangement in turn, which ends: some arrangement is wrong.
  constexpr int kRandomDeals = 64;
  constexpr int kArrangements = 5040;  // 7!
  std::vector<std::string_view> previous(choices.size());
  const auto put = [&] {
    for (std::size_t k = 0; k < choices.size(); ++k)
      lines[static_cast<std::size_t>(SlotChoice1) + k] = choices[k];
  };
  for (int attempt = 0; attempt < kRandomDeals + kArrangements; ++attempt) {
    const Problem& problem = scratch.Hold(lines);
    const AnswerSearch answer = FindAnswerOrders(problem);
    if (EveryOrderRight(answer)) {
      std::copy(given.begin(), given.end(), choices.begin());
      put();
      return false;
    }
    if (!StoredInAnswerOrder(problem, answer)) return true;
    if (attempt < kRandomDeals)
      ShuffleNotAsGiven(choices, std::span<std::string_view>(previous), random);
    else
      std::next_permutation(choices.begin(), choices.end());
    put();
  }
  return true;
}

}  // namespace

std::int32_t TableImport::Errors() const {
  return static_cast<std::int32_t>(
      std::count_if(findings.begin(), findings.end(),
                    [](const auto& f) { return f.severity == Severity::Error; }));
}

QString ExtraWordInstruction() { return QStringLiteral("（1語不要）"); }

void ShuffleChoices(std::vector<AnsiString>& choices, RandomSource& random) {
  std::vector<AnsiString> given(choices.size());
  ShuffleNotAsGiven(std::span<AnsiString>(choices), std::span<AnsiString>(given), random);
}

// Hands out the problems' text from blocks that the problems share: a block
// is freed with the last problem in it. Blocks grow from a small one, so a
// few pasted rows take little memory and a large table few blocks.
class ProblemTextArena {
 public:
  void SetLines(ImportedProblem& problem, const std::array<std::string_view, RecordLines>& lines) {
    std::size_t bytes = 0;
    for (const std::string_view line : lines) bytes += line.size();
    if (size_ - used_ < bytes) NewBlock(bytes);
    char* const text = block_.get() + used_;
    std::size_t at = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      if (!lines[k].empty()) std::memcpy(text + at, lines[k].data(), lines[k].size());
      at += lines[k].size();
      problem.ends_[k] = at;
    }
    problem.block_ = block_;
    problem.text_ = text;
    used_ += bytes;
  }

 private:
  static constexpr std::size_t kFirstBlock = std::size_t{64} << 10;
  static constexpr std::size_t kLargestBlock = std::size_t{16} << 20;

  void NewBlock(std::size_t bytes) {
    size_ = std::max(bytes, next_);
    next_ = std::min(next_ * 2, kLargestBlock);
    block_ = std::shared_ptr<char[]>(new char[size_]);
    AdviseHugePages(block_.get(), size_);
    used_ = 0;
  }

  std::shared_ptr<char[]> block_;
  std::size_t size_ = 0;
  std::size_t used_ = 0;
  std::size_t next_ = kFirstBlock;
};

void AppendProblems(TStringList& lines, const std::vector<ImportedProblem>& problems) {
  std::vector<AnsiString> texts;
  texts.reserve(problems.size() * RecordLines);
  for (const ImportedProblem& problem : problems)
    for (std::size_t k = 0; k < RecordLines; ++k) texts.emplace_back(problem.Line(k));
  lines.InsertRange(lines.Count(), texts);
}

TableImport ImportTable(const CsvTable& table, const ImportOptions& options, RandomSource& random) {
  TableImport result;
  result.title = TitleRow(table);
  const std::int32_t headerRow = result.title ? 1 : 0;
  std::optional<Columns> header = HeaderColumns(table, headerRow);
  Columns columns;
  if (header) {
    result.header = true;
    columns = *std::move(header);
    if (!columns.english && !columns.marked) {
      result.findings.push_back(
          {Severity::Error, import_rule::Header, headerRow + 1,
           QCoreApplication::translate(
               "TableImport", "the header row has no English column (英文, 英語 or English)")});
      result.refused = true;
      return result;
    }
  } else {
    columns.japanese = 0;
    columns.english = 1;
  }
  if (options.keepOrder && !columns.HasChoices()) {
    result.findings.push_back(
        {Severity::Error, import_rule::Header, headerRow + 1,
         QCoreApplication::translate(
             "TableImport",
             "--keep-order needs the columns 選択肢1 to 選択肢7 (a table 'table' wrote)")});
    result.refused = true;
    return result;
  }
  const AnsiString instruction = cp932::FromUnicode(ExtraWordInstruction());
  const AnsiString instructionTail = cp932::FromUnicode(u"語不要");
  result.problems.reserve(static_cast<std::size_t>(table.RowCount()));
  AdviseHugePages(result.problems.data(), result.problems.capacity() * sizeof(ImportedProblem));
  RowText text;
  ProblemTextArena texts;
  // Read off iconv once for the program's life.
  thread_local Utf8ToCp932 encoder;
  Pieces pieces;
  AnsiString japaneseLine;  // beside an extra word's instruction
  std::vector<std::string_view> given;
  ScratchProblem scratch;
  for (std::int32_t r = headerRow + (result.header ? 1 : 0); r < table.RowCount(); ++r) {
    const std::span<const std::string_view> cells = table.Row(r);
    if (std::all_of(cells.begin(), cells.end(), IsBlankText)) continue;
    text.Start(cells);
    RowImport row(table, r, columns.names, result.findings, text, encoder);
    ImportedProblem& problem = result.problems.emplace_back();
    problem.row = r + 1;
    std::array<std::string_view, RecordLines> lines{};
    const std::string_view japanese = row.Cell(columns.japanese);
    bool englishAscii = false;
    const std::string_view english = row.Cell(columns.english, englishAscii);
    const auto leaveOut = [&] {
      result.problems.pop_back();
      ++result.rowsLeftOut;
    };
    if (options.keepOrder) {
      lines[SlotJapanese] = japanese;
      lines[SlotEnglish] = english;
      for (std::size_t k = 0; k < ChoiceCount; ++k)
        lines[static_cast<std::size_t>(SlotChoice1) + k] = row.Cell(columns.choices[k]);
      lines[SlotSentenceEnd] = row.Cell(columns.end);
      lines[SlotSentenceStart] = row.Cell(columns.start);
    } else {
      bool markingAscii = false;
      bool startAscii = false;
      bool endAscii = false;
      const std::string_view marking = row.Cell(columns.marked, markingAscii);
      const std::string_view startCell = row.Cell(columns.start, startAscii);
      const std::string_view endCell = row.Cell(columns.end, endAscii);
      const std::string_view extraCell = row.Cell(columns.extra);
      const std::optional<bool> lowerStart =
          columns.lowerStart ? LowerStartMark(CellText(table, table.Cell(r, *columns.lowerStart)))
                             : std::nullopt;
      if (row.Failed()) {
        leaveOut();
        continue;
      }
      const bool separateMarking = !IsBlankText(marking);
      const std::string_view source = separateMarking ? marking : english;
      if (IsBlankText(source)) {
        row.Error(import_rule::English,
                  QCoreApplication::translate("TableImport", "no English sentence"));
        leaveOut();
        continue;
      }
      const auto cellGiven = [](std::string_view cell) -> std::optional<std::string_view> {
        if (IsBlankText(cell)) return std::nullopt;
        return cell;
      };
      const bool ownEnglish = separateMarking && !IsBlankText(english);
      // A marking, start and end all in ASCII, as most English is, are
      // cut without looking for double-byte characters.
      const bool ascii = (separateMarking ? markingAscii : englishAscii) && startAscii && endAscii;
      if (!(ascii ? CutEnglish<true> : CutEnglish<false>)(source, cellGiven(startCell),
                                                          cellGiven(endCell),
                                                          lowerStart.value_or(options.noStart),
                                                          !ownEnglish, row, pieces)) {
        leaveOut();
        continue;
      }
      // Extra words, more than one marked off as phrases are.
      const std::size_t needed = pieces.choices.size();
      AddPieces<false>(extraCell, pieces.choices);
      const std::size_t extras = pieces.choices.size() - needed;
      const bool extra = extras > 0;
      if (pieces.choices.size() > static_cast<std::size_t>(ChoiceCount)) {
        row.Error(import_rule::Choices,
                  QCoreApplication::translate(
                      "TableImport", "that makes %1 choices (a problem file holds at most 7)")
                      .arg(pieces.choices.size()));
        leaveOut();
        continue;
      }
      // The English sentence as the learner's answer reads, without marks:
      // the English column's own text beside a separate marked column.
      if (ownEnglish)
        lines[SlotEnglish] = Trim(english);
      else if (pieces.built)
        lines[SlotEnglish] = pieces.sentence;
      else
        lines[SlotEnglish] = pieces.whole;
      const std::string_view jp = Trim(japanese);
      const bool instruct = extra && jp.find(instructionTail) == std::string_view::npos;
      if (instruct) {
        japaneseLine.assign(jp);
        japaneseLine += extras == 1
                            ? instruction
                            : cp932::FromUnicode(QStringLiteral("（%1語不要）").arg(extras));
        lines[SlotJapanese] = japaneseLine;
      } else {
        lines[SlotJapanese] = jp;
      }
      given.resize(pieces.choices.size());
      ShuffleNotAsGiven(std::span<std::string_view>(pieces.choices),
                        std::span<std::string_view>(given), random);
      for (std::size_t k = 0; k < pieces.choices.size(); ++k)
        lines[static_cast<std::size_t>(SlotChoice1) + k] = pieces.choices[k];
      lines[SlotSentenceEnd] = pieces.end;
      lines[SlotSentenceStart] = pieces.start;
      if (pieces.choices.size() >= 2 &&
          !HideAnswer(lines, std::span<std::string_view>(pieces.choices),
                      std::span<std::string_view>(given), random, scratch))
        result.findings.push_back(
            {Severity::Warning, rule::Unshuffled, r + 1,
             QCoreApplication::translate(
                 "TableImport",
                 "every order of these choices is the answer (imported as given, not shuffled)")});
    }
    if (row.Failed()) {
      leaveOut();
      continue;
    }
    texts.SetLines(problem, lines);
  }
  return result;
}
