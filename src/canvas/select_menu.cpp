// The Select menu's contents: the kinds on the canvas, most frequent first,
// each with the orientations its tiles lie in.

#include <algorithm>
#include <map>

#include "canvas/view_controller.h"

namespace tavrik {

std::vector<SelectMenuEntry> ViewController::updateSelectMenu() const {
    std::vector<SelectMenuEntry> entries;
    for (Shapes kind : shapes::all()) {
        const int64_t n = placed_.count(kind);
        if (n <= 0) continue;
        SelectMenuEntry entry;
        entry.kind = kind;
        entry.title = std::string(shapes::displayName(kind));
        entry.count = n;
        entries.push_back(std::move(entry));
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const SelectMenuEntry& a, const SelectMenuEntry& b) { return a.count > b.count; });
    // One pass over the tiles collects every listed kind's orientations.
    std::map<Shapes, std::map<int64_t, AffineTransform>> orientations;
    for (const auto& tile : placed_.list()) {
        const Shapes kind = tile->figure().tool;
        if (kind == Shapes::multi) continue;
        orientations[kind].emplace(tile->variant(), tile->transformation);
    }
    for (SelectMenuEntry& entry : entries)
        for (const auto& [variant, transformation] : orientations[entry.kind])
            entry.orientations.push_back({variant, transformation});
    return entries;
}

}  // namespace tavrik
