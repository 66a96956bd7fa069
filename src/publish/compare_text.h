#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

// The compare form of a text (see CompareForm): most texts already are
// their own compare form, and then this is a view of the text itself, which
// must outlive it; only the others are copied. Spares a set's check an
// allocation for nearly every sentence.
class CompareText {
 public:
  CompareText() = default;
  CompareText(const CompareText& other) { *this = other; }
  CompareText& operator=(const CompareText& other) {
    if (this == &other) return *this;
    if (other.owned_)
      Own(other.view_);
    else
      Refer(other.view_);
    return *this;
  }
  CompareText(CompareText&&) noexcept = default;
  CompareText& operator=(CompareText&&) noexcept = default;

  // The form is `text` itself, which lives longer than this.
  void Refer(std::string_view text) {
    owned_.reset();
    view_ = text;
  }
  // The form is a copy of `form`.
  void Own(std::string_view form) {
    if (form.empty()) {
      Refer({});
      return;
    }
    auto copy = std::make_unique<char[]>(form.size());
    std::memcpy(copy.get(), form.data(), form.size());
    view_ = std::string_view(copy.get(), form.size());
    owned_ = std::move(copy);
  }

  std::string_view View() const { return view_; }
  operator std::string_view() const { return view_; }
  bool empty() const { return view_.empty(); }
  std::size_t size() const { return view_.size(); }
  const char* data() const { return view_.data(); }

  friend bool operator==(const CompareText& a, const CompareText& b) { return a.view_ == b.view_; }

 private:
  std::string_view view_;
  std::unique_ptr<char[]> owned_;
};
