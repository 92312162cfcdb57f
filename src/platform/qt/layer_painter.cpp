#include "platform/qt/layer_painter.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>

#include "platform/operation_queue.h"
#include "platform/qt/layer_shadow.h"
#include "platform/qt/qt_drawing.h"

namespace tavrik::qt {

namespace {

Rect toRect(const QRectF& r) { return {{r.x(), r.y()}, {r.width(), r.height()}}; }

bool finite(const Rect& r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

// A colour as the pixels hold it: premultiplied, with the layer's opacity.
uint32_t premultiplied(const Color& color, float alpha) {
    QColor c = toQColor(color);
    c.setAlphaF(c.alphaF() * alpha);
    return qPremultiply(c.rgba());
}

}  // namespace

void LayerPainter::paint(QPainter& painter, const Layer& root, const AffineTransform& rootToDevice, const QRectF& area,
                         const Pixels& pixels) {
    if (!rootToDevice.isInvertible() || area.isEmpty()) return;
    ++generation_;
    painter.save();
    painter.setClipRect(area);
    painter.setRenderHint(QPainter::Antialiasing);
    transformSet_ = false;
    currentOpacity_ = -1;
    pixels_ = pixels;
    root_ = &root;
    clip_ = area.toAlignedRect();
    paintLayer(painter, root, rootToDevice, area, rootToDevice.inverted().applyToRect(toRect(area)), 1);
    pixels_ = {};
    painter.restore();
}

void LayerPainter::paintLayer(QPainter& painter, const Layer& layer, const AffineTransform& toDevice, const QRectF& area,
                              const Rect& localArea, float opacity) {
    if (layer.hidden() || layer.presentedOpacity() <= 0) return;
    const Rect bounds = layer.paintedBounds();
    if (!bounds.intersects(localArea)) return;
    const float alpha = opacity * layer.presentedOpacity();
    if (layer.hasShadow() && paintShadowed(painter, layer, toDevice, area, alpha)) return;
    paintBody(painter, layer, toDevice, area, localArea, alpha);
}

void LayerPainter::paintBody(QPainter& painter, const Layer& layer, const AffineTransform& toDevice, const QRectF& area,
                             const Rect& localArea, float alpha) {
    if (layer.contents()) paintContents(painter, layer, toDevice, alpha);
    if (layer.isShapeLayer()) {
        const auto& shape = static_cast<const ShapeLayer&>(layer);
        const auto& fill = shape.presentedFillColor();
        const auto& stroke = shape.presentedStrokeColor();
        const bool fills = fill && fill->alpha > 0;
        const bool strokes = stroke && stroke->alpha > 0 && shape.lineWidth() > 0;
        if (!shape.presentedPath().isEmpty() && (fills || strokes)) paintShape(painter, shape, toDevice, alpha, fills, strokes);
    }

    const auto& subs = layer.sublayers();
    if (subs.empty()) return;
    const ChildIndex* index = cached_ && subs.size() >= kIndexedChildren ? &indexOf(layer) : nullptr;
    bool sameZ = true;
    if (index) {
        sameZ = index->sameZ;
    } else {
        for (const auto& sub : subs)
            if (sub->zPosition() != subs.front()->zPosition()) {
                sameZ = false;
                break;
            }
    }
    if (!sameZ) {
        for (const Layer* sub : layer.drawingOrder()) visitChild(painter, *sub, toDevice, area, localArea, alpha);
        return;
    }
    if (!index) {
        for (const auto& sub : subs) visitChild(painter, *sub, toDevice, area, localArea, alpha);
        return;
    }
    // Thousands of tile layers: ask the grid which of them may meet the area.
    std::vector<uint32_t> near;
    index->query(localArea, near);
    for (uint32_t i : near) visitChild(painter, *subs[i], toDevice, area, localArea, alpha);
}

bool LayerPainter::paintShadowed(QPainter& painter, const Layer& layer, const AffineTransform& toDevice, const QRectF& area,
                                 float alpha) {
    const Color color = layer.presentedShadowColor();
    const float shadowAlpha = color.alpha * layer.shadowOpacity() * alpha;
    if (!(shadowAlpha > 0)) return false;
    // The offset and the blur in device pixels: turned and scaled with the layer.
    const Point offset = toDevice.applyToVector(layer.shadowOffset());
    const double sigma = std::max(layer.shadowRadius(), 0.0) * std::sqrt(std::abs(toDevice.determinant()));
    QRect target = area.toAlignedRect().intersected(clip_);
    // Beyond the layer's painted area on the device, grown by the
    // antialiasing and the shadow's reach, the picture is bare and the shadow
    // nothing: the pixels there stay as they are, and the picture, the blur
    // and the compose are cut to the rest.
    const Rect painted = toDevice.applyToRect(layer.paintedBounds());
    const double reach = ShadowFilter::reach(sigma, QPointF(offset.x, offset.y)) + 2;
    if (finite(painted) && std::isfinite(reach) && std::max(std::abs(painted.minX()), std::abs(painted.maxX())) < 1e9 &&
        std::max(std::abs(painted.minY()), std::abs(painted.maxY())) < 1e9)
        target = target.intersected(QRectF(painted.minX() - reach, painted.minY() - reach, painted.size.width + 2 * reach,
                                           painted.size.height + 2 * reach)
                                        .toAlignedRect());
    if (target.isEmpty()) return true;
    ShadowFilter filter(target, sigma, QPointF(offset.x, offset.y));
    if (!filter.usable()) return false;  // beyond reason: the layer without its shadow

    // The layer's picture over what the shadow needs and what it covers itself.
    const QRect picture = filter.source().united(target);
    const QPoint contentAt = target.topLeft() - picture.topLeft();
    const uint32_t tint = premultiplied(color, layer.shadowOpacity() * alpha);
    CachedShadow* kept = cached_ ? &shadows_[&layer] : nullptr;
    if (kept) {
        kept->lastUse = generation_;
        // Nothing under the layer changed and it lies where it lay (a colour
        // ease of the tiles below another layer, a band painted again): its
        // picture and its shadow are the ones kept.
        if (pixels_ && !kept->layer.expired() && kept->stamp == layer.drawingStamp() && kept->pictureArea == picture &&
            kept->target == target && kept->toDevice == toDevice && kept->opacity == alpha && kept->sigma == sigma &&
            kept->offset == offset && !kept->picture.isNull()) {
            composeShadowed(pixels_.bits, pixels_.stride, target, kept->coverage.data(), tint, kept->picture.constBits(),
                            kept->picture.bytesPerLine(), contentAt);
            return true;
        }
        kept->stamp = 0;  // until the picture below is made
    }
    QImage local;
    QImage& image = kept ? kept->picture : local;
    if (image.size() != picture.size()) image = QImage(picture.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return false;
    image.fill(Qt::transparent);
    {
        const Pixels outerPixels = pixels_;
        const QRect outerClip = clip_;
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        pixels_ = Pixels{image.bits(), image.bytesPerLine(), image.width(), image.height()};
        clip_ = QRect(QPoint(0, 0), picture.size());
        transformSet_ = false;
        currentOpacity_ = -1;
        const AffineTransform into = AffineTransform::concat(toDevice, AffineTransform::translation(-picture.x(), -picture.y()));
        const QRectF whole(0, 0, picture.width(), picture.height());
        paintBody(p, layer, into, whole, into.inverted().applyToRect(toRect(whole)), alpha);
        p.end();
        pixels_ = outerPixels;
        clip_ = outerClip;
        transformSet_ = false;
        currentOpacity_ = -1;
    }
    const QPoint sourceAt = filter.source().topLeft() - picture.topLeft();
    const unsigned char* sourceBits =
        image.constBits() + qsizetype(sourceAt.y()) * image.bytesPerLine() + qsizetype(sourceAt.x()) * 4;
    const std::vector<uint8_t>& coverage = cached_ ? shadowOf(layer, filter, target, sigma, offset, sourceBits,
                                                              image.bytesPerLine())
                                                   : (filter.apply(sourceBits, image.bytesPerLine(), shadowCoverage_),
                                                      shadowCoverage_);
    if (kept) {
        kept->stamp = layer.drawingStamp();
        kept->pictureArea = picture;
        kept->toDevice = toDevice;
        kept->opacity = alpha;
    }
    if (pixels_) {
        composeShadowed(pixels_.bits, pixels_.stride, target, coverage.data(), tint, image.constBits(),
                        image.bytesPerLine(), contentAt);
        return true;
    }
    // Painting elsewhere than on pixels of its own: through the painter.
    QImage shadow(target.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    const Pixels shadowPixels{shadow.bits(), shadow.bytesPerLine(), shadow.width(), shadow.height()};
    blendCoverage(shadowPixels, QRect(QPoint(0, 0), target.size()), 0, 0, target.width(), target.height(),
                  coverage.data(), tint);
    painter.setTransform(QTransform());
    painter.setOpacity(1);
    painter.drawImage(target.topLeft(), shadow);
    painter.drawImage(target.topLeft(), image, QRect(contentAt, target.size()));
    transformSet_ = false;
    currentOpacity_ = 1;
    return true;
}

const std::vector<uint8_t>& LayerPainter::shadowOf(const Layer& layer, ShadowFilter& filter, const QRect& target,
                                                   double sigma, const Point& offset, const unsigned char* pixels,
                                                   long long stride) {
    CachedShadow& entry = shadows_[&layer];
    entry.lastUse = generation_;
    const QRect& source = filter.source();
    // A layer freed and another made at its address is not the layer the entry was made for.
    const bool same = !entry.layer.expired() && entry.source == source && entry.target == target &&
                      entry.sigma == sigma && entry.offset == offset &&
                      sameAlpha(pixels, stride, source.width(), source.height(), entry.alpha.data());
    if (same) return entry.coverage;
    entry.layer = layer.weak_from_this();
    entry.source = source;
    entry.target = target;
    entry.sigma = sigma;
    entry.offset = offset;
    alphaBytes(pixels, stride, source.width(), source.height(), entry.alpha);
    filter.apply(pixels, stride, entry.coverage);
    return entry.coverage;
}

void LayerPainter::visitChild(QPainter& painter, const Layer& sub, const AffineTransform& toDevice, const QRectF& area,
                              const Rect& localArea, float alpha) {
    if (sub.hidden() || sub.presentedOpacity() <= 0) return;
    // The retained picture holds the root's sublayers where they are; the view moves it as they are shown.
    const bool held = rootHeld_ && sub.superlayer() == root_;
    if (held ? sub.atOrigin() : sub.presentedAtOrigin()) {
        paintLayer(painter, sub, toDevice, area, localArea, alpha);
        return;
    }
    const AffineTransform toParent = held ? sub.toSuperlayer() : sub.presentedToSuperlayer();
    if (!toParent.isInvertible()) return;  // flattened to nothing
    paintLayer(painter, sub, AffineTransform::concat(toParent, toDevice), area, toParent.inverted().applyToRect(localArea),
               alpha);
}

namespace {

void largeContainers(const Layer& layer, std::vector<const Layer*>& out) {
    if (layer.hidden()) return;
    const auto& subs = layer.sublayers();
    if (subs.size() >= LayerPainter::kIndexedChildren) {
        out.push_back(&layer);  // its children are the tiles' own layers: not walked further
        return;
    }
    for (const auto& sub : subs) largeContainers(*sub, out);
}

uintptr_t checksumOf(const Layer& container) {
    uintptr_t checksum = 0;
    for (const auto& sub : container.sublayers()) checksum = checksum * 31 + reinterpret_cast<uintptr_t>(sub.get());
    return checksum;
}

}  // namespace

void LayerPainter::prepareIndexes(const Layer& root) {
    if (!cached_) return;
    std::vector<const Layer*> large;
    largeContainers(root, large);
    // Each container's grid is its own (those of a drag, of tiles and of
    // their lines, all made again when the tiles move over). The entries are
    // made first, so that the map does not change meanwhile.
    struct Job {
        const Layer* container;
        ChildIndex* index;
        std::atomic<bool> sameZ{true};
    };
    std::vector<Job> jobs(large.size());
    size_t made = 0;
    for (const Layer* container : large) {
        ChildIndex& index = indexes_[container];
        if (!startIndex(*container, checksumOf(*container), index)) continue;
        jobs[made].container = container;
        jobs[made].index = &index;
        ++made;
    }
    if (made == 0) return;
    // The children's areas first, in runs of children taken by every thread:
    // a drag puts all the tiles in one container, which one thread would
    // walk alone.
    struct Run {
        Job* job;
        size_t first, last;
    };
    constexpr size_t kRun = 512;
    std::vector<Run> runs;
    for (size_t j = 0; j < made; ++j)
        for (size_t first = 0, n = jobs[j].container->sublayers().size(); first < n; first += kRun)
            runs.push_back({&jobs[j], first, std::min(n, first + kRun)});
    parallelFor(runs.size(), [&](size_t r) {
        const Run& run = runs[r];
        if (!childAreas(*run.job->container, run.first, run.last, *run.job->index)) run.job->sameZ = false;
    });
    parallelFor(made, [&](size_t j) {
        jobs[j].index->sameZ = jobs[j].sameZ;
        makeGrid(*jobs[j].index);
    });
}

const LayerPainter::ChildIndex& LayerPainter::indexOf(const Layer& container) {
    const auto& subs = container.sublayers();
    const uintptr_t checksum = checksumOf(container);
    if (shared_) {
        const auto it = shared_->indexes_.find(&container);
        if (it != shared_->indexes_.end() && it->second.stamp == container.sublayersStamp() && it->second.count == subs.size() &&
            it->second.checksum == checksum)
            return it->second;
    }
    ChildIndex& index = indexes_[&container];
    makeIndex(container, checksum, index);
    return index;
}

void LayerPainter::makeIndex(const Layer& container, uintptr_t checksum, ChildIndex& index) const {
    if (!startIndex(container, checksum, index)) return;
    index.sameZ = childAreas(container, 0, index.count, index);
    makeGrid(index);
}

bool LayerPainter::startIndex(const Layer& container, uintptr_t checksum, ChildIndex& index) {
    const auto& subs = container.sublayers();
    if (index.stamp == container.sublayersStamp() && index.count == subs.size() && index.checksum == checksum) return false;
    index = ChildIndex{};
    index.stamp = container.sublayersStamp();
    index.count = subs.size();
    index.checksum = checksum;
    index.bounds.resize(subs.size());
    return true;
}

bool LayerPainter::childAreas(const Layer& container, size_t first, size_t last, ChildIndex& index) {
    if (first >= last) return true;
    const auto& subs = container.sublayers();
    const double z = subs.front()->zPosition();
    bool sameZ = true;
    for (size_t i = first; i < last; ++i) {
        const Layer& sub = *subs[i];
        sameZ = sameZ && sub.zPosition() == z;
        // A hidden child has no area until it shows, which is a change that
        // makes the grid again; its area is not even computed, so that bands
        // painted at once only read areas computed before.
        index.bounds[i] = sub.hidden() ? Rect::null() : sub.areaInSuperlayer(sub.paintedBounds());
    }
    return sameZ;
}

void LayerPainter::makeGrid(ChildIndex& index) {
    for (const Rect& b : index.bounds) index.extent = index.extent.united(b);
    if (index.extent.isNull() || !finite(index.extent)) return;  // no grid: every child is visited
    const double w = std::max(index.extent.size.width, 1e-9), h = std::max(index.extent.size.height, 1e-9);
    index.cell = std::max(std::sqrt(w * h / double(index.count)) * 2, 1e-9);
    index.columns = std::clamp(int(std::ceil(w / index.cell)), 1, 256);
    index.rows = std::clamp(int(std::ceil(h / index.cell)), 1, 256);
    const size_t cellCount = size_t(index.columns) * size_t(index.rows);
    const double cw = w / index.columns, ch = h / index.rows;
    // Each child's cells, counted first and then filled in: two arrays in
    // all instead of a list for every cell.
    struct Span {
        int c0, c1, r0, r1;
    };
    std::vector<Span> spans(index.bounds.size(), Span{0, -1, 0, -1});
    std::vector<uint32_t> start(cellCount + 1, 0);
    for (uint32_t i = 0; i < index.bounds.size(); ++i) {
        const Rect& b = index.bounds[i];
        if (b.isNull()) continue;
        Span& s = spans[i];
        s.c0 = std::clamp(int((b.minX() - index.extent.minX()) / cw), 0, index.columns - 1);
        s.c1 = std::clamp(int((b.maxX() - index.extent.minX()) / cw), 0, index.columns - 1);
        s.r0 = std::clamp(int((b.minY() - index.extent.minY()) / ch), 0, index.rows - 1);
        s.r1 = std::clamp(int((b.maxY() - index.extent.minY()) / ch), 0, index.rows - 1);
        for (int r = s.r0; r <= s.r1; ++r)
            for (int c = s.c0; c <= s.c1; ++c) ++start[size_t(r) * size_t(index.columns) + size_t(c) + 1];
    }
    for (size_t k = 0; k < cellCount; ++k) start[k + 1] += start[k];
    index.cellChildren.resize(start[cellCount]);
    std::vector<uint32_t> next(start.begin(), start.end() - 1);
    for (uint32_t i = 0; i < spans.size(); ++i) {
        const Span& s = spans[i];
        for (int r = s.r0; r <= s.r1; ++r)
            for (int c = s.c0; c <= s.c1; ++c) index.cellChildren[next[size_t(r) * size_t(index.columns) + size_t(c)]++] = i;
    }
    index.cellStart = std::move(start);
}

void LayerPainter::ChildIndex::query(const Rect& area, std::vector<uint32_t>& out) const {
    out.clear();
    if (cellStart.empty()) {
        for (uint32_t i = 0; i < bounds.size(); ++i) out.push_back(i);
        return;
    }
    if (!area.intersects(extent)) return;
    const double cw = extent.size.width / columns, ch = extent.size.height / rows;
    const int c0 = std::clamp(int((area.minX() - extent.minX()) / cw), 0, columns - 1);
    const int c1 = std::clamp(int((area.maxX() - extent.minX()) / cw), 0, columns - 1);
    const int r0 = std::clamp(int((area.minY() - extent.minY()) / ch), 0, rows - 1);
    const int r1 = std::clamp(int((area.maxY() - extent.minY()) / ch), 0, rows - 1);
    if (size_t(c1 - c0 + 1) * size_t(r1 - r0 + 1) * 2 >= cellStart.size() - 1) {
        // Most of the container: walk the children in order, testing their areas.
        for (uint32_t i = 0; i < bounds.size(); ++i)
            if (bounds[i].intersects(area)) out.push_back(i);
        return;
    }
    // A child in several cells is found in each: marked once, read in order.
    thread_local std::vector<uint64_t> found;
    found.assign(bounds.size() / 64 + 1, 0);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            for (size_t k = size_t(r) * size_t(columns) + size_t(c), j = cellStart[k]; j < cellStart[k + 1]; ++j)
                found[cellChildren[j] / 64] |= uint64_t(1) << (cellChildren[j] % 64);
    for (size_t word = 0; word < found.size(); ++word)
        for (uint64_t bits = found[word]; bits; bits &= bits - 1) {
            const uint32_t i = uint32_t(word * 64 + size_t(std::countr_zero(bits)));
            if (bounds[i].intersects(area)) out.push_back(i);
        }
}

LayerPainter::CachedPath& LayerPainter::cachedOf(const ShapeLayer& layer) {
    CachedPath& entry = paths_[&layer];
    // A layer freed and another made at its address is not the layer the
    // entry was made for. What is drawn is the path as animated now.
    const Path& path = layer.presentedPath();
    if (entry.layer.expired() || !entry.source.sameAs(path) || entry.rule != layer.fillRule()) {
        entry = CachedPath{};
        entry.layer = layer.weak_from_this();
        entry.source = path;
        entry.rule = layer.fillRule();
    }
    entry.lastUse = generation_;
    return entry;
}

void LayerPainter::paintShape(QPainter& painter, const ShapeLayer& shape, const AffineTransform& toDevice, float alpha,
                              bool fills, bool strokes) {
    if (!cached_) {
        paintDirectly(painter, toQPainterPath(shape.presentedPath(), shape.fillRule()), shape, toDevice, alpha, fills,
                      strokes);
        return;
    }
    CachedPath& entry = cachedOf(shape);
    if (pixels_) {
        if (entry.shape == -2 || entry.shapesEpoch != masks_.shapesEpoch()) {
            entry.shape = masks_.shapeOf(entry.source, entry.rule, entry.anchor);
            entry.shapesEpoch = masks_.shapesEpoch();
        }
        if (entry.shape >= 0) {
            // Each part a mask takes is done; what is too large for one is drawn below.
            if (fills && masks_.draw(pixels_, clip_, entry.shape, entry.anchor, toDevice, nullptr,
                                     premultiplied(*shape.presentedFillColor(), alpha)))
                fills = false;
            // The stroke goes over the fill: from a mask only when the fill came from one.
            const CoverageMasks::Stroke stroke{shape.lineWidth(), shape.lineJoin(), shape.lineCap(), shape.miterLimit()};
            if (strokes && !fills && masks_.draw(pixels_, clip_, entry.shape, entry.anchor, toDevice, &stroke,
                                       premultiplied(*shape.presentedStrokeColor(), alpha)))
                strokes = false;
            if (!fills && !strokes) return;
        }
    }
    if (!entry.converted) {
        entry.path = toQPainterPath(entry.source, entry.rule);
        entry.converted = true;
    }
    // A miter reaches at most the limit in line widths (half of that in Qt's
    // half widths), a square cap or round join less.
    const double reach = strokes ? shape.lineWidth() * std::max(shape.miterLimit(), 1.0) : 0;
    paintDirectly(painter, pathNear(entry, toDevice, reach), shape, toDevice, alpha, fills, strokes);
}

void LayerPainter::paintDirectly(QPainter& painter, const QPainterPath& path, const ShapeLayer& shape,
                                 const AffineTransform& toDevice, float alpha, bool fills, bool strokes) {
    if (!transformSet_ || !(toDevice == currentTransform_)) {
        painter.setTransform(toQTransform(toDevice));
        currentTransform_ = toDevice;
        transformSet_ = true;
    }
    if (alpha != currentOpacity_) {
        painter.setOpacity(alpha);
        currentOpacity_ = alpha;
    }
    if (fills) painter.fillPath(path, toQColor(*shape.presentedFillColor()));
    if (strokes)
        painter.strokePath(path, penFor(*shape.presentedStrokeColor(), shape.lineWidth(), shape.lineJoin(),
                                        shape.lineCap(), shape.miterLimit()));
}

// Stroking or filling the pieces away from the area changes no pixel in it
// (a closed piece winds nothing around a point outside its box), but costs
// the whole path in every band and every small repaint.
const QPainterPath& LayerPainter::pathNear(CachedPath& entry, const AffineTransform& toDevice, double reach) {
    const QPainterPath& whole = entry.path;
    if (whole.elementCount() <= kPiecedElements) return whole;
    if (!entry.piecesMade) {
        entry.piecesMade = true;
        for (int i = 0; i < whole.elementCount(); ++i) {
            const QPainterPath::Element e = whole.elementAt(i);
            if (e.isMoveTo() || entry.pieces.empty()) entry.pieces.push_back({Rect::null(), i, 0});
            CachedPath::Piece& piece = entry.pieces.back();
            piece.box = piece.box.united(Rect{{e.x, e.y}, {0, 0}});
            ++piece.count;
        }
    }
    const double scale = std::sqrt(std::abs(toDevice.determinant()));
    if (entry.pieces.size() < 2 || !(scale > 0) || !std::isfinite(scale)) return whole;
    // The area in local coordinates, grown by the stroke's reach and two
    // device pixels of antialiasing.
    const double grow = reach + 2 / scale;
    const Rect area = toDevice.inverted().applyToRect(toRect(QRectF(clip_))).insetBy(-grow, -grow);
    nearPieces_.clear();
    nearPieces_.setFillRule(whole.fillRule());
    for (const CachedPath::Piece& piece : entry.pieces) {
        if (!piece.box.intersects(area)) continue;
        for (int i = piece.first; i < piece.first + piece.count; ++i) {
            const QPainterPath::Element e = whole.elementAt(i);
            if (e.isMoveTo()) {
                nearPieces_.moveTo(e.x, e.y);
            } else if (e.isLineTo()) {
                nearPieces_.lineTo(e.x, e.y);
            } else if (e.isCurveTo() && i + 2 < piece.first + piece.count) {
                const QPainterPath::Element c2 = whole.elementAt(i + 1), to = whole.elementAt(i + 2);
                nearPieces_.cubicTo(e.x, e.y, c2.x, c2.y, to.x, to.y);
                i += 2;
            }
        }
    }
    return nearPieces_;
}

void LayerPainter::prune(bool now) {
    // Walking the cache costs as much as a small paint: every few paints is
    // enough, or when it has grown by half since (layers come and go by the
    // thousand when tiles are deleted and restored, with few paints between).
    if (!now && generation_ < pruneMark_ + 8 && paths_.size() < prunedCount_ + prunedCount_ / 2 + 1024) return;
    const bool aged = generation_ >= pruneMark_ + 8;
    for (auto it = paths_.begin(); it != paths_.end();) {
        const auto layer = it->second.layer.lock();
        const bool stale = !layer || !static_cast<const ShapeLayer&>(*layer).presentedPath().sameAs(it->second.source);
        if (stale || (aged && it->second.lastUse < pruneMark_))
            it = paths_.erase(it);
        else
            ++it;
    }
    // A shadow holds two bytes for each pixel of its area: one not painted lately is let go.
    for (auto it = shadows_.begin(); it != shadows_.end();) {
        if (it->second.layer.expired() || (aged && it->second.lastUse < pruneMark_))
            it = shadows_.erase(it);
        else
            ++it;
    }
    if (aged) pruneMark_ = generation_;
    prunedCount_ = paths_.size();
}

// The layer's picture (the background image).
void LayerPainter::paintContents(QPainter& painter, const Layer& layer, const AffineTransform& t, float alpha) {
    const Bitmap& bitmap = *layer.contents();
    const Rect& b = layer.bounds();
    if (bitmap.pixelsWide() <= 0 || !(b.size.width > 0) || !(b.size.height > 0)) return;
    // Wraps the pixels without copying them; the layer keeps them alive.
    const QImage image(bitmap.rgba().data(), int(bitmap.pixelsWide()), int(bitmap.pixelsHigh()),
                       int(bitmap.pixelsWide() * 4), QImage::Format_RGBA8888);
    // The layer is y up and the picture's first row is its top: flip within the bounds.
    const QTransform flip(1, 0, 0, -1, 0, b.minY() + b.maxY());
    painter.setTransform(flip * toQTransform(t));
    painter.setOpacity(alpha);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRectF(b.minX(), b.minY(), b.size.width, b.size.height), image);
    transformSet_ = false;
    currentOpacity_ = alpha;
}

void paintLayerTree(QPainter& painter, const Layer& root, const AffineTransform& rootToDevice, const QRectF& damage) {
    LayerPainter(LayerPainter::Caches::off).paint(painter, root, rootToDevice, damage);
}

}  // namespace tavrik::qt
