#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <optional>
#include <string_view>

#include "publish/problem_set.h"
#include "publish/set_check.h"

// What the commands that publish a set (page, worksheet) share: their
// arguments, the report of what they leave out, and the safe write.
//
// Exit status: 0 written; 1 bad usage, the output named the input file, or
// no problem of the set can be published (nothing is written); 2 the input
// cannot be read or the output cannot be written.
inline constexpr int PublishWritten = 0;
inline constexpr int PublishRefused = 1;
inline constexpr int PublishFileError = 2;

struct PublishArguments {
  QString input;
  QString output;
  bool key = false;
};

// Reads "FILE -o OUT" (and "--key" where allowed), in any order; prints what
// is wrong and the usage to `err`.
std::optional<PublishArguments> ParsePublishArguments(const QStringList& arguments, bool allowKey,
                                                      const char* usage, QTextStream& err);

// Lists on `err` every problem that is left out, as "FILE:N: left out:
// [rule] message" lines, and the set's own errors as "FILE:0: ..." lines;
// returns how many problems remain to publish.
int ReportLeftOut(const QString& file, const SetCheck& check, QTextStream& err);

// Writes the output. Returns an error message, or nothing once the file is
// complete: the old file at that path stays until then.
using PublishWriter = std::function<std::optional<QString>(
    const PublishArguments& arguments, const ProblemSet& set, const SetCheck& check)>;

// The whole command: parse, refuse to write over the input, read, check,
// report, write. Returns the exit status.
int RunPublish(const QStringList& arguments, bool allowKey, const char* usage,
               const PublishWriter& write);

// Writes bytes through QSaveFile; an error message when it fails.
std::optional<QString> SaveBytes(const QString& path, std::string_view bytes);
