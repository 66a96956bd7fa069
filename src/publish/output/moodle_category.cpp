#include "publish/output/moodle_category.h"

#include <QCoreApplication>
#include <QString>

#include "publish/common/text_escape.h"

namespace {

// A title the importer would make no category of. It trims the name as PHP's
// trim() does; "top" would be taken for the root that every bank has.
bool NamesNoCategory(std::string_view title) {
  const std::size_t first = title.find_first_not_of(" \t\n\r\v", 0);
  if (first == std::string_view::npos) return true;
  const std::size_t last = title.find_last_not_of(" \t\n\r\v");
  return title.substr(first, last - first + 1) == "top";
}

std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

struct Category {
  std::string written;  // the component as written in the path
  std::string title;    // the part of the title it holds, UTF-8
  bool cut = false;
  bool renamed = false;
};

Category Build(std::string_view utf8Title) {
  Category category;
  std::string title(utf8Title);
  if (NamesNoCategory(title)) {
    category.renamed = true;
    title = title.find_first_not_of(" \t\n\r\v") == std::string::npos ? std::string("問題集")
                                                                      : title + " (問題集)";
  }
  // Characters the name takes once imported: an entity stays as written, a
  // doubled "/" is one again.
  std::size_t stored = 0;
  for (std::size_t at = 0; at < title.size();) {
    const auto byte = static_cast<unsigned char>(title[at]);
    const std::size_t length = std::min(Utf8Length(byte), title.size() - at);
    std::string written(title, at, length);
    std::size_t characters = 1;
    if (byte == '/') {
      written = "//";
    } else if (length == 1) {
      // The name is HTML that Moodle shows as it stands: only & < > are
      // escaped, and an entity stays as written, so it counts whole.
      written.clear();
      AppendEscapedUtf8(written, title.substr(at, 1), Escape::HtmlCdata);
      if (written.front() == '&') characters = written.size();
    }
    if (stored + characters > MoodleCategoryNameCharacters) {
      category.cut = true;
      break;
    }
    stored += characters;
    category.written += written;
    category.title.append(title, at, length);
    at += length;
  }
  if (!category.written.empty() && category.written.front() == '/')
    category.written.insert(0, 1, ' ');
  if (!category.written.empty() && category.written.back() == '/') category.written += ' ';
  return category;
}

}  // namespace

std::string MoodleCategoryPath(std::string_view utf8Title) {
  return "$course$/top/" + Build(utf8Title).written;
}

std::vector<Finding> MoodleCategoryNotices(std::string_view utf8Title) {
  const Category category = Build(utf8Title);
  std::vector<Finding> notices;
  const QString name = QString::fromStdString(category.title);
  if (category.renamed)
    notices.push_back(
        {Severity::Note, rule::Category, 0,
         QCoreApplication::translate(
             "OutputPlan",
             "Moodle makes no category of the title as it stands, so the category is named \"%1\"")
             .arg(name)});
  if (category.cut)
    notices.push_back(
        {Severity::Note, rule::Category, 0,
         QCoreApplication::translate("OutputPlan",
                                     "The title is longer than Moodle's %1 characters for a "
                                     "category name, so the category is named \"%2\"")
             .arg(MoodleCategoryNameCharacters)
             .arg(name)});
  return notices;
}
