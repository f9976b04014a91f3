/*
 * Lets callers skip their own checks: an empty action is not called, and a null vector counts as
 * empty just as one without elements.
 */
#pragma once
#include <vector>

#include "engine/Action.h"

// Null-safe calls and emptiness checks.
struct EventExtr {
    template <class... A, class... Args>
    static void MyInvoke(const eng::Action<A...>& action, Args&&... args) {
        if (action) action(std::forward<Args>(args)...);
    }
    template <class T>
    static bool IsEmpty(const std::vector<T>* src) {
        return src == nullptr || src->empty();
    }
    template <class T>
    static bool IsEmpty(const std::vector<T>& src) {
        return src.empty();
    }
};
