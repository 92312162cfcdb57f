/*
 * Builds one figure per kind from rows that the preprocessor expands out of a shared list, and
 * answers questions about a kind from its row or from its finished figure. A row says how its
 * figure is completed: from its own weights here, or through function pointers registered by a
 * higher layer. Registration has to come before the first call of figures(), because that call
 * runs every construction and keeps the result for the life of the process. Names and the list of
 * kinds are read without building a figure.
 */
#include "tiling/catalogue.h"

#include <array>
#include <atomic>
#include <initializer_list>

#include "platform/check.h"
#include "platform/operation_queue.h"

namespace tavrik {

namespace {

enum class Construction { regular, cornerWeights, genericWeights, rhombus, star, builder };

struct KindRow {
    std::string_view ident;
    std::string_view name;
    Construction construction;
    int a, b;
    Heading heading;
    std::array<int, 16> weights;
    // Entries of weights from this position on are zero padding; complete() copies out only those
    // before it.
    int weightCount;
};

// Evaluated at compile time for kRows, so a list of more than sixteen weights fails to compile
// instead of writing past the array.
constexpr KindRow row(std::string_view ident, std::string_view name, Construction c, int a, int b, Heading h,
                      std::initializer_list<int> weights = {}) {
    KindRow r{ident, name, c, a, b, h, {}, int(weights.size())};
    int i = 0;
    for (int w : weights) r.weights[size_t(i++)] = w;
    return r;
}

constexpr KindRow kRows[] = {
#define TAVRIK_KIND(index, ident, name, construction, builder, a, b, heading, ...) \
    row(#ident, name, Construction::construction, a, b, Heading::heading, {__VA_ARGS__}),
#include "tiling/shapes_list.inc"
#undef TAVRIK_KIND
};
static_assert(std::size(kRows) == kShapesCount);

// kRows is indexed by a kind's integer value, so the entry at position k must carry index k.
// Indices 0, 1, 3 would fail at the third entry, where i is 2.
constexpr bool rowsInCaseOrder() {
    int i = 0;
#define TAVRIK_KIND(index, ...) \
    if (index != i++) return false;
#include "tiling/shapes_list.inc"
#undef TAVRIK_KIND
    return true;
}
static_assert(rowsInCaseOrder());

// Set by the program's start; atomic, since the preview plug-in registers
// from whichever thread its host calls it on.
constinit std::atomic<const FigureBuilders*> provided{nullptr};

void updateBothPatterns(Figure& f) {
    f.pattern->update(f.vertices, f, f.pattern->angle, 0);
    f.starPattern->update(f.vertices, f, f.starPattern->angle, 0);
}

void complete(Figure& f, const KindRow& r, const FigureBuilders& builders) {
    const std::vector<int> weights(r.weights.begin(), r.weights.begin() + r.weightCount);
    switch (r.construction) {
    case Construction::regular:
        // With a = 6 this sets six dividends of 1.
        f.setDividends(std::vector<int>(size_t(r.a), 1));
        updateBothPatterns(f);
        break;
    case Construction::cornerWeights:
        f.setDividends(weights);
        f.heading = r.heading;
        // Picks its corners by reading the dividends, so the weights have to be set first.
        f.makeSharpestCornerPatterns();
        break;
    case Construction::genericWeights:
        f.setDividends(weights);
        f.heading = r.heading;
        updateBothPatterns(f);
        break;
    case Construction::rhombus:
        builders.rhombus(f, r.a, r.b);
        break;
    case Construction::star:
        builders.star(f, r.a);
        break;
    case Construction::builder:
        builders.kind(f, f.tool);
        break;
    }
}

}  // namespace

void provideFigureBuilders(const FigureBuilders& builders) { provided.store(&builders, std::memory_order_release); }

FigureList buildFigureTable() {
    // Pairs with the release store in provideFigureBuilders: a thread that sees the pointer also
    // sees the functions stored behind it.
    const FigureBuilders* builders = provided.load(std::memory_order_acquire);
    TAVRIK_CHECK(builders && builders->kind && builders->rhombus && builders->star,
                 "the figure builders are not registered: call tavrik::registerFigureBuilders() at the program's start");
    // The kinds share nothing while they are built, so the launch spreads
    // them over the loop pool; each figure is finished by the thread that
    // built it, before the table hands any of them out.
    std::vector<std::shared_ptr<Figure>> built(kShapesCount);
    // The vector already has its full size and each task fills only slot i, so the tasks need no
    // lock and the order in which they end does not matter.
    parallelFor(size_t(kShapesCount), [&](size_t i) {
        auto f = std::make_shared<Figure>(Shapes(int(i)), std::string(kRows[i].name));
        complete(*f, kRows[i], *builders);
        f->finish();
        built[i] = std::move(f);
    });
    return FigureList(built.begin(), built.end());
}

const FigureTable& figures() {
    // Other threads wait here while the first caller builds. A builder must therefore not call
    // figures() itself, or it would re-enter this initialisation.
    static const FigureTable table(buildFigureTable());
    return table;
}

std::vector<std::shared_ptr<Pattern>> makePatterns() {
    const FigureTable& table = figures();
    std::vector<std::shared_ptr<Pattern>> patterns;
    patterns.reserve(kCatalogueCount);
    for (size_t i = 0; i < table.size(); ++i) {
        // A skipped kind moves those after it down one place, so positions equal case indices only
        // for the kinds listed before it.
        if (table[Shapes(int(i))].tool == Shapes::multi) continue;
        patterns.push_back(std::make_shared<Pattern>());
    }
    return patterns;
}

namespace shapes {

std::string_view displayName(Shapes kind) { return kRows[size_t(int(kind))].name; }
std::string_view caseName(Shapes kind) { return kRows[size_t(int(kind))].ident; }

const std::vector<Shapes>& all() {
    static const std::vector<Shapes> kinds = [] {
        std::vector<Shapes> v;
        for (int i = 0; i < kCatalogueCount; ++i) v.push_back(Shapes(i));
        return v;
    }();
    return kinds;
}

// The first of these calls to run builds the whole table if nothing has asked for it yet.
double angle(Shapes kind) { return figures()[kind].angle(); }
double area(Shapes kind) { return figures()[kind].area(); }
double minimumDistance(Shapes kind) { return figures()[kind].minimumDistance(); }

int axisCount(Shapes kind) {
    const Figure& f = figures()[kind];
    // The two lists are added before halving: sizes 3 and 3 give 3, while halving each in integers
    // would give 2.
    return int(f.vertexAxes().size() + f.edgeAxes().size()) / 2;
}

}  // namespace shapes

}  // namespace tavrik
