/*
 * Turns each figure of the catalogue into one plain row, once, in a static that later calls only
 * view; the rows borrow the figures' angle arrays, so the figures must outlive them.
 */
#include "chrome/kind_measures.h"

#include <vector>

#include "tiling/catalogue.h"

namespace tavrik {

std::span<const KindMeasureRow> catalogueMeasureRows() {
    static const std::vector<KindMeasureRow> rows = [] {
        std::vector<KindMeasureRow> v;
        v.reserve(shapes::all().size());
        for (Shapes kind : shapes::all()) {
            const Figure& f = figures()[kind];
            // The smallest angle first: computing it also counts the reflex corners.
            const double smallest = f.angle();
            // Held by reference: a local copy would leave the row's pointer dangling.
            const std::vector<double>& angles = f.angles();
            v.push_back({shapes::index(kind), int(f.vertices.size()), f.variantCount, smallest, angles.data(),
                         angles.size(), f.concave(), f.area(), f.minimumDistance(), shapes::axisCount(kind)});
        }
        return v;
    }();
    return rows;
}

}  // namespace tavrik
