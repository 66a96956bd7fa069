#pragma once

#include <QString>
#include <QStringView>
#include <cstddef>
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

 private:
  // A text with, per character, where its bytes end.
  struct Content {
    QString text;
    AnsiString bytes;
    std::vector<std::size_t> ends;

    std::size_t Start(qsizetype index) const;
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

  Content current_;
  // The states before edits that dropped bytes a fresh encoding would not
  // give back; undo and redo return to exactly one of them.
  std::vector<Content> earlier_;
};
