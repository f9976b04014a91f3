#pragma once
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "engine/Random.h"

// In-place list helpers of the number generators. The shuffles draw from the runtime's generator, so a
// seed deals the same cards everywhere.
struct CommonTools {
    // The current runtime's generator (kept out of line so this header does not need the runtime's).
    static eng::Random& CurrentRandom();

    // Swaps two elements when both indexes are valid and differ; anything else is left alone.
    template <class C>
    static void Swap(C& list, int a, int b) {
        const int n = static_cast<int>(std::size(list));
        if (a == b || a < 0 || b < 0 || a >= n || b >= n) return;
        using std::swap;
        swap(list[a], list[b]);
    }
    template <class T>
    static void Swap(std::vector<T>* list, int a, int b) {
        if (list) Swap(*list, a, b);
    }
    template <class T>
    static void Swap(T& x, T& y) {
        using std::swap;
        swap(x, y);
    }

    // Removes duplicates in place. Duplicates are swapped to the tail and cut off, so the survivors are
    // the same set but not necessarily in their first order.
    template <class T>
    static void DistinctList(std::vector<T>& src) {
        const int n = static_cast<int>(src.size());
        if (n - 1 <= 0) return;
        int r = 0;
        for (int p = 0; p < n - 1 - r; ++p) {
            for (int q = p + 1; q < n - r; ++q) {
                if (src[q] == src[p]) {
                    Swap(src, q, n - 1 - r);
                    ++r;
                    --q;  // the element swapped in is looked at again
                }
            }
        }
        src.resize(static_cast<std::size_t>(n - r));
    }
    template <class T>
    static void DistinctList(std::vector<T>* src) {
        if (src) DistinctList(*src);
    }

    // Removes in place every element of src that occurs in exc (a vector, array or span).
    template <class T, class E>
    static void ExceptList(std::vector<T>& src, const E& exc) {
        const int n = static_cast<int>(src.size());
        if (n == 0 || std::size(exc) == 0) return;
        int r = 0;
        for (int p = 0; p < n - r; ++p) {
            if (std::find(std::begin(exc), std::end(exc), src[p]) != std::end(exc)) {
                Swap(src, p, n - 1 - r);
                ++r;
                --p;
            }
        }
        src.resize(static_cast<std::size_t>(n - r));
    }
    template <class T, class E>
    static void ExceptList(std::vector<T>* src, const E* exc) {
        if (src && exc) ExceptList(*src, *exc);
    }

    // Shuffles from index s on (earlier elements stay put): every position swaps with any position of
    // the range, the plain swap-with-anyone shuffle the game has always dealt with. The positions come
    // several from each draw (eng::Random::Takes): every card of every round is shuffled so.
    template <class C>
    static void RandomConfuseList(C& src, int s) {
        const int n = static_cast<int>(std::size(src));
        if (s < 0) s = 0;
        if (s >= n) return;
        eng::Random& random = CurrentRandom();
        eng::Random::Takes takes;
        const auto span = static_cast<std::uint32_t>(n - s);
        for (int i = s; i < n; ++i) Swap(src, i, s + static_cast<int>(takes.Below(random, span)));
    }
    template <class T>
    static void RandomConfuseList(std::vector<T>* src, int s) {
        if (src) RandomConfuseList(*src, s);
    }

    // A shuffled copy (same rule as RandomConfuseList).
    template <class T>
    static std::vector<T> GetRandomConfuseList(const std::vector<T>& src, int s) {
        std::vector<T> copy = src;
        RandomConfuseList(copy, s);
        return copy;
    }
    // Nothing for nothing.
    template <class T>
    static std::optional<std::vector<T>> GetRandomConfuseList(const std::vector<T>* src, int s) {
        if (!src) return std::nullopt;
        return GetRandomConfuseList(*src, s);
    }
};
