#pragma once

// How a tile looks before anyone chose otherwise. A new document, a new
// canvas and a tile made on its own all start from this one set, so that
// they agree on what "untouched" means when a file is read back or written.

#include "platform/color.h"

namespace tavrik {

struct TileDefaults {
    Color shapeColor{1, 1, 1, 0.9f};
    Color fillColor{0, 2.f / 3, 2.f / 3, 1};
    Color fillColor2{0, 2.f / 3, 2.f / 3, 0};
    Color strokeColor{56.f / 255, 2.f / 255, 218.f / 255, 1};
    Color strokeColor2 = Color::white();
    Color shadowColor{49.f / 255, 2.f / 255, 23.f / 255, 1};
    Color borderColor = Color::black();
    double lineWidth = 2;
    double lineWidth2 = 0.5;
    double borderWidth = 2;
    // The window behind the tiles: see-through until a document sets one.
    Color backgroundColor{0.1f, 0.3f, 0.8f, 0};
};

inline constexpr TileDefaults kTileDefaults{};

}  // namespace tavrik
