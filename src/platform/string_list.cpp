/*
 * Keeps lines as small records that point either at their own heap copy or into a text buffer the
 * list adopted. bits_ packs the length shifted left by one, with the low bit set for owned lines.
 * Every change that drops a line releases it. Clear releases all lines before dropping the buffers
 * that borrowed lines point into. Index checks throw EStringListError before anything changes.
 */
#include "platform/string_list.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/exceptions.h"

TStringList::Line TStringList::Line::Owned(std::string_view text) {
  Line line;
  if (!text.empty()) {
    char* data = new char[text.size()];
    std::memcpy(data, text.data(), text.size());
    line.data_ = data;
    // For example, an owned 5-byte line has bits_ 11; empty text allocates nothing and stays a
    // null line of length 0.
    line.bits_ = (static_cast<std::uint64_t>(text.size()) << 1) | 1U;
  }
  return line;
}

TStringList::Line TStringList::Line::Borrowed(const char* data, std::size_t size) {
  Line line;
  line.data_ = data;
  line.bits_ = static_cast<std::uint64_t>(size) << 1;
  return line;
}

void TStringList::Line::Release() {
  // Borrowed storage belongs to buffers_ and is not freed here; the reset makes a second Release
  // do nothing.
  if (IsOwned()) delete[] data_;
  data_ = nullptr;
  bits_ = 0;
}

TStringList::~TStringList() { Clear(); }

// The moved-from list ends up holding what this new list had, which is nothing.
TStringList::TStringList(TStringList&& other) noexcept { Swap(other); }

TStringList& TStringList::operator=(TStringList&& other) noexcept {
  if (this != &other) {
    Clear();
    Swap(other);
  }
  return *this;
}

void TStringList::Swap(TStringList& other) noexcept {
  lines_.swap(other.lines_);
  buffers_.swap(other.buffers_);
}

void TStringList::GrowForOneMore() {
  // Room is made before the new line is allocated, so a failure leaves the
  // list as it was; growing by doubling keeps appends amortised constant.
  if (lines_.size() == lines_.capacity())
    lines_.reserve(std::max<std::size_t>(16, lines_.capacity() * 2));
}

void TStringList::CheckRead(int index) const {
  if (index < 0 || index >= Count()) throw EStringListError(index);
}

void TStringList::CheckInsert(int index) const {
  if (index < 0 || index > Count()) throw EStringListError(index);
}

AnsiString TStringList::Get(int index) const { return AnsiString(View(index)); }

std::string_view TStringList::View(int index) const {
  CheckRead(index);
  return lines_[static_cast<std::size_t>(index)].Text();
}

void TStringList::Put(int index, std::string_view text) {
  CheckRead(index);
  // The new copy is made before the old one goes, so a failed allocation leaves the line as it
  // was.
  Line fresh = Line::Owned(text);
  Line& line = lines_[static_cast<std::size_t>(index)];
  line.Release();
  line = fresh;
}

void TStringList::Insert(int index, std::string_view text) {
  CheckInsert(index);
  GrowForOneMore();
  lines_.insert(lines_.begin() + index, Line::Owned(text));
}

void TStringList::InsertRange(int index, const std::vector<AnsiString>& texts) {
  CheckInsert(index);
  std::vector<Line> fresh;
  fresh.reserve(texts.size());
  try {
    for (const AnsiString& text : texts) fresh.push_back(Line::Owned(text));
    lines_.insert(lines_.begin() + index, fresh.begin(), fresh.end());
  } catch (...) {
    // Copies made before a failure are freed, since the list never took them.
    for (Line& line : fresh) line.Release();
    throw;
  }
}

int TStringList::Add(std::string_view text) {
  GrowForOneMore();
  lines_.push_back(Line::Owned(text));
  return Count() - 1;
}

void TStringList::Delete(int index) {
  CheckRead(index);
  lines_[static_cast<std::size_t>(index)].Release();
  lines_.erase(lines_.begin() + index);
}

void TStringList::Clear() {
  for (Line& line : lines_) line.Release();
  lines_.clear();
  buffers_.clear();
}

void TStringList::Rotate(int first, int middle, int last) {
  // first and last may equal Count(), as insert positions do; middle must lie between them.
  CheckInsert(first);
  CheckInsert(last);
  if (middle < first || middle > last) throw EStringListError(middle);
  std::rotate(lines_.begin() + first, lines_.begin() + middle, lines_.begin() + last);
}

void TStringList::AdoptText(std::unique_ptr<char[]> text, std::size_t size, const LineCut& cut) {
  Clear();
  const std::string_view view(text.get(), size);
  buffers_.push_back(std::move(text));
  // The cut callback is given the whole text and a TextLines bound to this list.
  TextLines lines(*this, view);
  cut(view, lines);
  lines_.shrink_to_fit();
  // A text without lines need not be kept.
  if (lines_.empty()) buffers_.clear();
}
