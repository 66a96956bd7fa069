/*
 * Decides the message language from the locale environment and installs the Japanese catalogue,
 * loaded from the program's resources, on the application object. InstallUserLanguage asks
 * LanguageOfEnvironment first and only then calls InstallPublishJapanese, which needs a
 * QCoreApplication to exist and names its translator so that later calls reuse it.
 * ScopedJapaneseContext installs a separate translator, limited to one context, for as long as it
 * lives.
 */
#include "publish_app/messages/message_language.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>
#include <QTranslator>

#include "platform/qt_translation.h"

namespace {

// Names the installed translator, so a second call finds it.
constexpr auto TranslatorName = "quorvel-publish-ja";

// The dot is required, so "C.UTF-8" counts as the C locale while a name such as "Ca" does not.
bool IsCLocale(const QString& name) {
  return name == QLatin1String("C") || name == QLatin1String("POSIX") ||
         name.startsWith(QLatin1String("C."));
}

}  // namespace

MessageLanguage LanguageOfEnvironment() {
  QString messages;
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    messages = qEnvironmentVariable(variable);
    if (!messages.isEmpty()) break;
  }
  if (messages.isEmpty() || IsCLocale(messages)) return MessageLanguage::English;
  // This is reached only once the locale is not C. For example, LANGUAGE="fr:ja" passes over
  // French, which is neither case, and answers Japanese; empty entries as in "ja::en" are dropped.
  QStringList wanted = qEnvironmentVariable("LANGUAGE").split(QLatin1Char(':'), Qt::SkipEmptyParts);
  if (wanted.isEmpty()) wanted << messages;
  for (const QString& name : wanted) {
    const QLocale::Language language = QLocale(name).language();
    if (language == QLocale::Japanese) return MessageLanguage::Japanese;
    if (language == QLocale::English) return MessageLanguage::English;
  }
  return MessageLanguage::English;
}

bool InstallPublishJapanese() {
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr) return false;
  InstallQtJapanese();
  // A direct child with this name means an earlier call already installed the catalogue.
  // InstallQtJapanese is still called before this check on every call.
  if (application->findChild<QTranslator*>(QLatin1String(TranslatorName),
                                           Qt::FindDirectChildrenOnly) != nullptr)
    return true;
  auto* translator = new QTranslator(application);
  translator->setObjectName(QLatin1String(TranslatorName));
  // On a failed load or install the translator is deleted at once, so the next call's search
  // cannot find it and report success.
  if (!translator->load(QStringLiteral(":/i18n/quorvel-publish_ja.qm")) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  return true;
}

MessageLanguage InstallUserLanguage() {
  if (LanguageOfEnvironment() != MessageLanguage::Japanese) return MessageLanguage::English;
  return InstallPublishJapanese() ? MessageLanguage::Japanese : MessageLanguage::English;
}

// Answers the texts of one context from the Japanese catalogue and leaves
// every other to the translators installed before it.
class ScopedJapaneseContext::Translator : public QTranslator {
 public:
  explicit Translator(const char* context) : context_(context) {}

  QString translate(const char* context, const char* source, const char* disambiguation,
                    int n) const override {
    // An empty string tells Qt this translator has no answer, so other contexts fall through to
    // the translators installed earlier.
    if (qstrcmp(context, context_) != 0) return {};
    return QTranslator::translate(context, source, disambiguation, n);
  }

 private:
  const char* context_;
};

ScopedJapaneseContext::ScopedJapaneseContext(const char* context)
    : translator_(std::make_unique<Translator>(context)) {
  // Any failure leaves translator_ null, which the destructor reads as nothing to remove.
  if (QCoreApplication::instance() == nullptr ||
      !translator_->load(QStringLiteral(":/i18n/quorvel-publish_ja.qm")) ||
      !QCoreApplication::installTranslator(translator_.get()))
    translator_.reset();
}

ScopedJapaneseContext::~ScopedJapaneseContext() {
  if (translator_ != nullptr) QCoreApplication::removeTranslator(translator_.get());
}
