#pragma once

// Arithmetic on premultiplied 32-bit pixels shared by the blends of masks
// and shadows.

#include <cstdint>

namespace tavrik::qt {

// Each byte of `x` times `a` / 255, rounded.
inline uint32_t byteMul(uint32_t x, uint32_t a) {
    uint32_t t = (x & 0xff00ffu) * a;
    t = ((t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
    x = ((x >> 8) & 0xff00ffu) * a;
    x = (x + ((x >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
    return x | t;
}

}  // namespace tavrik::qt
