#pragma once

#include <QByteArray>
#include <QByteArrayList>

// What the problem file format makes of a file's bytes, written out byte by
// byte: the lines it reads as, and the bytes a save of them gives.
namespace formatmodel {

// A line runs to the next CR, LF or NUL; a CR takes an LF after it along; a
// NUL ends the text; a final line end adds no line.
inline QByteArrayList CutByHand(const QByteArray& text) {
  QByteArrayList lines;
  qsizetype pos = 0;
  while (pos < text.size() && text[pos] != '\0') {
    qsizetype end = pos;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n' && text[end] != '\0') ++end;
    lines.append(text.mid(pos, end - pos));
    pos = end;
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
  }
  return lines;
}

// The set that opening the file gives: its lines, brought up to 12.
inline QByteArrayList OpenedSet(const QByteArray& text) {
  QByteArrayList lines = CutByHand(text);
  while (lines.size() < 12) lines.append(QByteArray());
  return lines;
}

}  // namespace formatmodel
