/*
 * Installs Qt's Japanese catalogue at most once per application object. An earlier install is
 * recognised by the translator's object name among the application's direct children.
 */
#include "platform/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

namespace {

// Names the installed translator, so a second call finds it.
constexpr auto TranslatorName = "quorvel-qt-ja";

}  // namespace

bool InstallQtJapanese() {
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr) return false;
  if (application->findChild<QTranslator*>(QLatin1String(TranslatorName),
                                           Qt::FindDirectChildrenOnly) != nullptr)
    return true;
  auto* translator = new QTranslator(application);
  translator->setObjectName(QLatin1String(TranslatorName));
  if (!translator->load(QStringLiteral("qtbase_ja"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    // A failed load or install deletes the translator, so a later call tries again.
    delete translator;
    return false;
  }
  return true;
}
