#pragma once

// The tiles placed on the canvas, in canvas order, with what the count
// display and the Select menu read of them.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "tiling/shape.h"

namespace tavrik {

class PlacedTiles {
public:
    // The tiles in canvas order; each tile's index is its position.
    std::vector<std::shared_ptr<Shape>>& list() { return list_; }
    const std::vector<std::shared_ptr<Shape>>& list() const { return list_; }
    // The tiles a placement under way has added, until it is committed.
    std::vector<std::shared_ptr<Shape>>& added() { return added_; }
    const std::vector<std::shared_ptr<Shape>>& added() const { return added_; }

    // Counts every kind again (the group kind is not counted).
    void recount();
    // The placed tiles of a kind at the last count.
    int64_t count(Shapes kind) const;
    const std::array<int64_t, kShapesCount>& counts() const { return counts_; }
    int64_t markedCount() const;
    bool anyMarked() const;
    // Edges and corners as the count display gives them: shared ones once.
    int64_t edgeCount() const;
    int64_t vertexCount() const;

private:
    std::vector<std::shared_ptr<Shape>> list_;
    std::vector<std::shared_ptr<Shape>> added_;
    std::array<int64_t, kShapesCount> counts_{};  // by raw value; entry 0 unused
};

}  // namespace tavrik
