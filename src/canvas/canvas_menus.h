#pragma once

// What the canvas tells its menus: a routed item's state, the Select menu's
// kinds, the order of the document's colours and the kinds placed lately.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/geometry.h"
#include "tiling/shape.h"

namespace tavrik {

class ColorList;

// A menu item as the canvas validates it: the action and tag it sends, and
// what validation sets on it.
struct MenuItemState {
    std::string action;  // "paste:", "selectTool:", …
    long long tag = 0;
    bool enabled = true;
    bool checked = false;
    // The kind whose picture the item shows, when it shows one.
    std::optional<Shapes> image;
};

// One kind of the Select menu: its placed tiles' count and their orientations.
struct SelectMenuEntry {
    Shapes kind = Shapes::square;
    std::string title;
    int64_t count = 0;
    struct Orientation {
        int64_t variant = 0;
        AffineTransform transformation;  // of the first tile lying that way, for its picture
    };
    std::vector<Orientation> orientations;  // ascending by orientation key
};

// The order of the document's colour list: hue, then brightness, then
// saturation, then alpha, each ascending.
bool colorPrecedes(const Color& a, const Color& b);
// The tiles' colours, each once, in that order, as a named list (not yet in the palette).
std::shared_ptr<ColorList> makeColorList(const std::vector<std::shared_ptr<Shape>>& tiles, const std::string& name);

// Every kind placed at least once since launch, in order of first placement.
const std::vector<Shapes>& recentTools();
void addRecentTool(Shapes kind);

}  // namespace tavrik
