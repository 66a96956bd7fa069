/*
 * Returns the set's title, trimmed or fallback, decoded from code page 932.
 */
#include "publish/output/output_title.h"

#include "platform/cp932.h"
#include "publish/output/output_text.h"

std::string OutputTitle(const ProblemSet& set) {
  return cp932::Decode(TitleOrFallback(set.title)).toStdString();
}
