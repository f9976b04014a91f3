/*
 * Pins down the list helpers and the digit splitter, mostly at their edges: bad indexes, null
 * lists, empty lists, duplicates, zero and negative numbers. The list helpers change their
 * argument in place, apart from GetRandomConfuseList, which returns a shuffled copy. Removal may
 * reorder the survivors, so several checks compare sets together with sizes. Shuffles depend on
 * the harness seed, so those tests build a harness first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "core/CommonTools.h"
#include "core/NumSplitHelper.h"
#include "tests/support/Harness.h"

TEST(CommonTools, SwapIgnoresBadOrEqualIndexes) {
    std::vector<int> v{1, 2, 3};
    CommonTools::Swap(v, 0, 2);
    EXPECT_EQ(v, (std::vector<int>{3, 2, 1}));
    // A negative index, an index equal to the size and two equal indexes must all leave the list
    // as it was.
    for (auto [a, b] : {std::pair{-1, 0}, {0, 3}, {1, 1}}) CommonTools::Swap(v, a, b);
    EXPECT_EQ(v, (std::vector<int>{3, 2, 1}));
    std::array<int, 2> arr{4, 5};
    CommonTools::Swap(arr, 0, 1);
    EXPECT_EQ(arr, (std::array<int, 2>{5, 4}));
    std::vector<int>* none = nullptr;
    CommonTools::Swap(none, 0, 1);  // no crash
    int x = 1, y = 2;
    CommonTools::Swap(x, y);
    // Packs both results into one number: after the swap x is 2 and y is 1, giving 21, while no
    // swap would give 12.
    EXPECT_EQ(x * 10 + y, 21);
}

TEST(CommonTools, DistinctListKeepsEachValueOnce) {
    struct Case {
        std::vector<int> in;
        std::set<int> values;
    };
    for (const Case& c : {Case{{1, 2, 1, 3, 2}, {1, 2, 3}}, Case{{7, 7, 7, 7}, {7}}, Case{{}, {}},
                          Case{{4}, {4}}, Case{{5, 5}, {5}}, Case{{1, 2, 3}, {1, 2, 3}}}) {
        std::vector<int> v = c.in;
        CommonTools::DistinctList(v);
        // The size catches a duplicate left behind, and the set on the next line catches a value
        // that was lost.
        EXPECT_EQ(v.size(), c.values.size());
        EXPECT_EQ(std::set<int>(v.begin(), v.end()), c.values);
    }
    // A duplicate is swapped with the tail, so the survivors need not keep their first order.
    std::vector<int> v{1, 1, 2, 3};
    // The second 1 trades places with the 3 at the end, giving 1, 3, 2, 1, and the last element is
    // then cut off.
    CommonTools::DistinctList(v);
    EXPECT_EQ(v, (std::vector<int>{1, 3, 2}));
}

TEST(CommonTools, ExceptListRemovesEveryExcludedElement) {
    std::vector<int> v{5, 6, 7, 8};
    CommonTools::ExceptList(v, std::vector<int>{6, 8});
    EXPECT_EQ(std::set<int>(v.begin(), v.end()), (std::set<int>{5, 7}));
    EXPECT_EQ(v.size(), 2u);

    // Excluded values sit next to each other and at the tail, so a removal that fails to look
    // again at an element moved into a freed slot could leave one behind.
    std::vector<int> all{6, 6, 8, 6};
    CommonTools::ExceptList(all, std::array<int, 2>{6, 8});
    EXPECT_TRUE(all.empty());

    std::vector<int> keep{1, 2};
    const std::vector<int>* none = nullptr;
    // A null exclusion list counts as nothing to exclude.
    CommonTools::ExceptList(&keep, none);
    EXPECT_EQ(keep, (std::vector<int>{1, 2}));
}

TEST(CommonTools, RandomConfuseListKeepsThePrefixAndTheElements) {
    test::Harness h;
    std::vector<int> base(20);
    for (int i = 0; i < 20; ++i) base[i] = i;
    bool moved = false;
    for (int round = 0; round < 50; ++round) {
        std::vector<int> v = base;
        // The second argument is the first index that may move, so elements 0 and 1 stay put.
        CommonTools::RandomConfuseList(v, 2);
        EXPECT_EQ(v[0], 0);
        EXPECT_EQ(v[1], 1);
        EXPECT_TRUE(std::is_permutation(v.begin(), v.end(), base.begin()));
        // A single shuffle may happen to return the original order, so one change in 50 rounds is
        // enough.
        moved = moved || v != base;
    }
    EXPECT_TRUE(moved);

    std::array<int, 3> arr{1, 2, 3};
    CommonTools::RandomConfuseList(arr, 5);  // start past the end: nothing
    EXPECT_EQ(arr, (std::array<int, 3>{1, 2, 3}));

    const std::vector<int>* none = nullptr;
    // A null source gives an empty optional, whereas the call with a real list below yields a list
    // directly.
    EXPECT_FALSE(CommonTools::GetRandomConfuseList(none, 0).has_value());
    std::vector<int> copy = CommonTools::GetRandomConfuseList(base, 0);
    EXPECT_TRUE(std::is_permutation(copy.begin(), copy.end(), base.begin()));
    EXPECT_EQ(base[5], 5);  // the source is untouched
}

TEST(CommonTools, ShuffleIsTheSameForTheSameSeed) {
    // Builds a new harness for each deal so that the random sequence starts again from the seed; a
    // shared one would carry on where the last shuffle stopped.
    auto deal = [](std::uint64_t seed) {
        test::Harness::Options o;
        o.seed = seed;
        test::Harness h(o);
        std::vector<int> v{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        CommonTools::RandomConfuseList(v, 0);
        return v;
    };
    EXPECT_EQ(deal(11), deal(11));
    EXPECT_NE(deal(11), deal(12));
}

TEST(NumSplitHelper, SplitsDigitsMostSignificantFirst) {
    EXPECT_EQ(NumSplitHelper::SplitInt(120), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(NumSplitHelper::SplitInt(0), (std::vector<int>{0}));
    EXPECT_EQ(NumSplitHelper::SplitInt(7), (std::vector<int>{7}));
    EXPECT_EQ(NumSplitHelper::SplitInt(2147483647), (std::vector<int>{2, 1, 4, 7, 4, 8, 3, 6, 4, 7}));
    // The sign is dropped, and zero above still gives one digit rather than an empty list.
    EXPECT_EQ(NumSplitHelper::SplitInt(-45), (std::vector<int>{4, 5}));
}
