#pragma once

#include <QString>
#include <QStringView>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ansi_string.h"

// The text of an edit box that holds code page 932 bytes.
//
// The box shows the bytes decoded, each byte that is no character as
// cp932::InvalidMark, and gives back exactly the bytes it was given as long as
// the text is not edited. Every displayed character (one QChar: code page 932
// has nothing outside the Basic Multilingual Plane) remembers the bytes it
// came from, so an edit encodes only the part that changed: invalid bytes and
// codes that share their character with another code (the NEC and IBM
// duplicates) keep their bytes wherever the edit does not touch them.
class Cp932EditText {
 public:
  Cp932EditText() = default;
  explicit Cp932EditText(AnsiString bytes);

  // Replaces the whole content and forgets the earlier states.
  void SetBytes(AnsiString bytes);

  const AnsiString& Bytes() const { return current_.bytes; }
  const QString& Text() const { return current_.text; }

  // Whether the text may become newText; cursor is the position of the text
  // cursor in newText after the change, which places the edit where the
  // difference alone would leave it open (typing a character in front of
  // the same character).
  bool Accepts(QStringView newText, qsizetype cursor) const;

  // Makes newText the text, encoding only what changed; false, and nothing
  // changed, when the new part holds a character code page 932 cannot hold.
  bool Change(QStringView newText, qsizetype cursor);

  // The bytes the kept earlier states take, all together; they stay within
  // MaxEarlierBytes.
  std::size_t EarlierBytes() const { return earlierBytes_; }
  static constexpr std::size_t MaxEarlierBytes = std::size_t{64} << 20;

 private:
  // A text with, per character, where its bytes start. A character of code
  // page 932 takes one or two bytes, so one bit per character tells which,
  // and the byte offset is kept once per 64 characters.
  struct Content {
    QString text;
    AnsiString bytes;
    std::vector<std::uint64_t> twoByte;
    std::vector<std::size_t> blockStart;
    // Characters whose length is recorded, and the bytes of the last block.
    qsizetype counted = 0;
    std::size_t lastBlockBytes = 0;

    qsizetype Count() const { return counted; }
    std::size_t ByteEnd() const {
      return blockStart.empty() ? 0 : blockStart.back() + lastBlockBytes;
    }
    // Where the bytes of character `index` start; Count() gives the end.
    std::size_t Start(qsizetype index) const;
    std::size_t Footprint() const;
    void PushLength(std::size_t length);
    void Reserve(qsizetype characters, std::size_t byteCount);
    void Append(const Content& other, qsizetype first, qsizetype last);
    bool HoldsUnrepeatableBytes(qsizetype first, qsizetype last) const;
  };

  // The content after an edit, and the characters of the old one it drops.
  struct Edit {
    Content next;
    qsizetype removedFirst = 0;
    qsizetype removedLast = 0;
  };

  static Content Decoded(AnsiString bytes);
  static std::optional<Content> Encoded(QStringView text);
  std::optional<Edit> Changed(QStringView newText, qsizetype cursor) const;
  void Forget(std::vector<Content>::iterator state);

  Content current_;
  // The states before edits that dropped bytes a fresh encoding would not
  // give back; undo and redo return to exactly one of them. The oldest go
  // first once they take more than MaxEarlierBytes.
  std::vector<Content> earlier_;
  std::size_t earlierBytes_ = 0;
  // The edit Accepts worked out last: the box asks for it again at once
  // when it makes the change, and a long text is costly to work out twice.
  mutable std::optional<Edit> accepted_;
  mutable qsizetype acceptedCursor_ = 0;
};
