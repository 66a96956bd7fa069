/*
 * A small vector of ChoiceOrder values: the first order lives in first_, and Grow moves them all
 * to one heap array when a second is pushed, doubling capacity from there (1, 2, 4, 8). data()
 * picks heap_ when it is set and first_ otherwise, and every accessor and iterator goes through
 * data(). clear() resets only the count and keeps any heap array for reuse.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <type_traits>

#include "publish/set/choice_order.h"

// The right orders a search lists. Nearly every problem has exactly one, so
// the first is held in place and only a second one puts them on the heap:
// a set's check then makes no allocation for most problems. Reads like a
// std::vector of orders.
class OrderList {
 public:
  using value_type = ChoiceOrder;
  using iterator = ChoiceOrder*;
  using const_iterator = const ChoiceOrder*;
  using size_type = std::size_t;

  OrderList() = default;
  OrderList(std::initializer_list<ChoiceOrder> orders) : OrderList(orders.begin(), orders.end()) {}
  template <std::input_iterator It>
  OrderList(It first, It last) {
    for (; first != last; ++first) push_back(*first);
  }
  // Copies by pushing each order, so a one-order copy stays in place and a larger copy gets its
  // heap array through doubling.
  OrderList(const OrderList& other) : OrderList(other.begin(), other.end()) {}
  OrderList& operator=(const OrderList& other) {
    if (this != &other) {
      clear();
      for (const ChoiceOrder& order : other) push_back(order);
    }
    return *this;
  }
  // The members hold their defaults (null heap, capacity 1) before the assignment takes the other
  // list's state.
  OrderList(OrderList&& other) noexcept { *this = std::move(other); }
  // Takes the heap array and the in-place order. The source is left empty with capacity 1, and
  // because its heap_ is now null, it uses first_ again.
  OrderList& operator=(OrderList&& other) noexcept {
    if (this == &other) return *this;
    heap_ = std::move(other.heap_);
    first_ = other.first_;
    size_ = other.size_;
    capacity_ = other.capacity_;
    other.size_ = 0;
    other.capacity_ = 1;
    return *this;
  }
  ~OrderList() = default;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void clear() { size_ = 0; }
  void reserve(std::size_t count) {
    if (count > capacity_) Grow(count);
  }

  void push_back(const ChoiceOrder& order) {
    if (size_ == capacity_) Grow(std::size_t{capacity_} * 2);
    data()[size_++] = order;
  }
  template <typename... Args>
  ChoiceOrder& emplace_back(Args&&... args) {
    push_back(ChoiceOrder(std::forward<Args>(args)...));
    return back();
  }

  ChoiceOrder* data() { return heap_ ? heap_.get() : &first_; }
  const ChoiceOrder* data() const { return heap_ ? heap_.get() : &first_; }
  ChoiceOrder& operator[](std::size_t at) { return data()[at]; }
  const ChoiceOrder& operator[](std::size_t at) const { return data()[at]; }
  ChoiceOrder& front() { return data()[0]; }
  const ChoiceOrder& front() const { return data()[0]; }
  ChoiceOrder& back() { return data()[size_ - 1]; }
  const ChoiceOrder& back() const { return data()[size_ - 1]; }

  iterator begin() { return data(); }
  iterator end() { return data() + size_; }
  const_iterator begin() const { return data(); }
  const_iterator end() const { return data() + size_; }

  friend bool operator==(const OrderList& a, const OrderList& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  static_assert(std::is_trivially_copyable_v<ChoiceOrder>);

  // Copies from begin() to end() before heap_ is replaced, because those still point at the old
  // storage; replacing heap_ first would free that storage before the copy. Slots past size_ stay
  // uninitialized, which the static_assert allows, since push_back overwrites them.
  void Grow(std::size_t count) {
    auto larger = std::make_unique_for_overwrite<ChoiceOrder[]>(count);
    std::copy(begin(), end(), larger.get());
    heap_ = std::move(larger);
    capacity_ = static_cast<std::uint32_t>(count);
  }

  std::unique_ptr<ChoiceOrder[]> heap_;  // null while the orders fit in place
  ChoiceOrder first_;
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 1;
};
