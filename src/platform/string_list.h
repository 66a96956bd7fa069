#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/ansi_string.h"

// An ordered list of 8-bit lines, unsorted, equal lines allowed.
//
// Bounds rule: reading, replacing and deleting line i need 0 <= i < Count();
// inserting at i needs 0 <= i <= Count(). Outside them EStringListError is
// raised with the index and the list is left as it was.
//
// Lines read from a file stay in the file's buffer: the list refers into it
// and owns only the lines that are replaced or inserted later. Nothing of
// that shows through the interface.
class TStringList {
 public:
  TStringList() = default;
  ~TStringList();
  TStringList(const TStringList&) = delete;
  TStringList& operator=(const TStringList&) = delete;
  TStringList(TStringList&& other) noexcept;
  TStringList& operator=(TStringList&& other) noexcept;

  int Count() const { return static_cast<int>(lines_.size()); }

  // Line i as a copy, or as a view that lives until the list next changes.
  AnsiString Get(int index) const;
  std::string_view View(int index) const;

  void Put(int index, std::string_view text);
  void Insert(int index, std::string_view text);
  // Inserts the texts one after another from index on, as that many
  // Insert calls at index, index + 1, ... would, in one move of the tail.
  void InsertRange(int index, const std::vector<AnsiString>& texts);
  int Add(std::string_view text);
  void Delete(int index);
  void Clear();

  // Rotates lines [first, last) so that line `middle` comes first; the
  // lines keep their order otherwise. Needs 0 <= first <= middle <= last <= Count().
  void Rotate(int first, int middle, int last);

  void Swap(TStringList& other) noexcept;

  class TextLines;
  using LineCut = std::function<void(std::string_view text, TextLines& lines)>;
  // Loads a text without copying its lines: the list takes over `text`
  // (`size` bytes) and holds, in place of all it held, the lines that `cut`
  // finds in it, as views into it.
  void AdoptText(std::unique_ptr<char[]> text, std::size_t size, const LineCut& cut);

  // Where a LineCut puts the lines it finds: each one a view into the text
  // being adopted, in order.
  class TextLines {
   public:
    void Reserve(std::size_t count) { list_.lines_.reserve(count); }
    void Add(std::string_view line) {
      assert(line.data() >= text_.data() &&
             line.data() + line.size() <= text_.data() + text_.size());
      list_.lines_.push_back(Line::Borrowed(line.data(), line.size()));
    }

   private:
    friend class TStringList;
    TextLines(TStringList& list, std::string_view text) : list_(list), text_(text) {}

    TStringList& list_;
    std::string_view text_;
  };

 private:
  // One line of the list: a pointer and a size whose lowest bit says whether
  // the list owns the bytes (then allocated with new[]) or they lie in an
  // adopted text.
  class Line {
   public:
    Line() = default;
    static Line Owned(std::string_view text);
    static Line Borrowed(const char* data, std::size_t size);
    std::string_view Text() const { return {data_, static_cast<std::size_t>(bits_ >> 1)}; }
    bool IsOwned() const { return (bits_ & 1U) != 0; }
    void Release();

   private:
    const char* data_ = nullptr;
    std::uint64_t bits_ = 0;
  };

  void GrowForOneMore();
  void CheckRead(int index) const;
  void CheckInsert(int index) const;

  std::vector<Line> lines_;
  std::vector<std::unique_ptr<char[]>> buffers_;
};
