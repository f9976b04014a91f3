#pragma once
#include <utility>
#include <vector>

// A handful of entries in a flat list, in the order they were added: cheaper than a hash map for the
// six-odd keys of a card, and iteration order is the insertion order.
template <class Key, class Value>
class FlatMap {
public:
    using Entry = std::pair<Key, Value>;
    Value& operator[](const Key& key) {
        if (Value* found = find(key)) return *found;
        entries_.push_back({key, Value{}});
        return entries_.back().second;
    }
    Value* find(const Key& key) {
        for (auto& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    const Value* find(const Key& key) const {
        for (const auto& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    std::size_t size() const { return entries_.size(); }
    void reserve(std::size_t n) { entries_.reserve(n); }
    void clear() { entries_.clear(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};
