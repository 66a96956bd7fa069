/*
 * Shared data rows for tests that round-trip CP932 bytes. AddByteCases pairs each byte string with
 * the text expected on screen. The rows cover plain and two-byte text, half-width katakana,
 * malformed bytes at the start, middle and end, and different codes that show as the same
 * character. A test can then check that the bytes come back unchanged even where the shown text
 * cannot tell them apart. Bytes turns a QByteArray into the program's AnsiString.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <QtTest>

#include "platform/ansi_string.h"

using namespace Qt::StringLiterals;

// Byte strings a box must give back exactly, with what it shows for them:
// each byte that is no character shows as one U+FFFD.
inline void AddByteCases() {
  // Must run inside a Qt test's _data function, since addColumn and newRow act on the current
  // test's data table.
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("shown");
  QTest::newRow("empty") << QByteArray() << QString();
  QTest::newRow("plain ascii") << QByteArray("Tom, open the door.") << u"Tom, open the door."_s;
  QTest::newRow("kana") << QByteArray("\x82\xA0\x82\xA2\x83\x41") << u"あいア"_s;
  QTest::newRow("kanji") << QByteArray("\x93\xFA\x96\x7B\x8C\xEA") << u"日本語"_s;
  QTest::newRow("half-width katakana") << QByteArray("\xB1\xB2\xDF") << u"ｱｲﾟ"_s;
  QTest::newRow("lone lead byte at the end") << QByteArray("ab\x81") << u"ab\uFFFD"_s;
  QTest::newRow("lead byte before a non-trail byte") << QByteArray("\x81 x") << u"\uFFFD x"_s;
  // Only the lead byte of an unassigned pair is lost: the second byte, printable ASCII, shows as
  // itself.
  QTest::newRow("unassigned pair") << QByteArray("\x85\x40") << u"\uFFFD@"_s;
  QTest::newRow("lone trail byte 0x80") << QByteArray("a\x80z") << u"a\uFFFDz"_s;
  QTest::newRow("0xA0") << QByteArray("\xA0") << u"\uFFFD"_s;
  QTest::newRow("0xFD-0xFF") << QByteArray("\xFD\xFE\xFF") << u"\uFFFD\uFFFD\uFFFD"_s;
  // This row and the next show one character from two codes, so only the bytes keep them apart.
  QTest::newRow("NEC row 13 duplicate 0x8790") << QByteArray("\x87\x90") << u"≒"_s;
  QTest::newRow("standard code 0x81E0") << QByteArray("\x81\xE0") << u"≒"_s;
  QTest::newRow("NEC-selected IBM 0xED40") << QByteArray("\xED\x40") << u"纊"_s;
  QTest::newRow("IBM extension 0xFA5C") << QByteArray("\xFA\x5C") << u"纊"_s;
  QTest::newRow("three codes of not-sign") << QByteArray("\x81\xCA\xEE\xF9\xFA\x54") << u"￢￢￢"_s;
  QTest::newRow("mixed") << QByteArray("\x80\x87\x90x\xFF\x93\xFA\x81")
                         << u"\uFFFD≒x\uFFFD日\uFFFD"_s;
}

inline AnsiString Bytes(const QByteArray& bytes) { return bytes.toStdString(); }
