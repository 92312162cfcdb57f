#pragma once

// The figure table: one figure per kind, built once for the whole process on
// first access (safe against concurrent first access) and never changed.
// Every figure is finished before the table is handed out, so any thread may
// read any of its values.
//
// The kinds with builders of their own are completed by the figure builders,
// which sit above the tiling model: each program hands their dispatch to the
// table at its start (figures/registration.h), before any code asks for it.

#include <memory>
#include <span>
#include <vector>

#include "tiling/figure.h"
#include "tiling/shapes.h"

namespace tavrik {

using FigureList = std::vector<std::shared_ptr<const Figure>>;

class FigureTable {
public:
    const Figure& operator[](Shapes kind) const { return *figures_[size_t(int(kind))]; }
    // The shared figure, for the tiles of the kind to hold.
    const std::shared_ptr<const Figure>& pointer(Shapes kind) const { return figures_[size_t(int(kind))]; }
    size_t size() const { return figures_.size(); }
    // A kind's strapwork or star pattern, sharing the figure's ownership, for
    // code that keeps a pattern beside patterns of its own (tool images).
    std::shared_ptr<const Pattern> pattern(Shapes kind, bool star) const {
        const auto& figure = pointer(kind);
        return {figure, star ? figure->starPattern.get() : figure->pattern.get()};
    }

private:
    friend const FigureTable& figures();
    explicit FigureTable(FigureList figures) : figures_(std::move(figures)) {}
    FigureList figures_;
};

const FigureTable& figures();

// A fresh table, built exactly as the shared one; for benchmarks and tools.
FigureList buildFigureTable();

// The figure builders' entry points: the per-kind dispatch and the two
// families the kind list names with their parameters.
struct FigureBuilders {
    void (*kind)(Figure& figure, Shapes kind) = nullptr;
    void (*rhombus)(Figure& figure, int p, int q) = nullptr;
    void (*star)(Figure& figure, int points) = nullptr;
};
// Called by the builders' layer (registerFigureBuilders) before the table is
// built. The table keeps a pointer to `builders`, which must live as long as
// the program; a later call replaces an earlier one.
void provideFigureBuilders(const FigureBuilders& builders);

// One empty angle pattern per tile kind, at the kind's case index; new objects every call.
std::vector<std::shared_ptr<Pattern>> makePatterns();

}  // namespace tavrik
