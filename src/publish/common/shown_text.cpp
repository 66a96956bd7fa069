#include "publish/common/shown_text.h"

#include "platform/cp932.h"

ShownText ShownField(std::string_view cp932Text) {
  // A character takes at most two bytes, so this many bytes hold at least
  // ShownCharacters characters whole; the byte after them tells whether a
  // cut-off character follows.
  constexpr std::size_t kBytesDecoded = 2 * static_cast<std::size_t>(ShownCharacters) + 1;
  ShownText shown;
  shown.text = cp932::Decode(cp932Text.substr(0, kBytesDecoded));
  if (shown.text.size() > ShownCharacters || cp932Text.size() > kBytesDecoded) {
    shown.text = shown.text.left(ShownCharacters) + QStringLiteral("…");
    shown.cut = true;
  }
  return shown;
}
