#include "platform/cp932_edit_text.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/cp932.h"

namespace {

// Enough for any undo a user walks back through by hand; the oldest go first.
constexpr std::size_t MaxEarlierStates = 64;

}  // namespace

std::size_t Cp932EditText::Content::Start(qsizetype index) const {
  return index == 0 ? 0 : ends[static_cast<std::size_t>(index - 1)];
}

void Cp932EditText::Content::Append(const Content& other, qsizetype first, qsizetype last) {
  if (first >= last) return;
  const std::size_t from = other.Start(first);
  const std::size_t to = other.Start(last);
  const std::size_t base = bytes.size();
  text.append(QStringView(other.text).sliced(first, last - first));
  bytes.append(other.bytes, from, to - from);
  for (qsizetype i = first; i < last; ++i)
    ends.push_back(other.ends[static_cast<std::size_t>(i)] - from + base);
}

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
  content.text.reserve(static_cast<qsizetype>(bytes.size()));
  content.ends.reserve(bytes.size());
  std::string_view rest(bytes);
  std::size_t end = 0;
  while (!rest.empty()) {
    const auto length = static_cast<std::size_t>(cp932::CharLength(rest));
    content.text.append(QChar(cp932::DecodeChar(rest)));
    end += length;
    content.ends.push_back(end);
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
  std::size_t end = 0;
  while (!rest.empty()) {
    const auto length = static_cast<std::size_t>(cp932::CharLength(rest));
    end += length;
    content.ends.push_back(end);
    rest.remove_prefix(length);
  }
  // Every character encodes to one character of code page 932; anything
  // else would leave the bytes and the text out of step.
  if (content.ends.size() != static_cast<std::size_t>(text.size())) return std::nullopt;
  content.bytes = std::move(*bytes);
  return content;
}

Cp932EditText::Cp932EditText(AnsiString bytes) : current_(Decoded(std::move(bytes))) {}

void Cp932EditText::SetBytes(AnsiString bytes) {
  current_ = Decoded(std::move(bytes));
  earlier_.clear();
}

std::optional<Cp932EditText::Edit> Cp932EditText::Changed(QStringView newText,
                                                          qsizetype cursor) const {
  const QStringView oldText(current_.text);
  const qsizetype oldLength = oldText.size();
  for (auto state = earlier_.rbegin(); state != earlier_.rend(); ++state)
    if (state->text == newText) return Edit{*state, 0, oldLength};

  const qsizetype newLength = newText.size();
  cursor = std::clamp<qsizetype>(cursor, 0, newLength);

  // An edit ends at the cursor or after it, so the unchanged tail is sought
  // first and may not reach to the left of the cursor.
  qsizetype suffix = 0;
  const qsizetype maxSuffix = std::min(std::min(oldLength, newLength), newLength - cursor);
  while (suffix < maxSuffix && oldText[oldLength - 1 - suffix] == newText[newLength - 1 - suffix])
    ++suffix;
  qsizetype prefix = 0;
  const qsizetype maxPrefix = std::min(oldLength, newLength) - suffix;
  while (prefix < maxPrefix && oldText[prefix] == newText[prefix]) ++prefix;

  const std::optional<Content> middle =
      Encoded(newText.sliced(prefix, newLength - suffix - prefix));
  if (!middle) return std::nullopt;

  Edit edit{{}, prefix, oldLength - suffix};
  edit.next.text.reserve(newLength);
  edit.next.ends.reserve(static_cast<std::size_t>(newLength));
  edit.next.Append(current_, 0, prefix);
  edit.next.Append(*middle, 0, middle->text.size());
  edit.next.Append(current_, oldLength - suffix, oldLength);
  return edit;
}

bool Cp932EditText::Accepts(QStringView newText, qsizetype cursor) const {
  return newText == current_.text || Changed(newText, cursor).has_value();
}

bool Cp932EditText::Change(QStringView newText, qsizetype cursor) {
  if (newText == current_.text) return true;
  std::optional<Edit> edit = Changed(newText, cursor);
  if (!edit) return false;

  // The state being left is kept when the edit drops bytes that encoding
  // the text anew would not give back, so that undo brings them back.
  if (current_.HoldsUnrepeatableBytes(edit->removedFirst, edit->removedLast)) {
    std::erase_if(earlier_, [&](const Content& state) { return state.text == current_.text; });
    if (earlier_.size() == MaxEarlierStates) earlier_.erase(earlier_.begin());
    earlier_.push_back(std::move(current_));
  }
  current_ = std::move(edit->next);
  return true;
}
