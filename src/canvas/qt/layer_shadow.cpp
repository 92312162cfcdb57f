#include "canvas/qt/layer_shadow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavrik::qt {

namespace {

// Up to this deviation the blur is worked out pixel by pixel; a wider one on
// a grid whose pixels are at most half the deviation.
constexpr double kExactSigma = 2;
// Beyond this spread (device pixels) a shadow is not drawn at all.
constexpr double kWidestReach = 4096;
constexpr uint32_t kWeightSum = 4096;  // 12 bits: sums of 8-bit alphas stay within 32 bits twice over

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
    cwx_ = continuousWeights(sigma / f, shift.x() / f, cfirstX_);
    cwy_ = continuousWeights(sigma / f, shift.y() / f, cfirstY_);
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
    // Across: each source row, blurred into the target's columns.
    across_.assign(size_t(tw) * size_t(sh), 0);
    row_.resize(size_t(sw));
    for (int r = 0; r < sh; ++r) {
        const auto* px = pixels + stride * r;
        for (int i = 0; i < sw; ++i) row_[size_t(i)] = px[4 * i + 3];  // the alpha of 0xAARRGGBB
        uint32_t* out = &across_[size_t(r) * size_t(tw)];
        for (size_t i = 0; i < kx_.weights.size(); ++i) {
            // Target column x takes source column x + last − j.
            const uint32_t w = kx_.weights[i];
            const uint8_t* in = row_.data() + (kx_.last() - (kx_.first + int(i)));
            for (int x = 0; x < tw; ++x) out[x] += w * in[x];
        }
    }
    // Down: each target row from the rows above it.
    std::vector<uint32_t> sum(static_cast<size_t>(tw));
    for (int y = 0; y < th; ++y) {
        std::fill(sum.begin(), sum.end(), 0u);
        for (size_t i = 0; i < ky_.weights.size(); ++i) {
            const uint32_t w = ky_.weights[i];
            const uint32_t* in = &across_[size_t(y + ky_.last() - (ky_.first + int(i))) * size_t(tw)];
            for (int x = 0; x < tw; ++x) sum[size_t(x)] += w * in[x];
        }
        uint8_t* out = &coverage[size_t(y) * size_t(tw)];
        for (int x = 0; x < tw; ++x) out[x] = uint8_t((sum[size_t(x)] + (1u << 23)) >> 24);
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
// Each byte of `x` times `a` / 255, rounded.
inline uint32_t byteMul(uint32_t x, uint32_t a) {
    uint32_t t = (x & 0xff00ffu) * a;
    t = ((t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
    x = ((x >> 8) & 0xff00ffu) * a;
    x = (x + ((x >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
    return x | t;
}
}  // namespace

void blendPicture(unsigned char* pixels, long long stride, const QRect& to, const unsigned char* source,
                  long long sourceStride, QPoint from) {
    for (int y = 0; y < to.height(); ++y) {
        auto* dst = reinterpret_cast<uint32_t*>(pixels + stride * (to.y() + y)) + to.x();
        const auto* src = reinterpret_cast<const uint32_t*>(source + sourceStride * (from.y() + y)) + from.x();
        for (int x = 0; x < to.width(); ++x) {
            const uint32_t s = src[x];
            if (!s) continue;
            const uint32_t a = s >> 24;
            dst[x] = a == 255 ? s : s + byteMul(dst[x], 255 - a);
        }
    }
}

}  // namespace tavrik::qt
