/*
 * Checks an ordered set of rank keys and a rank index against answers found the slow way, by a
 * std::set, a full sort or by hand. A key pairs a value with a seq, and the seqs are unique within
 * each test, so equal values still make distinct keys. The set is filled key by key or in bulk
 * from a sorted list; the index is filled once and then changed by swapping an old key for a new
 * one. The random generators have fixed seeds, so a failure repeats.
 */
#include "backend/RankIndex.h"
#include "backend/OrderStatisticSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

namespace backend {
namespace {

// The set against a plain sorted container, through enough inserts and erases that blocks
// split and empty out many times.
TEST(OrderStatisticSet, AgreesWithASortedReferenceThroughSplitsAndErases) {
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<int> value(0, 500); // many equal values
    OrderStatisticSet set;
    std::set<RankKey> ref;
    int64_t seq = 0;
    for (int round = 0; round < 20000; ++round) {
        // Below 100 keys it always adds, so the erase branch never meets an empty reference.
        // Beyond that about two rounds in three add, and the set keeps growing while it also loses
        // keys.
        const bool add = ref.size() < 100 || rng() % 3 != 0;
        if (add) {
            RankKey k{double(value(rng)), ++seq};
            ASSERT_TRUE(set.insert(k));
            ref.insert(k);
            ASSERT_FALSE(set.insert(k)) << "a repeated key must be refused";
        } else {
            auto it = ref.begin();
            std::advance(it, long(rng() % ref.size()));
            // Both calls read the key through the iterator, so the reference gives up its element
            // only afterwards; erasing it first would leave the iterator dangling.
            ASSERT_TRUE(set.erase(*it));
            ASSERT_FALSE(set.erase(*it));
            ref.erase(it);
        }
        // The full comparison is slow, so it runs on every 997th round and samples every 37th
        // position.
        if (round % 997 == 0) {
            ASSERT_EQ(set.size(), ref.size());
            std::vector<RankKey> sorted(ref.begin(), ref.end());
            for (size_t i = 0; i < sorted.size(); i += 37)
                ASSERT_EQ(set.at(i), sorted[i]);
            // Probes outside both ends of the range 0 to 500, on the ends, inside, and between two
            // values. Keys equal to the probe must count as neither less nor greater.
            for (double v : {-1.0, 0.0, 17.0, 250.0, 499.5, 500.0, 501.0}) {
                size_t less = size_t(std::count_if(sorted.begin(), sorted.end(),
                                                   [&](const RankKey& k) { return k.value < v; }));
                size_t greater = size_t(std::count_if(
                    sorted.begin(), sorted.end(), [&](const RankKey& k) { return k.value > v; }));
                ASSERT_EQ(set.countValueLess(v), less) << v;
                ASSERT_EQ(set.countValueGreater(v), greater) << v;
            }
        }
    }
}

TEST(OrderStatisticSet, BulkAssignMatchesInsertOneByOne) {
    std::vector<RankKey> keys;
    // Integer division gives each run of three keys one value, and the seq rises throughout, so
    // the list is already in the order the bulk load needs.
    for (int i = 0; i < 5000; ++i)
        keys.push_back({double(i / 3), i});
    OrderStatisticSet bulk, single;
    bulk.assignSorted(keys);
    for (auto& k : keys)
        single.insert(k);
    ASSERT_EQ(bulk.size(), single.size());
    for (size_t i = 0; i < keys.size(); i += 101)
        EXPECT_EQ(bulk.at(i), single.at(i));
    EXPECT_EQ(bulk.countValueGreater(1000), single.countValueGreater(1000));
    // The first value above 1000 is 1001, at i = 3003, which leaves 1997 keys.
    EXPECT_EQ(bulk.countValueGreater(1000), size_t(5000 - 3003));
}

// Windows in both orders against a full sort with the documented tie rule: equal values keep
// the order of their last save (lower seq first), whichever way the board is ordered.
TEST(RankIndex, WindowsFollowTheOrderWithEarlierSavesFirstAmongEqualValues) {
    std::mt19937_64 rng(11);
    std::vector<RankKey> keys;
    // 3000 keys share 40 values, about 75 each, so many windows of ten begin or end inside a tie.
    for (int64_t s = 1; s <= 3000; ++s)
        keys.push_back({double(rng() % 40), s});
    std::vector<RankKey> asc = keys;
    std::sort(asc.begin(), asc.end());
    std::vector<RankKey> desc = keys;
    // Not the ascending list reversed: that would put the later seq first among equal values.
    std::sort(desc.begin(), desc.end(), [](const RankKey& a, const RankKey& b) {
        return a.value != b.value ? a.value > b.value : a.seq < b.seq;
    });
    RankIndex index;
    index.assign(asc);
    // 2990 gives the last full window, 2999 a single key, and 3000 and 4000 lie past the end and
    // must give an empty window.
    for (int64_t skip : {0, 1, 5, 29, 1234, 2990, 2999, 3000, 4000}) {
        for (bool descending : {false, true}) {
            auto got = index.window(descending, skip, 10);
            const auto& ref = descending ? desc : asc;
            std::vector<int64_t> want;
            for (int64_t k = skip; k < std::min<int64_t>(skip + 10, 3000); ++k)
                want.push_back(ref[size_t(k)].seq);
            EXPECT_EQ(got, want) << "skip " << skip << (descending ? " descending" : " ascending");
        }
    }
}

TEST(RankIndex, ReplaceMovesARecordAndCountsFollow) {
    RankIndex index;
    index.assign({{100, 1}, {200, 2}, {300, 3}});
    EXPECT_EQ(index.countGreater(150), 2);
    RankKey oldKey{100, 1}, newKey{400, 4};
    // Takes the old key out and puts the new one in. Above 150 there were 200 and 300; now 400
    // joins them. A null old key, as used below, adds without removing.
    index.replace(&oldKey, &newKey); // record 1 saved again with a better score
    EXPECT_EQ(index.size(), 3);
    EXPECT_EQ(index.countGreater(150), 3);
    EXPECT_EQ(index.window(true, 0, 1), std::vector<int64_t>{4});
    RankKey tie{300, 5}; // a new record that ties an older one ranks after it
    index.replace(nullptr, &tie);
    EXPECT_EQ(index.window(true, 0, 3), (std::vector<int64_t>{4, 3, 5}));
    // The comparison is strict: both keys at 300 are left out and only 400 counts.
    EXPECT_EQ(index.countGreater(300), 1);
}

} // namespace
} // namespace backend
