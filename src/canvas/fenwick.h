#pragma once

// Counts over positions 0..n-1: how many were taken before a position, and
// the position of the k-th one still free. The tile edits work out with it
// where sequential removals and insertions would put each tile, without
// shifting the tile list once per tile.

#include <cstddef>
#include <vector>

namespace tavrik {

class Fenwick {
public:
    explicit Fenwick(size_t n) : tree_(n + 1, 0) {}
    void add(size_t i, int delta) {
        for (++i; i < tree_.size(); i += i & (~i + 1)) tree_[i] += delta;
    }
    int prefix(size_t i) const {  // sum over [0, i)
        int s = 0;
        for (; i > 0; i -= i & (~i + 1)) s += tree_[i];
        return s;
    }
    // The smallest position whose prefix sum through it exceeds k (k counted from 0).
    size_t select(int k) const {
        size_t pos = 0;
        size_t step = 1;
        while (step * 2 < tree_.size()) step *= 2;
        for (; step > 0; step /= 2) {
            if (pos + step < tree_.size() && tree_[pos + step] <= k) {
                pos += step;
                k -= tree_[pos];
            }
        }
        return pos;  // 0-based position
    }

private:
    std::vector<int> tree_;
};

}  // namespace tavrik
