#pragma once

#include <QString>

// The format code of a built-in number format of an .xlsx workbook, as
// Excel in Japan shows it (14 is yyyy/m/d there); "General" for the others.
QString BuiltinNumberFormat(int id);

// The text a spreadsheet shows for `value` in the number format `code`.
// Understood: General, "@", digits with fixed decimals ("0", "0.00"),
// thousands separators ("#,##0"), percentages, scientific ("0.00E+00"),
// quoted or escaped text around them ("0\"点\""), a section for negative
// numbers, and dates and times from y, m, d, h, s (yyyy/m/d, m"月"d"日",
// h:mm, mmm for a month's name). Japanese era formats (g, e) show yyyy/m/d.
// Colours, conditions and widths are passed over. Dates count days from
// 1900 (with its phantom 29 February) or, given `date1904`, from 1904.
QString ShownNumber(double value, const QString& code, bool date1904 = false);
