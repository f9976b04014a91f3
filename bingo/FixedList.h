#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>

// A list of at most N elements stored in place: the lines and key lists of a card (four or five
// entries each) are built thousands of times a second by the planner and must not touch the heap.
// Adding beyond N is ignored.
template <class T, std::size_t N>
class FixedList {
public:
    FixedList() = default;
    FixedList(std::initializer_list<T> init) {
        for (const T& v : init) push_back(v);
    }
    void push_back(const T& v) {
        if (size_ < N) items_[size_++] = v;
    }
    void clear() { size_ = 0; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    static constexpr std::size_t capacity() { return N; }
    T& operator[](std::size_t i) { return items_[i]; }
    const T& operator[](std::size_t i) const { return items_[i]; }
    T* begin() { return items_.data(); }
    T* end() { return items_.data() + size_; }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + size_; }
    bool operator==(const FixedList& o) const { return size_ == o.size_ && std::equal(begin(), end(), o.begin()); }

private:
    std::array<T, N> items_;  // only the first size_ are ever read
    std::size_t size_ = 0;
};
