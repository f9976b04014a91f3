#include "core/NumSplitHelper.h"

#include <algorithm>

std::vector<int> NumSplitHelper::SplitInt(int toSplit) {
    // Work on the magnitude as a wider number so that the most negative int has digits too.
    long long v = toSplit < 0 ? -static_cast<long long>(toSplit) : toSplit;
    std::vector<int> digits;
    do {
        digits.push_back(static_cast<int>(v % 10));
        v /= 10;
    } while (v > 0);
    std::reverse(digits.begin(), digits.end());
    return digits;
}
