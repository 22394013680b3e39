#pragma once
// A map that keeps its entries in the order they were added.
#include <cstddef>
#include <unordered_map>
#include <vector>

/// Key-to-value table whose iteration order is insertion order (the configuration tables keep
/// file order). Keys are unique: adding an existing key is refused.
template <class K, class V>
class OrderedDict {
 public:
  /// Appends `value` under `key`; false (and nothing changes) when the key is already present.
  bool Add(const K& key, V value) {
    if (index_.count(key)) return false;
    index_.emplace(key, values_.size());
    values_.push_back(std::move(value));
    return true;
  }
  /// The value of `key`, or null. Valid until the table is next changed.
  const V* Find(const K& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &values_[it->second];
  }
  bool Contains(const K& key) const { return index_.count(key) != 0; }
  /// Every value in insertion order.
  const std::vector<V>& Values() const { return values_; }
  size_t Count() const { return values_.size(); }
  void Clear() {
    values_.clear();
    index_.clear();
  }

 private:
  std::vector<V> values_;
  std::unordered_map<K, size_t> index_;
};
