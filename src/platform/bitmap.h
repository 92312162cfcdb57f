#pragma once

// The pixels of a decoded picture, for showing behind the tiling and for
// taking colours from: rows from the top, four bytes per pixel (red, green,
// blue, alpha, not premultiplied). Made once and then only read, so it can be
// shared between the layer that shows it and the canvas that samples it.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/color.h"

namespace tavrik {

class Bitmap {
public:
    // Pixels are taken as given; a buffer of the wrong size gives an empty bitmap.
    Bitmap(int64_t width, int64_t height, std::vector<uint8_t> rgba);

    int64_t pixelsWide() const { return width_; }
    int64_t pixelsHigh() const { return height_; }
    const std::vector<uint8_t>& rgba() const { return rgba_; }
    // The colour at column x (to the right) and row y (downwards); none outside.
    std::optional<Color> colorAt(int64_t x, int64_t y) const;

private:
    int64_t width_ = 0, height_ = 0;
    std::vector<uint8_t> rgba_;
};

}  // namespace tavrik
