#pragma once

#include <QCommandLineParser>
#include <QIODevice>
#include <QString>
#include <optional>
#include <vector>

#include "publish/check/set_check.h"
#include "publish/output/command_option.h"
#include "publish/output/output_options.h"
#include "publish/output/output_plan.h"
#include "publish/set/problem_set.h"

// How the companion window offers an output.
enum class WindowOffer {
  None,          // the command line only
  SaveFile,      // a save dialog, then the write and a message box
  PrintPreview,  // a print preview, from which the teacher prints or saves
};

// What the window asks before it writes the output: its options' dialog.
// A row that takes another row's options names that row's dialog.
enum class WindowOptions { None, Page, Worksheet };

// Every output of a set, as the command line and the window both offer it.
// Adding an output is one row here, its options' parse and its writer; the
// command line, its help, the window's button and the run are made from it.
struct OutputType {
  OutputKind kind;
  const char* command;  // the command's name, "page"
  // Of the file, with their dots; the first is the default. With more than
  // one, -o chooses among them by its name, and the writer reads which in
  // OutputOptions::extension.
  std::vector<const char*> extensions;
  const char* fileNoun;  // the file as a refusal names it: "the table" (must end in ...)
  const char* summary;   // the command's line in the help
  const char* details;   // the help's text after the usage (UTF-8)
  // The positional arguments: "FILE"; a row that takes more files after the
  // set says so, as "SET FILE...", and reads them in OutputOptions::extraFiles.
  const char* positional;
  // The row's own options, beside -o and --problems, which every row takes.
  std::vector<CommandOption> options;
  // Reads and checks the row's own options; nullptr when it has none.
  ParsedOutputOptions (*parse)(const QCommandLineParser& parser);
  bool needsGui;  // lays out text: needs a QGuiApplication (offscreen is enough)
  // The findings the plan and the writer read, so that the load keeps only
  // those; nullptr keeps every one (the writer shows them), and the run then
  // keeps them until the writer is done.
  FindingFilter keep;
  // An output of no problem is refused as "nothing to publish"; a table of
  // an empty set is still a table.
  bool needsProblems;
  // The row's own rules for its plan once its options are known, in the
  // order they are given (a worksheet's numbering last); nullptr for none.
  void (*shape)(OutputPlan& plan, const OutputOptions& options);
  // Why the output cannot hold the plan, said before any file is made;
  // nullptr when it holds every plan.
  std::optional<QString> (*tooLarge)(const OutputPlan& plan, const OutputOptions& options,
                                     const ProblemSet& set);
  // The plan's problems of the set onto the device (open for writing,
  // seekable); false, with `error` set where the writer knows why, when the
  // write fails.
  bool (*write)(const OutputPlan& plan, const OutputOptions& options, const ProblemSet& set,
                QIODevice& device, QString& error);
  // What the command line counts when it is written: "problem" (with the
  // problems left out) or "row".
  const char* unit;
  bool countsLeftOut;

  // The window.
  WindowOffer offer;
  WindowOptions asks;
  const char16_t* filter;   // the save dialog's filter, u"練習ページ (*.html)"
  const char16_t* caption;  // the save dialog's title and the message box's
  const char16_t* button;   // the window's button, with its "&" key
  const char16_t* accessibleName;

  // A row whose command line differs from the others'. Without -o the
  // output is the set's name with the first extension; a row without that
  // needs -o, named by its value and help, and then refuses a missing -o
  // as one of a wrong extension.
  bool besideSet = true;
  const char* outputValue = "FILE";
  const char* outputHelp = nullptr;
  bool takesProblems = true;
  // The files after the set as "no ... given" names them when there are none.
  const char* extraFilesNoun = nullptr;
  // Reads the files after the set against it into the plan, once the set
  // is read and planned; why the set cannot be used for them, if it
  // cannot. nullptr for a row that takes no more files.
  std::optional<QString> (*readAfterSet)(OutputPlan& plan, const QString& input,
                                         const ProblemSet& set,
                                         const OutputOptions& options) = nullptr;
  // The written line counts the problems the output holds as well:
  // "30 learners, 20 problems".
  bool countsProblems = false;
  // The help lists it after import, beside the commands that read or
  // write tables rather than hand a set out.
  bool listedAfterImport = false;
};

const std::vector<OutputType>& OutputTypes();
const OutputType& OutputTypeOf(OutputKind kind);

// The output's file beside the set: the set's name with the default extension.
QString DefaultOutputPath(const QString& input, const OutputType& type);
