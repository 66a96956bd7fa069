/*
 * Checks each named problem set and prints every finding as "FILE:PROBLEM: SEVERITY: [RULE]
 * message". A file that fails to load is reported on stderr, and the remaining files are still
 * checked.
 */
#include "publish_app/check_command.h"

#include <QFile>
#include <QTextStream>
#include <cstdio>

#include "platform/exceptions.h"
#include "publish/set_check.h"

int RunCheck(const QStringList& arguments) {
  QTextStream out(stdout);
  QTextStream err(stderr);
  int status = 0;
  for (const QString& file : arguments) {
    try {
      const ProblemSet set = LoadProblemSet(QFile::encodeName(file).toStdString());
      const SetCheck check = CheckSet(set);
      for (const Finding& finding : check.findings) {
        out << file << ':' << finding.problem << ": "
            << QLatin1String(SeverityName(finding.severity).data()) << ": ["
            << QLatin1String(finding.rule.data()) << "] " << finding.message << '\n';
      }
      // Errors give 1 only while nothing worse was seen. A failed load below sets 2 over any
      // earlier status.
      if (check.Count(Severity::Error) > 0 && status == 0) status = 1;
    } catch (const Exception& error) {
      err << "quorvel-publish: " << error.Message() << '\n';
      status = 2;
    }
  }
  return status;
}
