#pragma once
#include <vector>

// Digits of a number for digit-by-digit displays.
struct NumSplitHelper {
    // Decimal digits, most significant first (120 gives 1, 2, 0; 0 gives 0). A negative number gives the
    // digits of its magnitude.
    static std::vector<int> SplitInt(int toSplit);
};
