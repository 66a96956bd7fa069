#pragma once

#include <QIODevice>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "publish/common/zip_archive.h"
#include "publish/output/output_plan.h"
#include "publish/output/page_options.h"
#include "publish/set/problem_set.h"

// A SCORM 1.2 package of a set: imsmanifest.xml and one SCO, the practice
// page (index.html) with the LMS bridge inlined, which reports each answer
// and the score to the LMS's API and works standalone where there is none.

// The page's file inside the package.
inline constexpr char kScormPagePath[] = "index.html";

// The manifest (IMS CP 1.1.2 with the ADL SCORM 1.2 extension): one
// organisation named after the title (cut to the 200 characters the
// schema allows) with one item, the SCO, whose resource lists its file.
// No mastery score: the page is practice, done when every problem is right.
std::string ScormManifest(const OutputPlan& plan, std::string_view title);

// Every file of the package, manifest first, each made when it is read.
// The plan, the set and the title must outlive the entries.
std::vector<ZipEntry> ScormPackageFiles(const OutputPlan& plan, const PageOptions& options,
                                        const ProblemSet& set, std::string_view title);

// Writes the package of the plan's problems, the page offering what
// `pageOptions` says, as a zip to `device` (seekable). Answers false with
// `error` set when the write fails.
bool WriteScormOutput(const OutputPlan& plan, const PageOptions& pageOptions, const ProblemSet& set,
                      QIODevice& device, QString& error);
