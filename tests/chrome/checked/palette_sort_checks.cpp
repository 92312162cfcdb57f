// The palette's categories over the real catalogue, built with the standard
// library's debug mode: its checks on the comparisons and iterators abort
// the run on a fault. A plain program, since the test framework is not built
// in that mode; a non-zero exit marks a wrong result.

#include <algorithm>
#include <cstdio>
#include <vector>

#include "chrome/palette_categories.h"
#include "figures/registration.h"

namespace {

int failures = 0;

void expect(bool condition, const char* what, int category) {
    if (condition) return;
    std::fprintf(stderr, "category %d: %s\n", category, what);
    ++failures;
}

}  // namespace

int main() {
    tavrik::registerFigureBuilders();
    using namespace tavrik;
    const std::vector<KindMeasure> kinds = kindMeasures(catalogueMeasureRows());
    expect(kinds.size() == 333, "the catalogue has 333 kinds", -1);

    std::vector<int> counts(334, 0);
    for (int raw = 1; raw <= 333; raw += 7) counts[size_t(raw)] = raw % 5;  // many equal counts
    const std::vector<Shapes> recent = {Shapes(12), Shapes(3), Shapes(200)};
    const Usage usage{counts, recent};

    PaletteCategories palette;
    palette.updateItems(kinds, &usage);
    palette.updateSectionNames(kinds, &usage);
    expect(palette.items.size() == size_t(kCategoryCount) && palette.sectionNames.size() == size_t(kCategoryCount), "nine categories", -1);
    for (int c = 0; c < kCategoryCount; ++c) {
        const Sections& sections = palette.items[size_t(c)];
        expect(sections.size() == palette.sectionNames[size_t(c)].size(), "a title per section", c);
        if (Category(c) == Category::families) continue;
        std::vector<int> seen;
        for (const Section& section : sections)
            for (Shapes kind : section) seen.push_back(int(kind));
        std::sort(seen.begin(), seen.end());
        bool once = seen.size() == kinds.size();
        for (size_t i = 0; once && i < seen.size(); ++i) once = seen[i] == int(i);
        expect(once, "every kind in exactly one section", c);
    }
    for (Order order : {Order::byArea, Order::byEdgeCount, Order::byEdgeCountAndAngle, Order::byEdgeCountAndAngleDescending,
                        Order::byMinimumDistance, Order::bySymmetry, Order::byEdgeCountAndSymmetry, Order::byPlacedCount})
        expect(sorted(kinds, order, &usage).size() == kinds.size(), "a sort keeps every kind", int(order));
    if (failures == 0) std::puts("palette sorts checked");
    return failures == 0 ? 0 : 1;
}
