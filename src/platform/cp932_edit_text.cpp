/*
 * Holds the text of a code page 932 edit box as decoded characters next to the exact bytes they
 * came from, plus a per-character length index. Decoded builds that index from raw bytes. Changed
 * finds the changed span between the current text and a new one, encodes only that span with
 * Encoded, and splices it between the unchanged head and tail with Append. Accepts caches that
 * edit so a following Change with the same text and cursor reuses it. Change keeps the state it
 * replaces in earlier_ only when encoding again could not restore the bytes it drops.
 */
#include "platform/cp932_edit_text.h"

#include <algorithm>
#include <bit>
#include <string_view>
#include <utility>

#include "platform/cp932.h"

namespace {

// Characters per block: each takes one bit of a uint64_t in twoByte, and each block has one
// blockStart entry.
constexpr qsizetype BlockChars = 64;

std::size_t BlockOf(qsizetype index) { return static_cast<std::size_t>(index / BlockChars); }
unsigned BitOf(qsizetype index) { return static_cast<unsigned>(index % BlockChars); }

}  // namespace

// Each character takes at least one byte, so its start is the block's start, plus its position in
// the block, plus one for each two-byte character before it there. For example, index 70 is bit 6
// of block 1; with two of bits 0-5 set it starts at blockStart[1] + 8. Indexes at or past Count()
// give ByteEnd(), which also keeps index 64 of a 64-character text from reading a block that does
// not exist.
std::size_t Cp932EditText::Content::Start(qsizetype index) const {
  if (index >= Count()) return ByteEnd();
  const std::uint64_t before = twoByte[BlockOf(index)] & ((std::uint64_t{1} << BitOf(index)) - 1);
  return blockStart[BlockOf(index)] + BitOf(index) +
         static_cast<std::size_t>(std::popcount(before));
}

// The approximate memory a state takes, counted against MaxEarlierBytes.
std::size_t Cp932EditText::Content::Footprint() const {
  return static_cast<std::size_t>(text.size()) * sizeof(QChar) + bytes.size() +
         twoByte.size() * sizeof(std::uint64_t) + blockStart.size() * sizeof(std::size_t);
}

// ByteEnd() is read before lastBlockBytes is reset, so a new block starts where the previous one
// ended.
void Cp932EditText::Content::PushLength(std::size_t length) {
  const qsizetype index = Count();
  if (BitOf(index) == 0) {
    blockStart.push_back(ByteEnd());
    twoByte.push_back(0);
    lastBlockBytes = 0;
  }
  if (length == 2) twoByte.back() |= std::uint64_t{1} << BitOf(index);
  ++counted;
  lastBlockBytes += length;
}

void Cp932EditText::Content::Reserve(qsizetype characters, std::size_t byteCount) {
  text.reserve(characters);
  bytes.reserve(byteCount);
  twoByte.reserve(BlockOf(characters) + 1);
  blockStart.reserve(BlockOf(characters) + 1);
}

void Cp932EditText::Content::Append(const Content& other, qsizetype first, qsizetype last) {
  if (first >= last) return;
  const std::size_t from = other.Start(first);
  const std::size_t to = other.Start(last);
  text.append(QStringView(other.text).sliced(first, last - first));
  bytes.append(other.bytes, from, to - from);
  // Lengths are read from the source's bits one at a time, because the copied range need not start
  // on a block boundary.
  for (qsizetype i = first; i < last; ++i)
    PushLength((other.twoByte[BlockOf(i)] >> BitOf(i) & 1) != 0 ? 2 : 1);
}

// True when the stored bytes of characters [first, last) cannot be had again by encoding their
// text: either encoding fails (an InvalidMark) or it gives other bytes (a duplicate code).
bool Cp932EditText::Content::HoldsUnrepeatableBytes(qsizetype first, qsizetype last) const {
  if (first >= last) return false;
  const std::optional<AnsiString> fresh =
      cp932::Encode(QStringView(text).sliced(first, last - first));
  const std::size_t from = Start(first);
  return !fresh ||
         std::string_view(*fresh) != std::string_view(bytes).substr(from, Start(last) - from);
}

Cp932EditText::Content Cp932EditText::Decoded(AnsiString bytes) {
  Content content;
  // Reserves one character per byte, the most there can be; the bytes are moved in at the end
  // rather than copied.
  content.Reserve(static_cast<qsizetype>(bytes.size()), 0);
  std::string_view rest(bytes);
  while (!rest.empty()) {
    const auto length = static_cast<std::size_t>(cp932::CharLength(rest));
    content.text.append(QChar(cp932::DecodeChar(rest)));
    content.PushLength(length);
    rest.remove_prefix(length);
  }
  content.bytes = std::move(bytes);
  return content;
}

std::optional<Cp932EditText::Content> Cp932EditText::Encoded(QStringView text) {
  std::optional<AnsiString> bytes = cp932::Encode(text);
  if (!bytes) return std::nullopt;
  Content content;
  content.text = text.toString();
  std::string_view rest(*bytes);
  while (!rest.empty()) {
    const auto length = static_cast<std::size_t>(cp932::CharLength(rest));
    content.PushLength(length);
    rest.remove_prefix(length);
  }
  // Every character encodes to one character of code page 932; anything
  // else would leave the bytes and the text out of step.
  if (content.Count() != text.size()) return std::nullopt;
  content.bytes = std::move(*bytes);
  return content;
}

Cp932EditText::Cp932EditText(AnsiString bytes) : current_(Decoded(std::move(bytes))) {}

void Cp932EditText::SetBytes(AnsiString bytes) {
  current_ = Decoded(std::move(bytes));
  earlier_.clear();
  earlierBytes_ = 0;
  accepted_.reset();
}

std::optional<Cp932EditText::Edit> Cp932EditText::Changed(QStringView newText,
                                                          qsizetype cursor) const {
  const QStringView oldText(current_.text);
  const qsizetype oldLength = oldText.size();
  // An earlier state with exactly this text is returned whole, replacing every old character, so
  // undo restores its original bytes.
  for (auto state = earlier_.rbegin(); state != earlier_.rend(); ++state)
    if (state->text == newText) return Edit{*state, 0, oldLength};

  const qsizetype newLength = newText.size();
  cursor = std::clamp<qsizetype>(cursor, 0, newLength);

  // An edit ends at the cursor or after it, so the unchanged tail is sought
  // first and may not reach to the left of the cursor.
  qsizetype suffix = 0;
  // For example, old "ab", new "aab", cursor 2: the tail is capped at 1 ("b"), the head matches
  // "a", and the inserted "a" lands at 1. Without the cap the tail "ab" would put it at 0.
  const qsizetype maxSuffix = std::min(std::min(oldLength, newLength), newLength - cursor);
  while (suffix < maxSuffix && oldText[oldLength - 1 - suffix] == newText[newLength - 1 - suffix])
    ++suffix;
  qsizetype prefix = 0;
  // The head is capped so that head and tail never overlap in either text.
  const qsizetype maxPrefix = std::min(oldLength, newLength) - suffix;
  while (prefix < maxPrefix && oldText[prefix] == newText[prefix]) ++prefix;

  const std::optional<Content> middle =
      Encoded(newText.sliced(prefix, newLength - suffix - prefix));
  if (!middle) return std::nullopt;

  Edit edit{{}, prefix, oldLength - suffix};
  // Bytes of the kept head plus the kept tail, so the new bytes are reserved only once.
  const std::size_t keptBytes =
      current_.Start(prefix) + (current_.bytes.size() - current_.Start(oldLength - suffix));
  edit.next.Reserve(newLength, keptBytes + middle->bytes.size());
  edit.next.Append(current_, 0, prefix);
  edit.next.Append(*middle, 0, middle->text.size());
  edit.next.Append(current_, oldLength - suffix, oldLength);
  return edit;
}

bool Cp932EditText::Accepts(QStringView newText, qsizetype cursor) const {
  if (newText == current_.text) return true;
  accepted_ = Changed(newText, cursor);
  acceptedCursor_ = cursor;
  return accepted_.has_value();
}

void Cp932EditText::Forget(std::vector<Content>::iterator state) {
  earlierBytes_ -= state->Footprint();
  earlier_.erase(state);
}

bool Cp932EditText::Change(QStringView newText, qsizetype cursor) {
  std::optional<Edit> edit;
  if (accepted_ && acceptedCursor_ == cursor && accepted_->next.text == newText)
    edit = std::move(accepted_);
  accepted_.reset();
  if (newText == current_.text) return true;
  if (!edit) edit = Changed(newText, cursor);
  if (!edit) return false;

  // The state being left is kept when the edit drops bytes that encoding
  // the text anew would not give back, so that undo brings them back.
  if (current_.HoldsUnrepeatableBytes(edit->removedFirst, edit->removedLast)) {
    const auto same = std::find_if(earlier_.begin(), earlier_.end(), [&](const Content& state) {
      return state.text == current_.text;
    });
    // At most one kept state per text: an older one with the same text is dropped before this one
    // is pushed.
    if (same != earlier_.end()) Forget(same);
    earlierBytes_ += current_.Footprint();
    earlier_.push_back(std::move(current_));
    while (earlierBytes_ > MaxEarlierBytes) Forget(earlier_.begin());
  }
  current_ = std::move(edit->next);
  return true;
}
