#pragma once

// The shadow of a layer on the device: what the layer covers (the alpha of
// its picture), blurred by a Gaussian of the shadow's radius and moved by its
// offset, both in device pixels. The picture is taken as pixel squares and so
// is the shadow, which makes the kernel the Gaussian, cut off at three
// deviations, smoothed by one pixel: a fractional offset then moves the
// shadow smoothly, and a radius of zero is the plain move. The shadow of a
// pixel depends only on the coverage around it, never on which area is
// being painted, so a part painted again matches the whole. A wide blur is
// worked out on a coarser grid fixed to the device's pixels and sampled back
// up, which a wide blur cannot tell from the exact one.

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <vector>

namespace tavrik::qt {

// One axis of the blur: the weights of the pixels `first`, `first` + 1, …
// before the pixel they land on (the shift counted in), in 65536ths,
// summing to 65535.
struct ShadowKernel {
    int first = 0;
    std::vector<uint32_t> weights;
    int last() const { return first + int(weights.size()) - 1; }
};
ShadowKernel shadowKernel(double sigma, double shift);

// The weight, in the continuous form, of a pixel `u` pixels before the one it lands on.
double shadowWeight(double sigma, double u);

class ShadowFilter {
public:
    // The shadow of deviation `sigma` and offset `shift` (device pixels) over
    // `target`, whose alpha comes from the area `source()` gives.
    ShadowFilter(const QRect& target, double sigma, QPointF shift);

    // How far, in device pixels, the shadow reaches beyond what casts it.
    static double reach(double sigma, QPointF shift);

    // False when the blur is too wide to work out, or not a finite one.
    bool usable() const { return usable_; }
    // The device pixels whose coverage the shadow of `target` needs.
    const QRect& source() const { return source_; }

    // The shadow's coverage over `target`, row by row, from the alpha bytes
    // of premultiplied 32-bit pixels holding `source()` (the pixel at
    // source's top left first).
    void apply(const unsigned char* pixels, long long stride, std::vector<uint8_t>& coverage);

private:
    void exact(const unsigned char* pixels, long long stride, std::vector<uint8_t>& coverage);
    void coarse(const unsigned char* pixels, long long stride, std::vector<uint8_t>& coverage);

    QRect target_, source_;
    int factor_ = 1;  // device pixels per coarse pixel; 1 for the exact blur
    ShadowKernel kx_, ky_;  // the exact blur's
    // The coarse blur's: its pixels sampled back up to the target, its
    // weights from `first` on.
    int cx0_ = 0, cx1_ = 0, cy0_ = 0, cy1_ = 0;
    int cfirstX_ = 0, cfirstY_ = 0;
    std::vector<double> cwx_, cwy_;
    bool usable_ = false;
    std::vector<uint16_t> row_, across_, sum_;
    std::vector<float> coarse_, coarseAcross_, coarseShadow_;
};

// The alpha bytes of `width` by `height` premultiplied 32-bit pixels, row by
// row; and whether they are those of `alpha`.
void alphaBytes(const unsigned char* pixels, long long stride, int width, int height, std::vector<uint8_t>& alpha);
bool sameAlpha(const unsigned char* pixels, long long stride, int width, int height, const uint8_t* alpha);

// Over the premultiplied 32-bit `pixels` at the rectangle `to`: the shadow,
// `coverage` (one byte a pixel, row by row) in the premultiplied `tint`,
// and over it the premultiplied pixels of `source` from its pixel `from` on.
void composeShadowed(unsigned char* pixels, long long stride, const QRect& to, const uint8_t* coverage, uint32_t tint,
                     const unsigned char* source, long long sourceStride, QPoint from);

}  // namespace tavrik::qt
