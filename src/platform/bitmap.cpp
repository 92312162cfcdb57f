/*
 * Checks the pixel buffer against its stated size once, so a colour lookup needs only a range
 * test.
 */
#include "platform/bitmap.h"

namespace tavrik {

Bitmap::Bitmap(int64_t width, int64_t height, std::vector<uint8_t> rgba) {
    if (width <= 0 || height <= 0 || uint64_t(width) * uint64_t(height) * 4 != rgba.size()) return;
    width_ = width;
    height_ = height;
    rgba_ = std::move(rgba);
}

std::optional<Color> Bitmap::colorAt(int64_t x, int64_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return std::nullopt;
    // Column 2 of row 1 in a 10-wide picture starts at byte 48.
    const uint8_t* p = rgba_.data() + (size_t(y) * size_t(width_) + size_t(x)) * 4;
    return Color{p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

}  // namespace tavrik
