#pragma once

#include <memory>

// The companion's own texts have English sources and a Japanese catalogue,
// translations/quorvel-publish_ja.ts, compiled into the program. The
// command line speaks the user's language; the window always speaks
// Japanese, as everything else in it does.

enum class MessageLanguage { English, Japanese };

// The language the environment asks messages in, read as gettext reads it:
// the first of LC_ALL, LC_MESSAGES and LANG that is set names the locale of
// messages; "C" and "POSIX" (C.UTF-8 too) mean English, whatever LANGUAGE
// says; otherwise LANGUAGE ("ja:en"), when set, lists the languages in
// order, else the locale names one. The first of those that is English or
// Japanese decides; English when none is.
MessageLanguage LanguageOfEnvironment();

// Installs the companion's Japanese catalogue, and Qt's own for the texts
// Qt writes, on the application object, once. Answers whether the
// companion's is installed.
bool InstallPublishJapanese();

// The command line's language: the Japanese catalogue when the environment
// asks for Japanese, else the English sources. Answers the language.
MessageLanguage InstallUserLanguage();

// While it lives, the texts of `context` come from the Japanese catalogue
// whatever the language installed: the set check's findings are Japanese
// in check --json, in every locale, as scripts have always read them.
class ScopedJapaneseContext {
 public:
  explicit ScopedJapaneseContext(const char* context);
  ~ScopedJapaneseContext();
  ScopedJapaneseContext(const ScopedJapaneseContext&) = delete;
  ScopedJapaneseContext& operator=(const ScopedJapaneseContext&) = delete;

 private:
  class Translator;
  std::unique_ptr<Translator> translator_;
};
