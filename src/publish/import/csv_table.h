#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class SheetCells;

// How the bytes of a table are to be read.
enum class TableEncoding { Utf8, Cp932 };

// The encoding named on the command line ("utf-8", "shift_jis", "cp932",
// ...), or none when the name is not one of them.
std::optional<TableEncoding> TableEncodingNamed(const QString& name);
// The name shown to the teacher.
QString TableEncodingName(TableEncoding encoding);

// The bytes of a table, never written to, wherever they are held: a file
// mapped into memory, a buffer a read filled, a string. Copies share them.
class TableText {
 public:
  TableText() = default;
  explicit TableText(std::string text);
  // `data` holds `size` bytes, and frees them as it likes.
  TableText(std::shared_ptr<const char> data, std::size_t size)
      : data_(std::move(data)), size_(size) {}

  std::string_view View() const { return {data_.get(), size_}; }

 private:
  std::shared_ptr<const char> data_;
  std::size_t size_ = 0;
};

// A table as spreadsheets save it: CSV (RFC 4180 quoting) with commas, or
// text with tabs as a spreadsheet copies it. The cells keep the bytes of
// the file, in its encoding, quotes taken off.
class CsvTable {
 public:
  // Not copied: cells that lost doubled quotes are views into the table's own copies.
  CsvTable(CsvTable&&) = default;
  CsvTable& operator=(CsvTable&&) = default;

  TableEncoding Encoding() const { return encoding_; }
  char Separator() const { return separator_; }
  std::int32_t RowCount() const { return static_cast<std::int32_t>(rowStarts_.size()); }
  std::span<const std::string_view> Row(std::int32_t row) const;
  // A cell, or an empty one past the end of its row.
  std::string_view Cell(std::int32_t row, std::size_t column) const;

  // Reads the bytes of a table file. A UTF-8 byte-order mark says UTF-8 and
  // goes; a UTF-16 one (little- or big-endian, as Excel's "Unicode text"
  // saves) says UTF-16, which is read as UTF-8 from then on; otherwise text that is valid UTF-8 is
  // read as UTF-8 and anything else as code page 932, unless `forced` names the encoding. The
  // separator is a tab when the first row holds one outside quotes, else a
  // comma. Lines end in CR LF, LF or CR, inside quotes too, where the line
  // break stays in the cell as it was written.
  static CsvTable Read(TableText text, std::optional<TableEncoding> forced = std::nullopt);
  static CsvTable Read(std::string text, std::optional<TableEncoding> forced = std::nullopt) {
    return Read(TableText(std::move(text)), forced);
  }
  // The cells of a workbook's sheet, in UTF-8.
  static CsvTable OfCells(SheetCells cells);

 private:
  CsvTable() = default;
  void Parse();

  TableText text_;
  // Cells that lost doubled quotes are copies; a deque keeps them in place.
  std::deque<std::string> unquoted_;
  std::vector<std::string_view> cells_;
  std::vector<std::size_t> rowStarts_;  // into cells_
  std::size_t bodyStart_ = 0;
  TableEncoding encoding_ = TableEncoding::Utf8;
  char separator_ = ',';
};
