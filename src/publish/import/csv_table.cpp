#include "publish/import/csv_table.h"

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <array>
#include <bit>
#include <cstring>

#include "publish/common/huge_pages.h"
#include "publish/import/sheet_cells.h"
#include "publish/set/byte_words.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16Le = "\xFF\xFE";
constexpr std::string_view kUtf16Be = "\xFE\xFF";

// UTF-16 text, its byte-order mark taken off, as UTF-8. A lone surrogate
// (or an odd last byte) becomes U+FFFD, which the import then names with
// its row and column as a character it cannot write: Qt would make it a
// plain "?", and the text would change unseen.
std::string Utf16AsUtf8(std::string_view text, bool littleEndian) {
  QStringDecoder decode(littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                        QStringConverter::Flag::Stateless);
  QString units =
      decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size() & ~std::size_t{1})));
  for (qsizetype k = 0; k < units.size(); ++k) {
    if (units[k].isHighSurrogate() && k + 1 < units.size() && units[k + 1].isLowSurrogate())
      ++k;
    else if (units[k].isSurrogate())
      units[k] = QChar::ReplacementCharacter;
  }
  if (text.size() % 2 != 0) units.append(QChar::ReplacementCharacter);
  return units.toStdString();
}

bool ValidUtf8(std::string_view bytes) {
  return QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())).isValidUtf8();
}

// Whether the first row holds a tab outside quotes.
bool FirstRowHasTab(std::string_view text) {
  bool quoted = false;
  for (const char c : text) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\t') return true;
    if (c == '\n' || c == '\r') return false;
  }
  return false;
}

}  // namespace

std::optional<TableEncoding> TableEncodingNamed(const QString& name) {
  const QString n = name.toLower().remove(QLatin1Char('-')).remove(QLatin1Char('_'));
  if (n == QLatin1String("utf8")) return TableEncoding::Utf8;
  if (n == QLatin1String("cp932") || n == QLatin1String("shiftjis") || n == QLatin1String("sjis") ||
      n == QLatin1String("windows31j") || n == QLatin1String("ms932"))
    return TableEncoding::Cp932;
  return std::nullopt;
}

QString TableEncodingName(TableEncoding encoding) {
  return encoding == TableEncoding::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Shift_JIS");
}

std::span<const std::string_view> CsvTable::Row(std::int32_t row) const {
  const auto r = static_cast<std::size_t>(row);
  const std::size_t first = rowStarts_[r];
  const std::size_t last = r + 1 < rowStarts_.size() ? rowStarts_[r + 1] : cells_.size();
  return {cells_.data() + first, last - first};
}

std::string_view CsvTable::Cell(std::int32_t row, std::size_t column) const {
  const std::span<const std::string_view> cells = Row(row);
  return column < cells.size() ? cells[column] : std::string_view{};
}

TableText::TableText(std::string text) {
  const auto owner = std::make_shared<const std::string>(std::move(text));
  size_ = owner->size();
  data_ = std::shared_ptr<const char>(owner, owner->data());
}

CsvTable CsvTable::Read(TableText text, std::optional<TableEncoding> forced) {
  CsvTable table;
  const std::string_view given = text.View();
  if (given.starts_with(kUtf16Le) || given.starts_with(kUtf16Be)) {
    table.text_ = TableText(Utf16AsUtf8(given.substr(2), given.starts_with(kUtf16Le)));
    table.encoding_ = TableEncoding::Utf8;
    table.Parse();
    return table;
  }
  table.text_ = std::move(text);
  const std::string_view all = table.text_.View();
  const bool marked = all.starts_with(kByteOrderMark);
  if (marked && forced.value_or(TableEncoding::Utf8) == TableEncoding::Utf8)
    table.bodyStart_ = kByteOrderMark.size();
  if (forced)
    table.encoding_ = *forced;
  else
    table.encoding_ = marked || ValidUtf8(all) ? TableEncoding::Utf8 : TableEncoding::Cp932;
  table.Parse();
  return table;
}

CsvTable CsvTable::OfCells(SheetCells cells) {
  CsvTable table;
  table.encoding_ = TableEncoding::Utf8;
  table.separator_ = ',';
  table.text_ = TableText(cells.TakeText());
  const std::string_view all = table.text_.View();
  table.cells_.reserve(cells.CellEnds().size());
  std::size_t begin = 0;
  for (const std::size_t end : cells.CellEnds()) {
    table.cells_.push_back(all.substr(begin, end - begin));
    begin = end;
  }
  table.rowStarts_ = cells.RowStarts();
  return table;
}

// Every byte that matters here (quote, separators, CR, LF) is below 0x40,
// where no code page 932 character has its second byte, so the bytes can be
// scanned as they are in either encoding.
void CsvTable::Parse() {
  const std::string_view text = text_.View().substr(bodyStart_);
  separator_ = FirstRowHasTab(text) ? '\t' : ',';
  const char sep = separator_;
  // Which bytes end an unquoted cell.
  std::array<bool, 256> stops{};
  stops[static_cast<unsigned char>(sep)] = stops['\r'] = stops['\n'] = true;
  const std::size_t n = text.size();
  const char* const data = text.data();
  cells_.reserve(n / 8);
  AdviseHugePages(cells_.data(), cells_.capacity() * sizeof(std::string_view));
  std::size_t i = 0;
  bool rowOpen = false;
  const auto unquotedEnd = [&](std::size_t at) {
#ifdef __SSE2__
    // Sixteen bytes at a time where the processor compares them at once.
    const __m128i seps = _mm_set1_epi8(sep);
    const __m128i crs = _mm_set1_epi8('\r');
    const __m128i lfs = _mm_set1_epi8('\n');
    while (at + 16 <= n) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
      const __m128i found =
          _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, seps), _mm_cmpeq_epi8(block, crs)),
                       _mm_cmpeq_epi8(block, lfs));
      const int mask = _mm_movemask_epi8(found);
      if (mask != 0)
        return at + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
      at += 16;
    }
#endif
    // Eight bytes at a time while none of them ends the cell.
    using namespace byte_words;
    while (WordsInOrder && at + 8 <= n) {
      const std::uint64_t word = Load(data + at);
      const std::uint64_t found =
          BytesEqual(word, sep) | BytesEqual(word, '\r') | BytesEqual(word, '\n');
      if (found != 0) return at + static_cast<std::size_t>(FirstByte(found));
      at += 8;
    }
    while (at < n && !stops[static_cast<unsigned char>(data[at])]) ++at;
    return at;
  };
  while (i < n) {
    if (!rowOpen) {
      rowStarts_.push_back(cells_.size());
      rowOpen = true;
    }
    if (data[i] == '"') {
      // A quoted cell: to the next quote that is not doubled.
      const std::size_t begin = ++i;
      bool doubled = false;
      for (;;) {
        const void* quote = std::memchr(data + i, '"', n - i);
        if (quote == nullptr) {
          i = n;
          break;
        }
        i = static_cast<std::size_t>(static_cast<const char*>(quote) - data);
        if (i + 1 < n && data[i + 1] == '"') {
          doubled = true;
          i += 2;
          continue;
        }
        break;
      }
      std::string_view cell = text.substr(begin, i - begin);
      if (i < n) ++i;  // the closing quote
      // Text after the closing quote (not RFC 4180, but spreadsheets keep it).
      const std::size_t tail = i;
      i = unquotedEnd(i);
      if (doubled || i > tail) {
        std::string copy;
        copy.reserve(cell.size() + (i - tail));
        for (std::size_t k = 0; k < cell.size(); ++k) {
          copy += cell[k];
          if (cell[k] == '"') ++k;
        }
        copy.append(text.substr(tail, i - tail));
        unquoted_.push_back(std::move(copy));
        cell = unquoted_.back();
      }
      cells_.push_back(cell);
    } else {
      const std::size_t begin = i;
      i = unquotedEnd(i);
      cells_.push_back(text.substr(begin, i - begin));
    }
    if (i < n && data[i] == sep) {
      ++i;
      // A separator at the very end of the text still opens an empty cell.
      if (i == n) cells_.emplace_back();
      continue;
    }
    // A line end: CR LF, LF or CR.
    if (i < n && data[i] == '\r') {
      ++i;
      if (i < n && data[i] == '\n') ++i;
    } else if (i < n && data[i] == '\n') {
      ++i;
    }
    rowOpen = false;
  }
}
