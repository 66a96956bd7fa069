#pragma once

#include <QIODevice>
#include <QString>
#include <vector>

#include "publish/output_plan.h"
#include "publish/problem_set.h"

// Every output of a set, as the command line and the window both offer
// it. Adding an output is one row here and its writer.
struct OutputType {
  OutputKind kind;
  const char* command;      // the command's name, "page"
  const char* extension;    // of the file, with its dot, ".html"
  const char* summary;      // the command's line in the help
  const char16_t* filter;   // the save dialog's filter, u"練習ページ (*.html)"
  const char16_t* caption;  // the save dialog's title and the message box's
  const char16_t* button;   // the window's button, with its "&" key
  bool needsGui;            // lays out text: needs a QGuiApplication (offscreen is enough)
  bool (*write)(const OutputPlan& plan, const ProblemSet& set, QIODevice& device, QString& error);
};

const std::vector<OutputType>& OutputTypes();
const OutputType& OutputTypeOf(OutputKind kind);

// The output's file beside the set: the set's name with the extension.
QString DefaultOutputPath(const QString& input, const OutputType& type);
