/*
 * Turns a set's title, through TitleOrFallback, into UTF-8 text decoded from CP932.
 */
#include "publish/output_title.h"

#include "platform/cp932.h"
#include "publish/text_escape.h"

std::string OutputTitle(const ProblemSet& set) {
  return cp932::Decode(TitleOrFallback(set.title)).toStdString();
}
