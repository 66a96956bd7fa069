#pragma once

// A large problem set whose every problem can be published: the choices are
// the phrases of its English sentence, stored shuffled, so the companion's
// benchmarks measure their real work rather than early rejection. About the
// size of the file benchmark's set: 1 + 11 * problems lines, ~50 MB at
// 100,000 problems.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/ansi_string.h"
#include "platform/cp932.h"

class PublishableSet {
 public:
  explicit PublishableSet(int problems) {
    std::mt19937 random(2024);
    static const char16_t* const japanese[] = {
        u"私は",       u"毎朝",   u"学校へ",     u"電車で",         u"行きます", u"友達と",
        u"図書館で",   u"本を",   u"読みました", u"昨日",           u"とても",   u"楽しい",
        u"一日でした", u"彼女は", u"英語を",     u"勉強しています", u"、"};
    static const char* const english[] = {
        "I",       "go",        "to",      "school", "by",      "train",   "every", "morning",
        "with",    "my",        "friends", "read",   "a",       "book",    "in",    "the",
        "library", "yesterday", "very",    "happy",  "studies", "English", "she",   "weekend"};
    // The bytes are made here and not kept: a benchmark that measures a
    // process forked from its own would otherwise count them.
    AnsiString bytes;
    std::vector<AnsiString> jp;
    for (const char16_t* word : japanese) jp.push_back(cp932::FromUnicode(word));
    bytes = cp932::FromUnicode(u"英語並べ替え問題集 第1巻") + "\r\n";
    for (int p = 0; p < problems; ++p) {
      AnsiString line;
      const int jpWords = 20 + static_cast<int>(random() % 12);
      for (int i = 0; i < jpWords; ++i) line += jp[random() % jp.size()];
      bytes += line + cp932::FromUnicode(u"。") + "\r\n";
      // start, 2 to 7 choices, each of 2 to 4 words, and the end "."
      const int choices = 2 + static_cast<int>(random() % 6);
      std::vector<AnsiString> phrases;
      for (int c = 0; c <= choices; ++c) {
        AnsiString phrase;
        const int words = 2 + static_cast<int>(random() % 3);
        for (int w = 0; w < words; ++w) {
          if (w > 0) phrase += ' ';
          phrase += english[random() % std::size(english)];
        }
        // A number keeps the phrases of one problem apart, so each problem
        // has exactly one answer.
        phrase += ' ' + std::to_string(c);
        phrases.push_back(phrase);
      }
      AnsiString sentence;
      for (const AnsiString& phrase : phrases) sentence += (sentence.empty() ? "" : " ") + phrase;
      bytes += sentence + ".\r\n";
      std::vector<AnsiString> stored(phrases.begin() + 1, phrases.end());
      std::shuffle(stored.begin(), stored.end(), random);
      for (int c = 0; c < 7; ++c)
        bytes += (c < static_cast<int>(stored.size()) ? stored[static_cast<std::size_t>(c)] : "") +
                 "\r\n";
      bytes += ".\r\n";
      bytes += phrases.front() + "\r\n";
    }
    path_ = QFile::encodeName(dir_.filePath(QStringLiteral("publishable.qvl"))).toStdString();
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    size_ = bytes.size();
  }

  const AnsiString& Path() const { return path_; }
  // A path in the same temporary folder for an output file.
  AnsiString OutputPath(const char* name) const {
    return QFile::encodeName(dir_.filePath(QString::fromUtf8(name))).toStdString();
  }
  std::size_t Bytes() const { return size_; }

 private:
  QTemporaryDir dir_{QDir::tempPath() + QStringLiteral("/publishable_set-XXXXXX")};
  std::size_t size_ = 0;
  AnsiString path_;
};
