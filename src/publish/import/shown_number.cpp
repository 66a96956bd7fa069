/*
 * Turns a numeric cell value and its spreadsheet format code into the text the spreadsheet shows.
 * ShownNumber picks a section by sign and zero, then hands it to General, to DateTime for date and
 * time codes, or to Numeric for digit placeholders. Pieces splits a section into literal text and
 * runs of code letters for all of them. BuiltinNumberFormat gives the code for a built-in format
 * number, falling back to General for any id it does not list.
 */
#include "publish/import/shown_number.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// The sections of a format code (positive; negative; zero; text), split at
// semicolons that are not quoted or escaped.
QStringList Sections(const QString& code) {
  // Starting with one empty section means a code with no semicolon yields exactly one section.
  QStringList sections{QString()};
  bool quoted = false;
  for (qsizetype k = 0; k < code.size(); ++k) {
    const QChar c = code[k];
    // A quote toggles quoting but stays in the section, so Pieces can still treat the quoted text
    // as literal.
    if (c == u'"') quoted = !quoted;
    // An escaped character, a semicolon included, is copied with its backslash and never splits a
    // section.
    if (!quoted && c == u'\\' && k + 1 < code.size()) {
      sections.back() += c;
      sections.back() += code[++k];
      continue;
    }
    if (!quoted && c == u';') {
      sections.append(QString());
      continue;
    }
    sections.back() += c;
  }
  return sections;
}

// A piece of a section: a run of one code letter, or literal text.
struct Piece {
  bool literal = true;
  QString text;
};

// Splits a section into literal text (quoted, escaped, or a character
// that is no code) and codes; [..] parts (colours, locales, conditions),
// "_x" (room for x) and "*x" (fill) are dropped.
std::vector<Piece> Pieces(const QString& section, const QString& codeLetters) {
  std::vector<Piece> pieces;
  // Adjacent literal text is merged into one piece.
  const auto addLiteral = [&](const QString& text) {
    if (pieces.empty() || !pieces.back().literal) pieces.push_back({true, {}});
    pieces.back().text += text;
  };
  for (qsizetype k = 0; k < section.size(); ++k) {
    const QChar c = section[k];
    if (c == u'"') {
      // An unclosed quote takes the rest of the section as literal text.
      const qsizetype close = section.indexOf(u'"', k + 1);
      const qsizetype end = close < 0 ? section.size() : close;
      addLiteral(section.mid(k + 1, end - k - 1));
      k = end;
    } else if (c == u'\\' && k + 1 < section.size()) {
      addLiteral(section.mid(++k, 1));
    } else if (section.mid(k, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
      // Marked for the hour's half of the day, never read as a month.
      addLiteral(QStringLiteral("\x01"));
      // k moves on 4 here and 1 more in the loop, past all five letters.
      k += 4;
    } else if (c == u'[') {
      const qsizetype close = section.indexOf(u']', k + 1);
      k = close < 0 ? section.size() : close;
    } else if ((c == u'_' || c == u'*') && k + 1 < section.size()) {
      // The loop's increment then steps over the character after _ or *, so neither character
      // shows.
      ++k;
    } else if (codeLetters.contains(c.toLower())) {
      const QChar letter = c.toLower();
      // Repeated letters join one run: "yyyy" is one piece of four letters, while "ymy" gives
      // three pieces.
      if (!pieces.empty() && !pieces.back().literal && pieces.back().text.front() == letter)
        pieces.back().text += letter;
      else
        pieces.push_back({false, QString(letter)});
    } else {
      addLiteral(QString(c));
    }
  }
  return pieces;
}

QString General(double value) {
  if (std::isnan(value) || std::isinf(value)) return QStringLiteral("#NUM!");
  // Whole values below 1e15 print with no exponent or decimals, so 3.0 gives "3". Other values
  // print with 15 significant digits and an upper-case exponent, as in 1.5E+20.
  if (value == std::floor(value) && std::fabs(value) < 1e15)
    return QString::number(static_cast<long long>(value));
  // Fifteen significant digits, as spreadsheets keep.
  QString text = QString::number(value, 'g', 15).toUpper();
  return text;
}

QString Grouped(QString digits) {
  // A comma goes before every third digit from the right, so "1234567" becomes "1,234,567".
  for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, u',');
  return digits;
}

// A section of digit placeholders: 0 # ? . , % E+ and literal text.
QString Numeric(double value, const QString& section) {
  // A percent sign anywhere in the section scales the value by 100 first.
  const bool percent = section.contains(u'%');
  if (percent) value *= 100;
  const qsizetype ePos = section.indexOf(QLatin1String("E+"), 0, Qt::CaseInsensitive) >= 0
                             ? section.indexOf(QLatin1String("E+"), 0, Qt::CaseInsensitive)
                             : section.indexOf(QLatin1String("E-"), 0, Qt::CaseInsensitive);
  const qsizetype first = section.indexOf(QRegularExpression(QStringLiteral("[0#?]")));
  if (first < 0) {  // text only
    QString text;
    for (const Piece& piece : Pieces(section, QString())) text += piece.text;
    return text;
  }
  qsizetype last = first;
  // The pattern runs from the first placeholder through placeholders, points, commas and the
  // exponent with its digits. It stops at the first other character.
  for (qsizetype k = first; k < section.size(); ++k)
    if (QStringLiteral("0#?.,").contains(section[k]) || (ePos >= 0 && k >= ePos && k <= ePos + 1))
      last = k;
    else if (!(ePos >= 0 && k > ePos && section[k].isDigit()))
      break;
    else
      last = k;
  const QString pattern = section.mid(first, last - first + 1);
  const qsizetype point = pattern.indexOf(u'.');
  const QString mantissaPattern =
      ePos >= 0 ? pattern.left(pattern.indexOf(QRegularExpression(QStringLiteral("[Ee]"))))
                : pattern;
  // Decimals count the placeholders after the point in the mantissa, so "#,##0.00" gives 2
  // decimals with grouping.
  int decimals = 0;
  if (point >= 0)
    for (qsizetype k = point + 1; k < mantissaPattern.size(); ++k)
      if (mantissaPattern[k] == u'0' || mantissaPattern[k] == u'#' || mantissaPattern[k] == u'?')
        ++decimals;
  const bool grouping =
      mantissaPattern.left(point < 0 ? mantissaPattern.size() : point).contains(u',');
  QString number;
  if (ePos >= 0) {
    number = QString::number(value, 'E', decimals);
  } else {
    // Halves away from zero, as spreadsheets round.
    const double scale = std::pow(10.0, decimals);
    // Rounding is done on the magnitude, so 2.5 with no decimals gives 3 and -2.5 gives -3.
    const double rounded = std::round(std::fabs(value) * scale) / scale;
    number = QLocale::c().toString(rounded, 'f', decimals);
    // Commas are removed so that grouping comes only from the pattern.
    number.remove(u',');
    if (grouping) {
      const qsizetype dot = number.indexOf(u'.');
      number = Grouped(number.left(dot < 0 ? number.size() : dot)) +
               (dot < 0 ? QString() : number.mid(dot));
    }
    // The minus goes back only when the rounded value is not zero, so -0.004 with two decimals
    // shows 0.00.
    if (value < 0 && rounded != 0) number.prepend(u'-');
  }
  // The literal text around the digits, quotes and escapes taken off.
  QString before, after;
  for (const Piece& piece : Pieces(section.left(first), QString())) before += piece.text;
  for (const Piece& piece : Pieces(section.mid(last + 1), QString())) after += piece.text;
  return before + number + after;
}

QDate DateOf(std::int64_t days, bool date1904) {
  // In the 1904 system day 0 is the first day of 1904. Otherwise day 1 is the first day of 1900,
  // and from day 61 on the base moves back one day.
  if (date1904) return QDate(1904, 1, 1).addDays(days);
  // Day 60 is 29 February 1900, which never was; the days after it count
  // one too many.
  if (days < 60) return QDate(1899, 12, 31).addDays(days);
  return QDate(1899, 12, 30).addDays(days);
}

QString DateTime(double value, const QString& section, bool date1904) {
  std::vector<Piece> pieces = Pieces(section, QStringLiteral("ymdhsge"));
  // Era formats (和暦) are shown as the plain date.
  const bool era = std::any_of(pieces.begin(), pieces.end(), [](const Piece& piece) {
    return !piece.literal && (piece.text[0] == u'g' || piece.text[0] == u'e');
  });
  if (era) pieces = Pieces(QStringLiteral("yyyy/m/d"), QStringLiteral("ymdhs"));
  const bool twelveHour = section.contains(QLatin1String("AM/PM"), Qt::CaseInsensitive);
  std::int64_t days = static_cast<std::int64_t>(std::floor(value));
  // The fraction is rounded to whole seconds, and a fraction that rounds up to a full day moves to
  // the next day: 0.999999 becomes day 1 at 0:00:00.
  auto seconds = static_cast<std::int64_t>(std::llround((value - std::floor(value)) * 86400.0));
  if (seconds >= 86400) {
    ++days;
    seconds -= 86400;
  }
  // Serial 60 is shown as the day named in DateOf's comment, which QDate cannot hold; its weekday
  // is taken from the 28th instead.
  const bool phantom = !date1904 && days == 60;
  const QDate date = DateOf(days, date1904);
  const int year = phantom ? 1900 : date.year();
  const int month = phantom ? 2 : date.month();
  const int day = phantom ? 29 : date.day();
  const auto hour = static_cast<int>(seconds / 3600);
  const auto minute = static_cast<int>(seconds / 60 % 60);
  const auto second = static_cast<int>(seconds % 60);
  const QLocale english(QLocale::English);
  const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
  QString out;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    const Piece& piece = pieces[k];
    if (piece.literal) {
      QString text = piece.text;
      // The marker Pieces left for AM/PM becomes AM before noon and PM from noon on.
      text.replace(QStringLiteral("\x01"), hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
      out += text;
      continue;
    }
    const qsizetype n = piece.text.size();
    switch (piece.text[0].unicode()) {
      case u'y':
        // One or two y give the last two digits of the year, and three or more give the full year.
        out += n <= 2 ? two(year % 100) : QString::number(year);
        break;
      case u'm': {
        // Minutes after hours or before seconds, else the month.
        bool minutes = false;
        // The nearest code piece before and the nearest one after are checked, with literals
        // passed over. In "h:mm" the m follows h and means minutes; in "mm:ss" it precedes s.
        for (std::size_t j = k; j-- > 0;)
          if (!pieces[j].literal) {
            minutes = pieces[j].text[0] == u'h';
            break;
          }
        for (std::size_t j = k + 1; j < pieces.size() && !minutes; ++j)
          if (!pieces[j].literal) {
            minutes = pieces[j].text[0] == u's';
            break;
          }
        // Three or more m always mean a month name.
        if (minutes && n <= 2)
          out += n == 1 ? QString::number(minute) : two(minute);
        else if (n == 1)
          out += QString::number(month);
        else if (n == 2)
          out += two(month);
        else if (n == 3)
          out += english.monthName(month, QLocale::ShortFormat);
        else
          out += english.monthName(month, QLocale::LongFormat);
        break;
      }
      case u'd':
        if (n == 1)
          out += QString::number(day);
        else if (n == 2)
          out += two(day);
        else
          out += english.dayName(QDate(year, month, phantom ? 28 : day).dayOfWeek(),
                                 n == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
        break;
      case u'h': {
        // In twelve-hour form both hour 0 and hour 12 show as 12.
        const int h = twelveHour ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
        out += n == 1 ? QString::number(h) : two(h);
        break;
      }
      case u's':
        out += n == 1 ? QString::number(second) : two(second);
        break;
    }
  }
  return out;
}

// Whether a section shows a date or time. An "e" is the era year only
// where no digit placeholder makes it a scientific exponent.
bool IsDateSection(const QString& section) {
  // Any date or time letter makes the section a date section. An e alone counts only when there
  // are no digit placeholders, so "0.00E+00" stays numeric.
  bool digits = false, era = false;
  for (const Piece& piece : Pieces(section, QStringLiteral("ymdhsge0#?"))) {
    if (piece.literal) continue;
    const QChar c = piece.text[0];
    if (c == u'0' || c == u'#' || c == u'?')
      digits = true;
    else if (c == u'e')
      era = true;
    else
      return true;
  }
  return era && !digits;
}

}  // namespace

// Ids not listed, 0 among them, fall back to General.
QString BuiltinNumberFormat(int id) {
  switch (id) {
    case 1:
      return QStringLiteral("0");
    case 2:
      return QStringLiteral("0.00");
    case 3:
      return QStringLiteral("#,##0");
    case 4:
      return QStringLiteral("#,##0.00");
    case 9:
      return QStringLiteral("0%");
    case 10:
      return QStringLiteral("0.00%");
    case 11:
      return QStringLiteral("0.00E+00");
    case 14:
      return QStringLiteral("yyyy/m/d");
    case 15:
      return QStringLiteral("d-mmm-yy");
    case 16:
      return QStringLiteral("d-mmm");
    case 17:
      return QStringLiteral("mmm-yy");
    case 18:
      return QStringLiteral("h:mm AM/PM");
    case 19:
      return QStringLiteral("h:mm:ss AM/PM");
    case 20:
      return QStringLiteral("h:mm");
    case 21:
      return QStringLiteral("h:mm:ss");
    case 22:
      return QStringLiteral("yyyy/m/d h:mm");
    case 31:
      return QStringLiteral("yyyy\"年\"m\"月\"d\"日\"");
    case 32:
      return QStringLiteral("h\"時\"mm\"分\"");
    case 33:
      return QStringLiteral("h\"時\"mm\"分\"ss\"秒\"");
    case 34:
    case 55:
      return QStringLiteral("yyyy\"年\"m\"月\"");
    case 35:
    case 56:
      return QStringLiteral("m\"月\"d\"日\"");
    case 27:
    case 28:
    case 29:
    case 30:
    case 36:
    case 50:
    case 51:
    case 52:
    case 53:
    case 54:
    case 57:
    case 58:
      return QStringLiteral("yyyy/m/d");
    case 37:
      return QStringLiteral("#,##0 ;(#,##0)");
    case 38:
      return QStringLiteral("#,##0 ;(#,##0)");
    case 39:
      return QStringLiteral("#,##0.00;(#,##0.00)");
    case 40:
      return QStringLiteral("#,##0.00;(#,##0.00)");
    case 45:
      return QStringLiteral("mm:ss");
    case 46:
      return QStringLiteral("[h]:mm:ss");
    case 47:
      return QStringLiteral("mm:ss.0");
    case 48:
      return QStringLiteral("##0.0E+0");
    case 49:
      return QStringLiteral("@");
    default:
      return QStringLiteral("General");
  }
}

QString ShownNumber(double value, const QString& code, bool date1904) {
  const QStringList sections = Sections(code);
  QString section = sections.front();
  bool sign = false;
  // A negative value with a non-empty second section uses that section with the sign dropped,
  // since the section shows its own. A zero uses a non-empty third section. A negative value
  // otherwise keeps the first section and has a minus added at the end.
  if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty()) {
    section = sections[1];
    value = -value;
  } else if (value == 0 && sections.size() >= 3 && !sections[2].isEmpty()) {
    section = sections[2];
  } else if (value < 0) {
    sign = true;
  }
  QString bare = section;
  // Brackets are dropped only for this test, so "[Red]General" counts as General.
  bare.remove(QRegularExpression(QStringLiteral("\\[[^\\]]*\\]")));
  if (bare.trimmed().isEmpty() ||
      bare.trimmed().compare(QLatin1String("general"), Qt::CaseInsensitive) == 0 ||
      bare.trimmed() == QLatin1String("@"))
    return General(value);
  if (IsDateSection(section)) {
    if (value < 0 || value > 2958465) return General(value);  // past 9999/12/31
    return DateTime(value, section, date1904);
  }
  // General inside a larger section is swapped for the \x02 marker, which Pieces keeps as literal
  // text. The marker is then replaced by the General form, so General followed by a quoted unit
  // shows the number and then the unit.
  if (section.contains(QLatin1String("General"), Qt::CaseInsensitive)) {
    QString out;
    for (const Piece& piece : Pieces(
             section.replace(QLatin1String("General"), QStringLiteral("\x02"), Qt::CaseInsensitive),
             QString()))
      out += piece.text;
    return out.replace(QStringLiteral("\x02"), General(value));
  }
  const QString shown = Numeric(value, section);
  // The added minus is skipped when Numeric already shows one, so -5 under "0" shows -5, not --5.
  return sign && !shown.startsWith(u'-') ? QStringLiteral("-") + shown : shown;
}
