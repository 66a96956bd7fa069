#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>

#include "problems/problem_layout.h"

// An order of a problem's choices: choice slots (0 to 6) in answer order.
// A problem has at most seven choices, so the slots are held in place, a
// byte each, rather than on the heap: a set keeps several orders for each
// of its problems. Reads like a std::vector of slots.
class ChoiceOrder {
 public:
  using value_type = std::int8_t;
  using iterator = std::int8_t*;
  using const_iterator = const std::int8_t*;
  using size_type = std::size_t;

  ChoiceOrder() = default;
  ChoiceOrder(std::initializer_list<std::int32_t> list) {
    for (std::int32_t slot : list) push_back(slot);
  }

  template <std::input_iterator It>
  ChoiceOrder(It first, It last) {
    assign(first, last);
  }

  template <std::input_iterator It>
  void assign(It first, It last) {
    clear();
    for (; first != last; ++first) push_back(static_cast<std::int32_t>(*first));
  }

  void push_back(std::int32_t slot) {
    assert(size_ < slots_.size() && slot >= 0 && slot < ChoiceCount);
    slots_[size_++] = static_cast<std::int8_t>(slot);
  }
  void pop_back() { --size_; }
  void clear() { size_ = 0; }
  void reserve(std::size_t) {}

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  std::int8_t& operator[](std::size_t at) { return slots_[at]; }
  std::int8_t operator[](std::size_t at) const { return slots_[at]; }
  std::int8_t front() const { return slots_[0]; }
  std::int8_t back() const { return slots_[size_ - 1U]; }

  iterator begin() { return slots_.data(); }
  iterator end() { return slots_.data() + size_; }
  const_iterator begin() const { return slots_.data(); }
  const_iterator end() const { return slots_.data() + size_; }

  friend bool operator==(const ChoiceOrder& a, const ChoiceOrder& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  std::array<std::int8_t, ChoiceCount> slots_{};
  std::uint8_t size_ = 0;
};
