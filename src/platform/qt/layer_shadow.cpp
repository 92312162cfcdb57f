#include "platform/qt/layer_shadow.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/qt/premultiplied.h"

namespace tavrik::qt {

namespace {

// Up to this deviation the blur is worked out pixel by pixel; a wider one on
// a grid whose pixels are at most half the deviation.
constexpr double kExactSigma = 2;
// Beyond this spread (device pixels) a shadow is not drawn at all.
constexpr double kWidestReach = 4096;
// Weights are 16-bit fractions: each pass multiplies 16-bit values by them
// and keeps the high half, eight pixels to an instruction.
constexpr uint32_t kWeightSum = 65535;

double normalCdf(double z) { return 0.5 * std::erfc(-z / std::numbers::sqrt2); }
double normalDensity(double z) { return std::exp(-z * z / 2) / std::sqrt(2 * std::numbers::pi); }

// The integral of the cut-off Gaussian's distribution function up to x:
// the second integral of the kernel before the pixel smoothing.
double twiceIntegrated(double sigma, double x) {
    if (sigma < 1e-6) return std::max(x, 0.0);
    const double a = 3 * sigma;
    if (x <= -a) return 0;
    if (x >= a) return x;
    const double low = normalCdf(-3), z = normalCdf(3) - low;
    const double atX = x * normalCdf(x / sigma) + sigma * normalDensity(x / sigma);
    const double atStart = -a * low + sigma * normalDensity(3);
    return (atX - atStart - low * (x + a)) / z;
}

// Weights of the taps `first` … `first + n − 1`, continuous.
std::vector<double> continuousWeights(double sigma, double shift, int& first) {
    const double a = sigma < 1e-6 ? 0 : 3 * sigma;
    int lo = int(std::floor(shift - a - 1)), hi = int(std::ceil(shift + a + 1));
    std::vector<double> w;
    for (int j = lo; j <= hi; ++j) w.push_back(shadowWeight(sigma, j - shift));
    // No taps of no weight at the ends.
    size_t begin = 0, end = w.size();
    while (begin < end && w[begin] <= 1e-12) ++begin;
    while (end > begin && w[end - 1] <= 1e-12) --end;
    first = lo + int(begin);
    return {w.begin() + long(begin), w.begin() + long(end)};
}

// out[x] = Σ_i the high half of rows[i][x] · weights[i], for n values: one
// pass of the blur over every pixel of a repaint, eight pixels at a time
// where the processor can, the sum kept in a register across the taps.
void blurPass(uint16_t* out, const uint16_t* const* rows, const uint16_t* weights, size_t taps, int n) {
    int x = 0;
#if defined(__SSE2__)
    __m128i w[64];
    const size_t vectorTaps = std::min<size_t>(taps, 64);
    for (size_t i = 0; i < vectorTaps; ++i) w[i] = _mm_set1_epi16(short(weights[i]));
    if (vectorTaps == taps) {
        // Sixteen pixels at a time, in two registers.
        for (; x + 16 <= n; x += 16) {
            __m128i a = _mm_setzero_si128(), b = _mm_setzero_si128();
            for (size_t i = 0; i < taps; ++i) {
                const uint16_t* row = rows[i] + x;
                a = _mm_add_epi16(a, _mm_mulhi_epu16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row)), w[i]));
                b = _mm_add_epi16(b, _mm_mulhi_epu16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 8)), w[i]));
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), a);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 8), b);
        }
    }
#endif
    for (; x < n; ++x) {
        uint32_t sum = 0;
        for (size_t i = 0; i < taps; ++i) sum += (uint32_t(rows[i][x]) * weights[i]) >> 16;
        out[x] = uint16_t(sum);
    }
}

// The alphas of n premultiplied 32-bit pixels, times 256.
void alphasOf(const unsigned char* pixels, uint16_t* out, int n) {
    int i = 0;
#if defined(__SSE2__)
    for (; i + 8 <= n; i += 8) {
        const __m128i a = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 4 * i)), 24);
        const __m128i b = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 4 * i + 16)), 24);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_slli_epi16(_mm_packs_epi32(a, b), 8));
    }
#endif
    for (; i < n; ++i) out[i] = uint16_t(pixels[4 * i + 3] << 8);  // the alpha of 0xAARRGGBB
}

}  // namespace

double shadowWeight(double sigma, double u) {
    return twiceIntegrated(sigma, u + 1) - 2 * twiceIntegrated(sigma, u) + twiceIntegrated(sigma, u - 1);
}

ShadowKernel shadowKernel(double sigma, double shift) {
    ShadowKernel k;
    const std::vector<double> w = continuousWeights(sigma, shift, k.first);
    double total = 0;
    for (double v : w) total += v;
    k.weights.resize(w.size());
    uint32_t sum = 0;
    size_t largest = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        k.weights[i] = uint32_t(std::lround(w[i] / total * kWeightSum));
        sum += k.weights[i];
        if (w[i] > w[largest]) largest = i;
    }
    // Whole coverage stays whole: the weights sum to exactly one.
    k.weights[largest] += kWeightSum - sum;
    while (!k.weights.empty() && k.weights.back() == 0) k.weights.pop_back();
    while (!k.weights.empty() && k.weights.front() == 0) {
        k.weights.erase(k.weights.begin());
        ++k.first;
    }
    return k;
}

ShadowFilter::ShadowFilter(const QRect& target, double sigma, QPointF shift) : target_(target) {
    if (target.isEmpty() || !std::isfinite(sigma) || sigma < 0 || !std::isfinite(shift.x()) || !std::isfinite(shift.y()))
        return;
    if (3 * sigma + std::max(std::abs(shift.x()), std::abs(shift.y())) > kWidestReach) return;
    const int tx0 = target.x(), ty0 = target.y(), tx1 = tx0 + target.width(), ty1 = ty0 + target.height();
    if (sigma <= kExactSigma) {
        kx_ = shadowKernel(sigma, shift.x());
        ky_ = shadowKernel(sigma, shift.y());
        if (kx_.weights.empty() || ky_.weights.empty()) return;
        source_ = QRect(QPoint(tx0 - kx_.last(), ty0 - ky_.last()), QPoint(tx1 - 1 - kx_.first, ty1 - 1 - ky_.first));
        usable_ = true;
        return;
    }
    factor_ = int(std::ceil(sigma / kExactSigma));
    const int f = factor_;
    // Taking blocks' means, a coarse pixel's own smoothing and sampling back
    // up spread the shadow by 5f²/12 more variance; the coarse Gaussian
    // leaves that room, so the whole spreads as the exact blur would.
    const double coarseSigma = std::sqrt(std::max(sigma * sigma + 1.0 / 6 - 5.0 * f * f / 12, 0.01)) / f;
    cwx_ = continuousWeights(coarseSigma, shift.x() / f, cfirstX_);
    cwy_ = continuousWeights(coarseSigma, shift.y() / f, cfirstY_);
    if (cwx_.empty() || cwy_.empty()) return;
    // A device pixel's centre p + ½ lies at (p + ½) / f − ½ on the coarse
    // grid, between two coarse pixels.
    cx0_ = int(std::floor((tx0 + 0.5) / f - 0.5));
    cx1_ = int(std::floor((tx1 - 0.5) / f - 0.5)) + 1;
    cy0_ = int(std::floor((ty0 + 0.5) / f - 0.5));
    cy1_ = int(std::floor((ty1 - 0.5) / f - 0.5)) + 1;
    const int lastX = cfirstX_ + int(cwx_.size()) - 1, lastY = cfirstY_ + int(cwy_.size()) - 1;
    source_ = QRect(QPoint((cx0_ - lastX) * f, (cy0_ - lastY) * f),
                    QPoint((cx1_ - cfirstX_ + 1) * f - 1, (cy1_ - cfirstY_ + 1) * f - 1));
    usable_ = true;
}

double ShadowFilter::reach(double sigma, QPointF shift) {
    // The kernel's three deviations and pixel of smoothing, the shift, and
    // for the coarse blur its blocks, its own pixels and the sampling back up.
    const double factor = sigma <= kExactSigma ? 1 : std::ceil(sigma / kExactSigma);
    return 3 * sigma + 3 * factor + std::max(std::abs(shift.x()), std::abs(shift.y())) + 4;
}

void ShadowFilter::apply(const unsigned char* pixels, long long stride, std::vector<uint8_t>& coverage) {
    coverage.assign(size_t(target_.width()) * size_t(target_.height()), 0);
    if (!usable_) return;
    if (factor_ == 1)
        exact(pixels, stride, coverage);
    else
        coarse(pixels, stride, coverage);
}

void ShadowFilter::exact(const unsigned char* pixels, long long stride, std::vector<uint8_t>& coverage) {
    const int tw = target_.width(), th = target_.height();
    const int sw = source_.width(), sh = source_.height();
    // Values are alphas times 256: 16 bits, of which the weights keep the high halves.
    std::vector<uint16_t> wx(kx_.weights.begin(), kx_.weights.end()), wy(ky_.weights.begin(), ky_.weights.end());
    std::vector<const uint16_t*> rows(std::max(wx.size(), wy.size()));
    // Across: each source row, blurred into the target's columns; target
    // column x takes source column x + last − j.
    across_.resize(size_t(tw) * size_t(sh));
    row_.resize(size_t(sw));
    for (int r = 0; r < sh; ++r) {
        alphasOf(pixels + stride * r, row_.data(), sw);
        for (size_t i = 0; i < wx.size(); ++i) rows[i] = row_.data() + (kx_.last() - (kx_.first + int(i)));
        blurPass(&across_[size_t(r) * size_t(tw)], rows.data(), wx.data(), wx.size(), tw);
    }
    // Down: each target row from the rows above it.
    sum_.resize(size_t(tw));
    for (int y = 0; y < th; ++y) {
        for (size_t i = 0; i < wy.size(); ++i)
            rows[i] = &across_[size_t(y + ky_.last() - (ky_.first + int(i))) * size_t(tw)];
        blurPass(sum_.data(), rows.data(), wy.data(), wy.size(), tw);
        uint8_t* out = &coverage[size_t(y) * size_t(tw)];
        for (int x = 0; x < tw; ++x) out[x] = uint8_t((uint32_t(sum_[size_t(x)]) + 128) >> 8);
    }
}

void ShadowFilter::coarse(const unsigned char* pixels, long long stride, std::vector<uint8_t>& coverage) {
    const int f = factor_;
    const int lastX = cfirstX_ + int(cwx_.size()) - 1, lastY = cfirstY_ + int(cwy_.size()) - 1;
    // The coarse pixels of the source: the mean alpha of each f by f block.
    const int cw = source_.width() / f, ch = source_.height() / f;
    coarse_.assign(size_t(cw) * size_t(ch), 0);
    for (int r = 0; r < source_.height(); ++r) {
        const auto* px = pixels + stride * r;
        float* out = &coarse_[size_t(r / f) * size_t(cw)];
        for (int i = 0; i < source_.width(); ++i) out[i / f] += px[4 * i + 3];
    }
    const float scale = 1.0f / (255.0f * float(f) * float(f));
    for (float& v : coarse_) v *= scale;
    // Blurred across, then down, onto the coarse pixels the target samples.
    const int ow = cx1_ - cx0_ + 1, oh = cy1_ - cy0_ + 1;
    coarseAcross_.assign(size_t(ow) * size_t(ch), 0);
    for (int r = 0; r < ch; ++r)
        for (int x = 0; x < ow; ++x) {
            double s = 0;
            for (size_t i = 0; i < cwx_.size(); ++i) s += cwx_[i] * coarse_[size_t(r) * size_t(cw) + size_t(x + lastX - (cfirstX_ + int(i)))];
            coarseAcross_[size_t(r) * size_t(ow) + size_t(x)] = float(s);
        }
    coarseShadow_.assign(size_t(ow) * size_t(oh), 0);
    for (int y = 0; y < oh; ++y)
        for (int x = 0; x < ow; ++x) {
            double s = 0;
            for (size_t i = 0; i < cwy_.size(); ++i)
                s += cwy_[i] * coarseAcross_[size_t(y + lastY - (cfirstY_ + int(i))) * size_t(ow) + size_t(x)];
            coarseShadow_[size_t(y) * size_t(ow) + size_t(x)] = float(s);
        }
    // Sampled back up: each device pixel between its four coarse neighbours.
    const int tw = target_.width(), th = target_.height();
    for (int y = 0; y < th; ++y) {
        const double v = (target_.y() + y + 0.5) / f - 0.5;
        const int Y = int(std::floor(v));
        const double fy = v - Y;
        const int r0 = std::clamp(Y - cy0_, 0, oh - 1), r1 = std::clamp(Y + 1 - cy0_, 0, oh - 1);
        for (int x = 0; x < tw; ++x) {
            const double u = (target_.x() + x + 0.5) / f - 0.5;
            const int X = int(std::floor(u));
            const double fx = u - X;
            const int c0 = std::clamp(X - cx0_, 0, ow - 1), c1 = std::clamp(X + 1 - cx0_, 0, ow - 1);
            const auto at = [&](int rr, int cc) { return double(coarseShadow_[size_t(rr) * size_t(ow) + size_t(cc)]); };
            const double s = (at(r0, c0) * (1 - fx) + at(r0, c1) * fx) * (1 - fy) + (at(r1, c0) * (1 - fx) + at(r1, c1) * fx) * fy;
            coverage[size_t(y) * size_t(tw) + size_t(x)] = uint8_t(std::clamp(std::lround(s * 255), 0l, 255l));
        }
    }
}

namespace {

#if defined(__SSE2__)
// The alphas of sixteen pixels as sixteen bytes.
inline __m128i alphaBytes16(const unsigned char* px) {
    const auto at = [px](int i) {
        return _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(px + 16 * i)), 24);
    };
    return _mm_packus_epi16(_mm_packs_epi32(at(0), at(1)), _mm_packs_epi32(at(2), at(3)));
}
#endif

}  // namespace

void alphaBytes(const unsigned char* pixels, long long stride, int width, int height, std::vector<uint8_t>& alpha) {
    alpha.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const unsigned char* px = pixels + stride * y;
        uint8_t* out = alpha.data() + size_t(y) * size_t(width);
        int x = 0;
#if defined(__SSE2__)
        for (; x + 16 <= width; x += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), alphaBytes16(px + 4 * x));
#endif
        for (; x < width; ++x) out[x] = px[4 * x + 3];
    }
}

bool sameAlpha(const unsigned char* pixels, long long stride, int width, int height, const uint8_t* alpha) {
    for (int y = 0; y < height; ++y) {
        const unsigned char* px = pixels + stride * y;
        const uint8_t* was = alpha + size_t(y) * size_t(width);
        int x = 0;
#if defined(__SSE2__)
        for (; x + 16 <= width; x += 16) {
            const __m128i now = alphaBytes16(px + 4 * x);
            const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(was + x));
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(now, before)) != 0xffff) return false;
        }
#endif
        for (; x < width; ++x)
            if (px[4 * x + 3] != was[x]) return false;
    }
    return true;
}

namespace {

#if defined(__SSE2__)
// Two pixels: the shadow of coverage k (in all lanes) under the picture's c, over d.
inline __m128i composeTwo(__m128i d, __m128i c, __m128i k, __m128i tint) {
    const __m128i full = _mm_set1_epi16(255);
    const __m128i s = byteMul16(tint, k);
    d = _mm_add_epi16(s, byteMul16(d, _mm_sub_epi16(full, alphas16(s))));
    return _mm_add_epi16(c, byteMul16(d, _mm_sub_epi16(full, alphas16(c))));
}
#endif

}  // namespace

void composeShadowed(unsigned char* pixels, long long stride, const QRect& to, const uint8_t* coverage, uint32_t tint,
                     const unsigned char* source, long long sourceStride, QPoint from) {
    for (int y = 0; y < to.height(); ++y) {
        auto* dst = reinterpret_cast<uint32_t*>(pixels + stride * (to.y() + y)) + to.x();
        const auto* src = reinterpret_cast<const uint32_t*>(source + sourceStride * (from.y() + y)) + from.x();
        const uint8_t* cov = coverage + size_t(y) * size_t(to.width());
        int x = 0;
#if defined(__SSE2__)
        // Four pixels at a time; the arithmetic is the one below, lane by lane.
        const __m128i zero = _mm_setzero_si128();
        const __m128i tint16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(tint)), zero);
        for (; x + 4 <= to.width(); x += 4) {
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
            int k4;
            std::memcpy(&k4, cov + x, 4);
            // No shadow and nothing of the layer here: what was there stays,
            // exactly (a byte times 255 is the byte). Most of a strapwork
            // layer's picture is such pixels.
            if (k4 == 0 && _mm_movemask_epi8(_mm_cmpeq_epi32(c, zero)) == 0xffff) continue;
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
            const __m128i k16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(k4), zero);  // k0 k1 k2 k3
            const __m128i kk = _mm_unpacklo_epi16(k16, k16);                      // k0 k0 k1 k1 …
            const __m128i low = composeTwo(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(c, zero),
                                           _mm_unpacklo_epi32(kk, kk), tint16);
            const __m128i high = composeTwo(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(c, zero),
                                            _mm_unpackhi_epi32(kk, kk), tint16);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_packus_epi16(low, high));
        }
#endif
        for (; x < to.width(); ++x) {
            uint32_t d = dst[x];
            const uint32_t s = byteMul(tint, cov[x]);
            d = s + byteMul(d, 255 - (s >> 24));
            const uint32_t c = src[x];
            dst[x] = c + byteMul(d, 255 - (c >> 24));
        }
    }
}

}  // namespace tavrik::qt
