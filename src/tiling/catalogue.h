#pragma once

// The figure table: one figure per kind, built once for the whole process on
// first access (safe against concurrent first access) and never changed.

#include <memory>
#include <span>
#include <vector>

#include "tiling/figure.h"
#include "tiling/shapes.h"

namespace tavrik {

class FigureTable {
public:
    Figure& operator[](Shapes kind) const { return *figures_[size_t(int(kind))]; }
    // The shared figure, for the tiles of the kind to hold.
    const std::shared_ptr<Figure>& pointer(Shapes kind) const { return figures_[size_t(int(kind))]; }
    size_t size() const { return figures_.size(); }

private:
    friend const FigureTable& figures();
    explicit FigureTable(std::vector<std::shared_ptr<Figure>> figures) : figures_(std::move(figures)) {}
    std::vector<std::shared_ptr<Figure>> figures_;
};

const FigureTable& figures();

// A fresh table, built exactly as the shared one; for benchmarks and tools.
std::vector<std::shared_ptr<Figure>> buildFigureTable();

// One empty angle pattern per tile kind, at the kind's case index; new objects every call.
std::vector<std::shared_ptr<Pattern>> makePatterns();

// A kind whose construction is not written yet may stand in with a
// placeholder figure, marked while the table is built, so that tools and
// tests never count it as finished. Every kind has its construction today.
void markPlaceholder(Figure& figure);
bool isPlaceholder(Shapes kind);
std::vector<Shapes> placeholderKinds();

}  // namespace tavrik
