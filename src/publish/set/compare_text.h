#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// The compare form of a text (see CompareForm): most texts already are
// their own compare form, and then this is a view of the text itself, which
// must outlive it; only the others are copied. Spares a set's check an
// allocation for nearly every sentence. The text is a problem's, less than
// 4 GB, and its size is kept in 32 bits: a set holds one for each problem.
class CompareText {
 public:
  CompareText() = default;
  ~CompareText() { Release(); }
  CompareText(const CompareText& other) { *this = other; }
  CompareText& operator=(const CompareText& other) {
    if (this == &other) return *this;
    if (other.owned_)
      Own(other.View());
    else
      Refer(other.View());
    return *this;
  }
  CompareText(CompareText&& other) noexcept { Take(other); }
  CompareText& operator=(CompareText&& other) noexcept {
    if (this != &other) {
      Release();
      Take(other);
    }
    return *this;
  }

  // The form is `text` itself, which lives longer than this.
  void Refer(std::string_view text) {
    Release();
    data_ = text.data();
    size_ = static_cast<std::uint32_t>(text.size());
  }
  // The form is a copy of `form`.
  void Own(std::string_view form) {
    if (form.empty()) {
      Refer({});
      return;
    }
    char* copy = new char[form.size()];
    std::memcpy(copy, form.data(), form.size());
    Release();
    data_ = copy;
    size_ = static_cast<std::uint32_t>(form.size());
    owned_ = true;
  }

  std::string_view View() const { return {data_, size_}; }
  operator std::string_view() const { return View(); }
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  const char* data() const { return data_; }

  friend bool operator==(const CompareText& a, const CompareText& b) {
    return a.View() == b.View();
  }

 private:
  void Release() {
    if (owned_) delete[] data_;
    data_ = nullptr;
    size_ = 0;
    owned_ = false;
  }
  void Take(CompareText& other) {
    data_ = other.data_;
    size_ = other.size_;
    owned_ = other.owned_;
    other.data_ = nullptr;
    other.size_ = 0;
    other.owned_ = false;
  }

  const char* data_ = nullptr;
  std::uint32_t size_ = 0;
  bool owned_ = false;
};
