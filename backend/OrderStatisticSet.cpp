/*
 * Keeps the keys in consecutive sorted blocks and answers rank queries from two summaries derived
 * from them, maxima_ and fenwick_. Lookups pick one block by binary search over maxima_, then
 * search inside it. A change within one block patches the summaries in place, while a change in
 * the number of blocks rebuilds them. No block may stay empty, because the rebuild reads each
 * block's last key.
 */
#include "backend/OrderStatisticSet.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace backend {

void OrderStatisticSet::assignSorted(std::vector<RankKey> sorted) {
    blocks_.clear();
    size_ = sorted.size();
    // Blocks start at half the size that triggers a split, leaving room for inserts: 2500 keys
    // become blocks of 1024, 1024 and 452.
    for (size_t i = 0; i < sorted.size(); i += kBlock) {
        size_t end = std::min(sorted.size(), i + kBlock);
        blocks_.emplace_back(sorted.begin() + long(i), sorted.begin() + long(end));
    }
    rebuildSummary();
}

void OrderStatisticSet::clear() {
    blocks_.clear();
    size_ = 0;
    rebuildSummary();
}

void OrderStatisticSet::rebuildSummary() {
    const size_t n = blocks_.size();
    maxima_.resize(n);
    fenwick_.assign(n + 1, 0);
    for (size_t b = 0; b < n; ++b) {
        maxima_[b] = blocks_[b].back();
        fenwick_[b + 1] += blocks_[b].size();
        // Each node hands its finished sum to its parent, so one pass builds the tree: sizes 3, 5,
        // 2, 4 give nodes 3, 8, 2, 14.
        size_t parent = (b + 1) + ((b + 1) & -(b + 1));
        if (parent <= n) fenwick_[parent] += fenwick_[b + 1];
    }
}

size_t OrderStatisticSet::prefixCount(size_t blocks) const {
    size_t sum = 0;
    // Dropping the lowest set bit walks disjoint ranges: for 6 blocks it adds nodes 6 and 4.
    for (size_t i = blocks; i > 0; i -= i & -i)
        sum += fenwick_[i];
    return sum;
}

size_t OrderStatisticSet::blockFor(const RankKey& key) const {
    // The first block whose largest key is not below `key`; past the end when every key is.
    return size_t(std::lower_bound(maxima_.begin(), maxima_.end(), key) - maxima_.begin());
}

bool OrderStatisticSet::contains(const RankKey& key) const {
    size_t b = blockFor(key);
    if (b == blocks_.size()) return false;
    return std::binary_search(blocks_[b].begin(), blocks_[b].end(), key);
}

bool OrderStatisticSet::insert(const RankKey& key) {
    if (blocks_.empty()) {
        blocks_.push_back({key});
        size_ = 1;
        rebuildSummary();
        return true;
    }
    // A key above every maximum goes into the last block, whose maximum is then raised below.
    size_t b = std::min(blockFor(key), blocks_.size() - 1);
    auto& block = blocks_[b];
    auto pos = std::lower_bound(block.begin(), block.end(), key);
    if (pos != block.end() && *pos == key) return false;
    block.insert(pos, key);
    ++size_;
    // At 2049 keys the block splits into 1024 and 1025; later blocks shift by one, hence the full
    // rebuild.
    if (block.size() > 2 * kBlock) {
        std::vector<RankKey> upper(block.begin() + long(kBlock), block.end());
        block.resize(kBlock);
        blocks_.insert(blocks_.begin() + long(b) + 1, std::move(upper));
        rebuildSummary();
        return true;
    }
    maxima_[b] = block.back();
    for (size_t i = b + 1; i < fenwick_.size(); i += i & -i)
        ++fenwick_[i];
    return true;
}

bool OrderStatisticSet::erase(const RankKey& key) {
    size_t b = blockFor(key);
    if (b == blocks_.size()) return false;
    auto& block = blocks_[b];
    auto pos = std::lower_bound(block.begin(), block.end(), key);
    if (pos == block.end() || *pos != key) return false;
    block.erase(pos);
    --size_;
    if (block.empty()) {
        blocks_.erase(blocks_.begin() + long(b));
        rebuildSummary();
        return true;
    }
    // The erased key may have been the block's largest.
    maxima_[b] = block.back();
    for (size_t i = b + 1; i < fenwick_.size(); i += i & -i)
        --fenwick_[i];
    return true;
}

size_t OrderStatisticSet::countLess(const RankKey& key) const {
    size_t b = blockFor(key);
    if (b == blocks_.size()) return size_;
    const auto& block = blocks_[b];
    // Blocks before b have maxima below the key, so they count whole.
    return prefixCount(b) +
           size_t(std::lower_bound(block.begin(), block.end(), key) - block.begin());
}

size_t OrderStatisticSet::countValueLess(double value) const {
    return countLess(RankKey{value, std::numeric_limits<int64_t>::min()});
}

size_t OrderStatisticSet::countValueGreater(double value) const {
    // Keys of `value` itself all sort below (value, max), so this counts the keys <= value.
    const RankKey bound{value, std::numeric_limits<int64_t>::max()};
    // countLess is strict, so a stored key equal to the bound is added separately.
    size_t notGreater = countLess(bound) + (contains(bound) ? 1 : 0);
    return size_ - notGreater;
}

const RankKey& OrderStatisticSet::at(size_t index) const {
    assert(index < size_);
    // Fenwick descent: the block that holds the index-th key, and the keys before it.
    size_t pos = 0;
    size_t step = 1;
    while (step * 2 < fenwick_.size())
        step *= 2;
    size_t remaining = index;
    for (; step > 0; step /= 2) {
        // With sizes 3, 5, 2, 4 and index 9, node 4 (14) is too big, node 2 (8) is taken leaving
        // 1, node 3 (2) is too big: the result is blocks_[2][1].
        if (pos + step < fenwick_.size() && fenwick_[pos + step] <= remaining) {
            pos += step;
            remaining -= fenwick_[pos];
        }
    }
    return blocks_[pos][remaining];
}

} // namespace backend
