#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "publish/output/page_options.h"
#include "publish/output/problem_choice.h"
#include "publish/output/worksheet_options.h"

// What one output of a set is asked for beside the set itself. The options
// every output shares come first; then each row's own part, which only its
// row's parse (or the window's dialog for it) fills and only its plan rule
// and writer read. The defaults are the output as it is without options.
struct OutputOptions {
  // The problems chosen in the window (every one when none is).
  ProblemChoice chosen;
  // --problems LIST as given: it can only be read against the set, once the
  // set is read, so the run resolves it into `chosen`.
  std::optional<QString> problemList;
  // The output's extension, lower case and without its dot ("xlsx"), for a
  // row that writes one of several kinds of file by the name it is given;
  // the run takes it from the output's name.
  QString extension;
  // Positional arguments after the set, for a row that takes more files.
  QStringList extraFiles;
  // The set's file name without its extension, for what an output names
  // after it (a workbook's sheet); the run gives it.
  QString setName;

  // page: what the practice page offers.
  PageOptions page;

  // worksheet: the layout, and the key after the sheet.
  WorksheetOptions worksheet;
  bool withKey = false;
  // The seed was chosen, not dealt by chance: it need not be told again.
  bool seedChosen = false;
};

// A row's options as parsed and checked, or why the command line is wrong.
struct ParsedOutputOptions {
  OutputOptions options;
  std::optional<QString> error;
};
