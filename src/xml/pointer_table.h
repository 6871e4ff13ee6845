// A map from node addresses to small numbers for the path builder: open
// addressing with linear probing, because one listing may remember the
// positions of millions of siblings and std::unordered_map allocates a node
// for each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vardex {

template <typename Value>
class PointerTable {
 public:
  // Null when `key` was never stored.
  const Value* find(const void* key) const {
    if (slots_.empty()) return nullptr;
    for (size_t at = home(key);; at = (at + 1) & mask()) {
      if (slots_[at].key == key) return &slots_[at].value;
      if (slots_[at].key == nullptr) return nullptr;
    }
  }

  // Stores `value` under the non-null `key`, replacing an earlier value.
  void insert(const void* key, Value value) {
    if ((count_ + 1) * 2 > slots_.size()) grow();
    put(key, value);
  }

  void reserve(size_t count) {
    while (count * 2 > slots_.size()) grow();
  }

  size_t size() const { return count_; }

 private:
  struct Slot {
    const void* key = nullptr;
    Value value{};
  };

  size_t mask() const { return slots_.size() - 1; }
  size_t home(const void* key) const {
    // Fibonacci hashing spreads the aligned, evenly spaced node addresses.
    const uint64_t bits = reinterpret_cast<uintptr_t>(key);
    return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> shift_);
  }

  void put(const void* key, Value value) {
    for (size_t at = home(key);; at = (at + 1) & mask()) {
      if (slots_[at].key == nullptr) {
        slots_[at] = {key, value};
        ++count_;
        return;
      }
      if (slots_[at].key == key) {
        slots_[at].value = value;
        return;
      }
    }
  }

  void grow() {
    std::vector<Slot> old(slots_.empty() ? 64 : slots_.size() * 2);
    old.swap(slots_);
    shift_ = 64;
    for (size_t size = slots_.size(); size > 1; size /= 2) --shift_;
    count_ = 0;
    for (const Slot& slot : old) {
      if (slot.key != nullptr) put(slot.key, slot.value);
    }
  }

  std::vector<Slot> slots_;
  size_t count_ = 0;
  unsigned shift_ = 64;  // 64 - log2 of the slot count
};

}  // namespace vardex
