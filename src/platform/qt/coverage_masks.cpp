#include "platform/qt/coverage_masks.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/qt/premultiplied.h"
#include "platform/qt/qt_drawing.h"

namespace tavrik::qt {

namespace {

// Relative coordinates are kept on a grid of 2^-20 units: the copies of a
// shape differ only by rounding far below it, and what it moves a point by
// is far below a pixel at any scale a tile is small enough for a mask.
constexpr double kGrid = 1 << 20;
constexpr double kFarthest = 1e6;  // units from the anchor; beyond, no mask
constexpr size_t kMostElements = 512;
// Beyond these, the masks the last paint did not use are forgotten: what one
// frame uses is bounded by the window's area, what many zoom steps leave is not.
constexpr size_t kKeptMasks = 8192;
constexpr size_t kKeptBytes = size_t(16) << 20;
constexpr size_t kMaskOverhead = sizeof(void*) * 8;  // the entry and its key, roughly
constexpr size_t kMostShapes = 1 << 16;

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

uint64_t bitsOf(double v) { return std::bit_cast<uint64_t>(v == 0 ? 0.0 : v); }  // -0 is 0

}  // namespace

size_t CoverageMasks::KeyHash::operator()(const Key& k) const {
    uint64_t h = uint64_t(k.shape);
    for (uint64_t v : {uint64_t(k.phaseX), uint64_t(k.phaseY), k.a, k.b, k.c, k.d, k.width, k.miterLimit,
                       uint64_t(k.join) | uint64_t(k.cap) << 8 | uint64_t(k.stroked) << 16})
        h = mix(h, v);
    return size_t(h);
}

// The picture masks are rasterised in, with one painter kept open on it so
// that making a mask needs no painter of its own. Held by pointer: the
// painter refers to the picture, which must not move.
struct CoverageMasks::Scratch {
    QImage image{kLargest, kLargest, QImage::Format_Alpha8};
    QPainter painter;
    Scratch() {
        image.fill(0);
        painter.begin(&image);
        painter.setRenderHint(QPainter::Antialiasing);
    }
};

CoverageMasks::CoverageMasks() = default;
CoverageMasks::~CoverageMasks() = default;
CoverageMasks::CoverageMasks(CoverageMasks&&) noexcept = default;
CoverageMasks& CoverageMasks::operator=(CoverageMasks&&) noexcept = default;

int CoverageMasks::shapeOf(const Path& path, FillRule rule, Point& anchor) {
    if (path.isEmpty() || path.size() > kMostElements) return -1;
    ShapeData data;
    data.rule = rule;
    data.kinds.reserve(path.size());
    data.coordinates.reserve(path.size() * 2);
    uint64_t h = mix(0, uint64_t(rule));
    using Kind = PathElementData::Kind;
    bool first = true, usable = true;
    path.forEachElement([&](const PathElementData& e) {
        if (!usable) return;
        if (first) {
            first = false;
            anchor = e.points[0];
            if (!std::isfinite(anchor.x) || !std::isfinite(anchor.y)) {
                usable = false;
                return;
            }
        }
        data.kinds.push_back(uint8_t(e.kind));
        h = mix(h, uint64_t(e.kind));
        const int points = e.kind == Kind::cubicTo ? 3 : e.kind == Kind::close ? 0 : 1;
        for (int i = 0; i < points; ++i) {
            const double x = e.points[i].x - anchor.x, y = e.points[i].y - anchor.y;
            if (!(std::abs(x) <= kFarthest) || !(std::abs(y) <= kFarthest)) {  // NaN too
                usable = false;
                return;
            }
            const int64_t qx = std::llround(x * kGrid), qy = std::llround(y * kGrid);
            data.coordinates.push_back(qx);
            data.coordinates.push_back(qy);
            h = mix(mix(h, uint64_t(qx)), uint64_t(qy));
        }
    });
    if (!usable) return -1;
    std::vector<int>& candidates = shapeIndex_[h];
    for (int id : candidates) {
        const ShapeData& s = shapes_[size_t(id)];
        if (s.rule == data.rule && s.kinds == data.kinds && s.coordinates == data.coordinates) return id;
    }
    // A new shape: its path in the grid's coordinates, which every copy draws.
    data.path.setFillRule(rule == FillRule::evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    size_t next = 0;
    const auto point = [&] {
        const double x = double(data.coordinates[next]) / kGrid, y = double(data.coordinates[next + 1]) / kGrid;
        next += 2;
        data.bounds = data.bounds.united(Rect{{x, y}, {0, 0}});
        return QPointF(x, y);
    };
    data.bounds = Rect::null();
    for (uint8_t kind : data.kinds) {
        switch (Kind(kind)) {
        case Kind::moveTo: data.path.moveTo(point()); break;
        case Kind::lineTo: data.path.lineTo(point()); break;
        case Kind::cubicTo: {
            const QPointF c1 = point(), c2 = point(), end = point();
            data.path.cubicTo(c1, c2, end);
            break;
        }
        case Kind::close: data.path.closeSubpath(); break;
        }
    }
    const int id = int(shapes_.size());
    shapes_.push_back(std::move(data));
    candidates.push_back(id);
    return id;
}

bool CoverageMasks::draw(const Pixels& pixels, const QRect& clip, int shape, Point anchor, const AffineTransform& toDevice,
                         const Stroke* stroke, uint32_t color) {
    if (shape < 0 || size_t(shape) >= shapes_.size()) return false;
    const Point at = toDevice.apply(anchor);
    if (!(std::abs(at.x) < 1e7) || !(std::abs(at.y) < 1e7)) return false;
    double wholeX = std::floor(at.x), wholeY = std::floor(at.y);
    int phaseX = int(std::lround((at.x - wholeX) * kPhases)), phaseY = int(std::lround((at.y - wholeY) * kPhases));
    if (phaseX == kPhases) phaseX = 0, wholeX += 1;
    if (phaseY == kPhases) phaseY = 0, wholeY += 1;
    Key key{shape, phaseX, phaseY, bitsOf(toDevice.a), bitsOf(toDevice.b), bitsOf(toDevice.c), bitsOf(toDevice.d), 0, 0, 0, 0, 0};
    if (stroke) {
        key.width = bitsOf(stroke->width);
        key.miterLimit = stroke->join == LineJoin::miter ? bitsOf(stroke->miterLimit) : 0;
        key.join = int8_t(stroke->join);
        key.cap = int8_t(stroke->cap);
        key.stroked = 1;
    }
    const AffineTransform linear{toDevice.a, toDevice.b, toDevice.c, toDevice.d, 0, 0};
    const Mask& mask = maskFor(key, linear, stroke);
    if (mask.width == 0) return false;
    if (color == 0) return true;
    blendCoverage(pixels, clip, int(wholeX) + mask.x, int(wholeY) + mask.y, mask.width, mask.height, mask.coverage.data(),
                  color, mask.spans.data());
    return true;
}

const CoverageMasks::Mask& CoverageMasks::maskFor(const Key& key, const AffineTransform& linear, const Stroke* stroke) {
    auto [it, made] = masks_.try_emplace(key);
    Mask& mask = it->second;
    mask.lastUse = generation_;
    if (!made) return mask;
    bytes_ += kMaskOverhead;

    const ShapeData& shape = shapes_[size_t(key.shape)];
    const double phaseX = double(key.phaseX) / kPhases, phaseY = double(key.phaseY) / kPhases;
    Rect onDevice = linear.applyToRect(shape.bounds);
    // Antialiasing reaches a pixel beyond the path; a stroke half its width
    // more, further at square caps and miter joins.
    double pad = 2;
    if (stroke) {
        const double scale = std::sqrt(linear.a * linear.a + linear.b * linear.b + linear.c * linear.c + linear.d * linear.d);
        double reach = 1;
        if (stroke->join == LineJoin::miter) reach = std::max(reach, stroke->miterLimit);
        if (stroke->cap == LineCap::square) reach = std::max(reach, 1.5);
        pad += stroke->width * scale * reach / 2;
    }
    if (!std::isfinite(pad) || !std::isfinite(onDevice.minX()) || !std::isfinite(onDevice.maxX()) ||
        !std::isfinite(onDevice.minY()) || !std::isfinite(onDevice.maxY()))
        return mask;
    const double x0 = std::floor(onDevice.minX() + phaseX - pad), x1 = std::ceil(onDevice.maxX() + phaseX + pad);
    const double y0 = std::floor(onDevice.minY() + phaseY - pad), y1 = std::ceil(onDevice.maxY() + phaseY + pad);
    if (x1 - x0 > kLargest || y1 - y0 > kLargest) return mask;  // width 0: drawn directly
    const int w = int(x1 - x0), h = int(y1 - y0);

    if (!scratch_) scratch_ = std::make_unique<Scratch>();
    QPainter& p = scratch_->painter;
    p.resetTransform();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRect(0, 0, w, h), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setTransform(QTransform(linear.a, linear.b, linear.c, linear.d, phaseX - x0, phaseY - y0));
    if (stroke)
        p.strokePath(shape.path, penFor(Color{0, 0, 0, 1}, stroke->width, stroke->join, stroke->cap, stroke->miterLimit));
    else
        p.fillPath(shape.path, Qt::black);

    std::vector<uint8_t> coverage(size_t(w) * size_t(h));
    const uchar* bits = scratch_->image.constBits();
    const qsizetype stride = scratch_->image.bytesPerLine();
    for (int y = 0; y < h; ++y) std::memcpy(coverage.data() + size_t(y) * size_t(w), bits + y * stride, size_t(w));
    // Coverage on the mask's rim means the estimate of its reach fell short:
    // such a shape is drawn directly.
    for (int y = 0; y < h; ++y)
        if (coverage[size_t(y) * size_t(w)] || coverage[size_t(y) * size_t(w) + size_t(w) - 1]) return mask;
    for (int x = 0; x < w; ++x)
        if (coverage[size_t(x)] || coverage[size_t(h - 1) * size_t(w) + size_t(x)]) return mask;
    mask.x = int(x0);
    mask.y = int(y0);
    mask.width = w;
    mask.height = h;
    mask.coverage = std::move(coverage);
    // A tile's mask is mostly bare rim, a strap's a thin slant across it:
    // blending only what each row covers skips most of the mask.
    mask.spans.resize(size_t(h) * 2);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = mask.coverage.data() + size_t(y) * size_t(w);
        int first = 0, end = w;
        while (first < w && !row[first]) ++first;
        while (end > first && !row[end - 1]) --end;
        mask.spans[size_t(y) * 2] = uint8_t(first);
        mask.spans[size_t(y) * 2 + 1] = uint8_t(end);
    }
    bytes_ += mask.coverage.size() + mask.spans.size();
    return mask;
}

void CoverageMasks::prune() {
    ++generation_;
    if (shapes_.size() > kMostShapes) {
        // Shapes are only ever added; after many edits start afresh.
        shapes_.clear();
        shapeIndex_.clear();
        masks_.clear();
        bytes_ = 0;
        ++shapesEpoch_;
        return;
    }
    if (masks_.size() <= kKeptMasks && bytes_ <= kKeptBytes) return;
    for (auto it = masks_.begin(); it != masks_.end();) {
        if (it->second.lastUse + 1 < generation_) {
            bytes_ -= kMaskOverhead + it->second.coverage.size() + it->second.spans.size();
            it = masks_.erase(it);
        } else {
            ++it;
        }
    }
}

void blendCoverage(const Pixels& pixels, const QRect& clip, int x, int y, int width, int height, const uint8_t* coverage,
                   uint32_t color, const uint8_t* spans) {
    const int clipLeft = std::max({x, clip.left(), 0}), clipRight = std::min({x + width, clip.right() + 1, pixels.width});
    const int top = std::max({y, clip.top(), 0}), bottom = std::min({y + height, clip.bottom() + 1, pixels.height});
    if (clipLeft >= clipRight || top >= bottom) return;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i color16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(color)), zero);
#endif
    for (int row = top; row < bottom; ++row) {
        int left = clipLeft, right = clipRight;
        if (spans) {
            left = std::max(left, x + spans[size_t(row - y) * 2]);
            right = std::min(right, x + spans[size_t(row - y) * 2 + 1]);
        }
        const int n = right - left;
        if (n <= 0) continue;
        auto* dst = reinterpret_cast<uint32_t*>(pixels.bits + qsizetype(row) * pixels.stride) + left;
        const uint8_t* cov = coverage + size_t(row - y) * size_t(width) + size_t(left - x);
        int i = 0;
#if defined(__SSE2__)
        // Four pixels at a time, lane by lane the arithmetic below. A mask's
        // rim is bare: groups with no coverage are left as they are, and the
        // last group may reach into the rim, which leaves those pixels too.
        const int groups = std::min((n + 3) & ~3, std::min(clipRight, x + width) - left);
        for (; i + 4 <= groups; i += 4) {
            int k4;
            std::memcpy(&k4, cov + i, 4);
            if (k4 == 0) continue;
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
            const __m128i k16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(k4), zero);  // k0 k1 k2 k3
            const __m128i kk = _mm_unpacklo_epi16(k16, k16);                      // k0 k0 k1 k1 …
            const __m128i sLow = byteMul16(color16, _mm_unpacklo_epi32(kk, kk));
            const __m128i sHigh = byteMul16(color16, _mm_unpackhi_epi32(kk, kk));
            const __m128i low = _mm_add_epi16(sLow, byteMul16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(full, alphas16(sLow))));
            const __m128i high =
                _mm_add_epi16(sHigh, byteMul16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(full, alphas16(sHigh))));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(low, high));
        }
#endif
        // No coverage leaves the pixel as it is and whole coverage gives the
        // colour itself (a byte times 255 is the byte): no branch needed.
        for (; i < n; ++i) {
            const uint32_t s = byteMul(color, cov[i]);
            dst[i] = s + byteMul(dst[i], 255 - (s >> 24));
        }
    }
}

}  // namespace tavrik::qt
