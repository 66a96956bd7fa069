#pragma once

#include <QString>
#include <string_view>
#include <utility>
#include <vector>

// Findings of one rule often repeat the message before them word for word
// (every problem of a set of equal choices has the same), so a message
// equal to the last one of its rule shares that one's text instead of
// holding a copy: a large set keeps one text, not one for each problem.
class SharedMessages {
 public:
  QString Share(std::string_view rule, QString message) {
    for (auto& [name, last] : last_) {
      if (name != rule) continue;
      if (last == message) return last;
      last = message;
      return message;
    }
    last_.emplace_back(rule, message);
    return message;
  }

 private:
  std::vector<std::pair<std::string_view, QString>> last_;
};
