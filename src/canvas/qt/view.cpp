#include "canvas/qt/view.h"

#include <QCursor>

#include "canvas/qt/cursors.h"
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyleHints>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

#include "canvas/view_controller.h"
#include "platform/operation_queue.h"
#include "platform/qt/qt_drawing.h"

namespace tavrik::qt {

// --- Event translation -------------------------------------------------

ModifierFlags modifierFlags(Qt::KeyboardModifiers m, bool withoutControl) {
    ModifierFlags flags = 0;
    if (m & Qt::ShiftModifier) flags |= modifier::shift;
    if ((m & Qt::ControlModifier) && !withoutControl) flags |= modifier::control;
    if (m & Qt::AltModifier) flags |= modifier::option;
    if (m & Qt::MetaModifier) flags |= modifier::function;
    return flags;
}

Point windowPoint(QPointF p, double height) { return {p.x(), height - p.y()}; }

std::u32string keyCharacters(int key, const QString& text) {
    switch (key) {
    case Qt::Key_Return: return {key::carriageReturn};
    case Qt::Key_Enter: return {key::enter};
    case Qt::Key_Escape: return {key::escape};
    case Qt::Key_Up: return {key::upArrow};
    case Qt::Key_Down: return {key::downArrow};
    case Qt::Key_Left: return {key::leftArrow};
    case Qt::Key_Right: return {key::rightArrow};
    case Qt::Key_Backspace: return {char32_t(127)};
    case Qt::Key_Delete: return {char32_t(0xF728)};
    default: break;
    }
    return text.toStdU32String();
}

int ClickCounter::press(Qt::MouseButton button, QPointF position, qint64 timeMs) {
    const QPointF moved = position - position_;
    const bool continues = count_ > 0 && button == button_ && timeMs >= time_ && timeMs - time_ <= intervalMs_ &&
                           std::abs(moved.x()) <= distance_ && std::abs(moved.y()) <= distance_;
    count_ = continues ? count_ + 1 : 1;
    button_ = button;
    position_ = position;
    time_ = timeMs;
    return count_;
}

namespace {
int shortcutDepth = 0;
}

ShortcutScope::ShortcutScope() { ++shortcutDepth; }
ShortcutScope::~ShortcutScope() { --shortcutDepth; }
bool ShortcutScope::active() { return shortcutDepth > 0; }

// --- Layer painting ----------------------------------------------------

namespace {

Rect toRect(const QRectF& r) { return {{r.x(), r.y()}, {r.width(), r.height()}}; }

bool finite(const Rect& r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

// Where a change of the layer is reported to the root: mapped one level at a
// time, as the layers do it; null while the layer or an ancestor is hidden.
Rect rootRectOf(const Layer& layer) {
    Rect r = layer.paintedBounds();
    for (const Layer* l = &layer; l; l = l->superlayer()) {
        if (l->hidden()) return Rect::null();
        if (!l->superlayer()) break;
        r = l->toSuperlayer().applyToRect(r);
    }
    return r;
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
    clip_ = area.toAlignedRect();
    paintLayer(painter, root, rootToDevice, area, rootToDevice.inverted().applyToRect(toRect(area)), 1);
    pixels_ = {};
    painter.restore();
}

void LayerPainter::paintLayer(QPainter& painter, const Layer& layer, const AffineTransform& toDevice, const QRectF& area,
                              const Rect& localArea, float opacity) {
    if (layer.hidden() || layer.opacity() <= 0) return;
    const Rect bounds = layer.paintedBounds();
    if (!bounds.intersects(localArea)) return;
    const float alpha = opacity * layer.opacity();

    if (layer.contents()) paintContents(painter, layer, toDevice, alpha);
    if (layer.isShapeLayer()) {
        const auto& shape = static_cast<const ShapeLayer&>(layer);
        const bool fills = shape.fillColor() && shape.fillColor()->alpha > 0;
        const bool strokes = shape.strokeColor() && shape.strokeColor()->alpha > 0 && shape.lineWidth() > 0;
        if (!shape.path().isEmpty() && (fills || strokes)) paintShape(painter, shape, toDevice, alpha, fills, strokes);
    }

    const auto& subs = layer.sublayers();
    if (subs.empty()) return;
    const ChildIndex* index = subs.size() >= kIndexedChildren ? &indexOf(layer) : nullptr;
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

void LayerPainter::visitChild(QPainter& painter, const Layer& sub, const AffineTransform& toDevice, const QRectF& area,
                              const Rect& localArea, float alpha) {
    if (sub.hidden() || sub.opacity() <= 0) return;
    if (sub.atOrigin()) {
        paintLayer(painter, sub, toDevice, area, localArea, alpha);
        return;
    }
    const AffineTransform toParent = sub.toSuperlayer();
    if (!toParent.isInvertible()) return;  // flattened to nothing
    paintLayer(painter, sub, AffineTransform::concat(toParent, toDevice), area, toParent.inverted().applyToRect(localArea),
               alpha);
}

void LayerPainter::prepareIndexes(const Layer& layer) {
    if (layer.hidden()) return;
    const auto& subs = layer.sublayers();
    if (subs.size() >= kIndexedChildren) {
        indexOf(layer);  // its children are the tiles' own layers: not walked further
        return;
    }
    for (const auto& sub : subs) prepareIndexes(*sub);
}

const LayerPainter::ChildIndex& LayerPainter::indexOf(const Layer& container) {
    const auto& subs = container.sublayers();
    uintptr_t checksum = 0;
    for (const auto& sub : subs) checksum = checksum * 31 + reinterpret_cast<uintptr_t>(sub.get());
    if (shared_) {
        const auto it = shared_->indexes_.find(&container);
        if (it != shared_->indexes_.end() && it->second.content == shared_->content_ && it->second.count == subs.size() &&
            it->second.checksum == checksum)
            return it->second;
    }
    ChildIndex& index = indexes_[&container];
    if (index.content == content_ && index.count == subs.size() && index.checksum == checksum) return index;

    index = ChildIndex{};
    index.content = content_;
    index.count = subs.size();
    index.checksum = checksum;
    index.bounds.reserve(subs.size());
    for (const auto& sub : subs) {
        index.sameZ = index.sameZ && sub->zPosition() == subs.front()->zPosition();
        // A hidden child has no area until it shows, which is a change that
        // makes the grid again; its area is not even computed, so that bands
        // painted at once only read areas computed before.
        Rect b = sub->hidden() ? Rect::null() : sub->paintedBounds();
        if (!b.isNull() && !sub->atOrigin()) b = sub->toSuperlayer().applyToRect(b);
        index.bounds.push_back(b);
        index.extent = index.extent.united(b);
    }
    if (index.extent.isNull() || !finite(index.extent)) return index;  // no grid: every child is visited
    const double w = std::max(index.extent.size.width, 1e-9), h = std::max(index.extent.size.height, 1e-9);
    index.cell = std::max(std::sqrt(w * h / double(subs.size())) * 2, 1e-9);
    index.columns = std::clamp(int(std::ceil(w / index.cell)), 1, 256);
    index.rows = std::clamp(int(std::ceil(h / index.cell)), 1, 256);
    index.cells.resize(size_t(index.columns) * size_t(index.rows));
    const double cw = w / index.columns, ch = h / index.rows;
    for (uint32_t i = 0; i < index.bounds.size(); ++i) {
        const Rect& b = index.bounds[i];
        if (b.isNull()) continue;
        const int c0 = std::clamp(int((b.minX() - index.extent.minX()) / cw), 0, index.columns - 1);
        const int c1 = std::clamp(int((b.maxX() - index.extent.minX()) / cw), 0, index.columns - 1);
        const int r0 = std::clamp(int((b.minY() - index.extent.minY()) / ch), 0, index.rows - 1);
        const int r1 = std::clamp(int((b.maxY() - index.extent.minY()) / ch), 0, index.rows - 1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) index.cells[size_t(r) * size_t(index.columns) + size_t(c)].push_back(i);
    }
    return index;
}

void LayerPainter::ChildIndex::query(const Rect& area, std::vector<uint32_t>& out) const {
    out.clear();
    if (cells.empty()) {
        for (uint32_t i = 0; i < bounds.size(); ++i) out.push_back(i);
        return;
    }
    if (!area.intersects(extent)) return;
    const double cw = extent.size.width / columns, ch = extent.size.height / rows;
    const int c0 = std::clamp(int((area.minX() - extent.minX()) / cw), 0, columns - 1);
    const int c1 = std::clamp(int((area.maxX() - extent.minX()) / cw), 0, columns - 1);
    const int r0 = std::clamp(int((area.minY() - extent.minY()) / ch), 0, rows - 1);
    const int r1 = std::clamp(int((area.maxY() - extent.minY()) / ch), 0, rows - 1);
    if (size_t(c1 - c0 + 1) * size_t(r1 - r0 + 1) * 2 >= cells.size()) {
        // Most of the container: walk the children in order, testing their areas.
        for (uint32_t i = 0; i < bounds.size(); ++i)
            if (bounds[i].intersects(area)) out.push_back(i);
        return;
    }
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            for (uint32_t i : cells[size_t(r) * size_t(columns) + size_t(c)])
                if (bounds[i].intersects(area)) out.push_back(i);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

LayerPainter::CachedPath& LayerPainter::cachedOf(const ShapeLayer& layer) {
    CachedPath& entry = paths_[&layer];
    // A layer freed and another made at its address is not the layer the
    // entry was made for.
    if (entry.layer.expired() || !entry.source.sameAs(layer.path()) || entry.rule != layer.fillRule()) {
        entry = CachedPath{};
        entry.layer = layer.weak_from_this();
        entry.source = layer.path();
        entry.rule = layer.fillRule();
    }
    entry.lastUse = generation_;
    return entry;
}

namespace {
// A colour as the pixels hold it: premultiplied, with the layer's opacity.
uint32_t premultiplied(const Color& color, float alpha) {
    QColor c = toQColor(color);
    c.setAlphaF(c.alphaF() * alpha);
    return qPremultiply(c.rgba());
}
}  // namespace

void LayerPainter::paintShape(QPainter& painter, const ShapeLayer& shape, const AffineTransform& toDevice, float alpha,
                              bool fills, bool strokes) {
    CachedPath& entry = cachedOf(shape);
    if (pixels_) {
        if (entry.shape == -2) entry.shape = masks_.shapeOf(entry.source, entry.rule, entry.anchor);
        if (entry.shape >= 0) {
            // Each part a mask takes is done; what is too large for one is drawn below.
            if (fills && masks_.draw(pixels_, clip_, entry.shape, entry.anchor, toDevice, nullptr,
                                     premultiplied(*shape.fillColor(), alpha)))
                fills = false;
            // The stroke goes over the fill: from a mask only when the fill came from one.
            const CoverageMasks::Stroke stroke{shape.lineWidth(), shape.lineJoin(), shape.lineCap(), shape.miterLimit()};
            if (strokes && !fills && masks_.draw(pixels_, clip_, entry.shape, entry.anchor, toDevice, &stroke,
                                       premultiplied(*shape.strokeColor(), alpha)))
                strokes = false;
            if (!fills && !strokes) return;
        }
    }
    if (!transformSet_ || !(toDevice == currentTransform_)) {
        painter.setTransform(toQTransform(toDevice));
        currentTransform_ = toDevice;
        transformSet_ = true;
    }
    if (alpha != currentOpacity_) {
        painter.setOpacity(alpha);
        currentOpacity_ = alpha;
    }
    if (!entry.converted) {
        entry.path = toQPainterPath(entry.source, entry.rule);
        entry.converted = true;
    }
    if (fills) painter.fillPath(entry.path, toQColor(*shape.fillColor()));
    if (strokes)
        painter.strokePath(entry.path,
                           penFor(*shape.strokeColor(), shape.lineWidth(), shape.lineJoin(), shape.lineCap(), shape.miterLimit()));
}

void LayerPainter::prune(bool now) {
    // Walking the cache costs as much as a small paint: every few paints is
    // enough, or when it has grown by half since (layers come and go by the
    // thousand when tiles are deleted and restored, with few paints between).
    if (!now && generation_ < pruneMark_ + 8 && paths_.size() < prunedCount_ + prunedCount_ / 2 + 1024) return;
    const bool aged = generation_ >= pruneMark_ + 8;
    for (auto it = paths_.begin(); it != paths_.end();) {
        const auto layer = it->second.layer.lock();
        const bool stale = !layer || !static_cast<const ShapeLayer&>(*layer).path().sameAs(it->second.source);
        if (stale || (aged && it->second.lastUse < pruneMark_))
            it = paths_.erase(it);
        else
            ++it;
    }
    if (aged) pruneMark_ = generation_;
    prunedCount_ = paths_.size();
}

// --- The widget ----------------------------------------------------------

// One event handed to the canvas: its modifiers are "now" for the canvas, and
// everything it registers for undo lands in one group.
class View::EventScope {
public:
    EventScope(View& view, Qt::KeyboardModifiers modifiers, std::optional<QPointF> position)
        : view_(view), previousModifiers_(view.eventModifiers_), previousPosition_(view.eventPosition_) {
        view_.eventModifiers_ = modifiers;
        view_.eventPosition_ = position;
        if (view_.beginGroup_) view_.beginGroup_();
    }
    ~EventScope() {
        if (view_.endGroup_) view_.endGroup_();
        view_.eventModifiers_ = previousModifiers_;
        view_.eventPosition_ = previousPosition_;
    }
    EventScope(const EventScope&) = delete;
    EventScope& operator=(const EventScope&) = delete;

private:
    View& view_;
    std::optional<Qt::KeyboardModifiers> previousModifiers_;
    std::optional<QPointF> previousPosition_;
};

View::View(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAcceptDrops(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (const QStyleHints* hints = QGuiApplication::styleHints()) {
        clicks_.setInterval(hints->mouseDoubleClickInterval());
        clicks_.setDistance(std::max(1, hints->mouseDoubleClickDistance()));
    }
}

View::~View() {
    if (controller_) {
        controller_->rootLayer()->setDamageHandler(nullptr);
        controller_->rootLayer()->setMoveHandler(nullptr);
        controller_->windowWillClose();
    }
}

void View::makeController(std::unique_ptr<NeighborScheduler> scheduler) {
    controller_ = scheduler ? ViewController::make(this, std::move(scheduler)) : ViewController::make(this);
    controller_->viewDidLoad();
    controller_->rootLayer()->setDamageHandler([this](const Rect& r) { layerDamaged(r); });
    controller_->rootLayer()->setMoveHandler([this](const Layer&, const AffineTransform&) { layerMoved(); });
    outlines_.clear();
    for (const std::shared_ptr<Layer>& l :
         std::initializer_list<std::shared_ptr<Layer>>{controller_->selectedLayer, controller_->selectedStrokeLayer,
                                                       controller_->markLayer, controller_->rubberbandLayer,
                                                       controller_->boundsLayer})
        outlines_.push_back({l, rootRectOf(*l)});
    invalidateCache();
}

void View::setEventGroupHooks(std::function<void()> begin, std::function<void()> end) {
    beginGroup_ = std::move(begin);
    endGroup_ = std::move(end);
}

WindowId View::windowId() const { return WindowId(reinterpret_cast<uintptr_t>(window())); }

Rect View::contentRect() const { return {{0, 0}, {double(width()), double(height())}}; }

Point View::mouseLocation() const {
    const QPointF local = eventPosition_ ? *eventPosition_ : QPointF(mapFromGlobal(QCursor::pos()));
    return windowPoint(local, height());
}

ModifierFlags View::modifierFlags() const {
    const Qt::KeyboardModifiers now = eventModifiers_ ? *eventModifiers_ : QGuiApplication::keyboardModifiers();
    return qt::modifierFlags(now, ShortcutScope::active());
}

void View::requestRedraw() { update(); }

void View::contentChanged() {
    painter_.contentChanged();
    for (LayerPainter& band : bandPainters_) band.contentChanged();
}

void View::invalidateCache() {
    // The grids of tiles are in their containers' coordinates: a new view
    // transform or window size leaves them right.
    cacheValid_ = false;
    cacheDirty_ = QRegion();
    if (!wholeUpdateRequested_) update();
    wholeUpdateRequested_ = true;
}

void View::layerDamaged(const Rect& r) {
    if (r.isNull()) return;
    // Until the next paint one change of content is enough to know.
    if (!contentPending_) {
        bool outline = false;
        for (Outline& o : outlines_) {
            const Rect now = rootRectOf(*o.layer);
            outline = outline || r == now || r == o.last;
            o.last = now;
        }
        if (!outline) {
            contentPending_ = true;
            contentChanged();
        }
    }
    // Already repainting everything: nothing more to note.
    if (!cacheValid_ && wholeUpdateRequested_) return;
    if (!finite(r) || ++damageCount_ > kMaxDamageRects) {
        // Installing thousands of tiles reports each of their layers: one
        // whole repaint is cheaper than merging as many rectangles.
        invalidateCache();
        return;
    }
    // Root coordinates are the window's, y up; antialiasing reaches a pixel
    // further, and the snap to the pixel grid one more.
    const double h = height();
    QRectF device(r.minX() - 3, h - r.maxY() - 3, r.size.width + 6, r.size.height + 6);
    if (moved_ && cacheValid_) {
        // The dirty region is kept where the picture shows things now.
        const std::optional<QPointF> shift = currentShift();
        if (!shift) {
            invalidateCache();
            return;
        }
        device.translate(-*shift / devicePixelRatioF());
        device.adjust(-1, -1, 1, 1);
    }
    const QRect pixels = device.toAlignedRect().intersected(rect());
    if (pixels.isEmpty()) return;
    if (cacheValid_) cacheDirty_ += pixels;
    update(pixels);
}

void View::layerMoved() {
    // The outlines moved with the tiling: their areas now are where a
    // change of theirs will be reported.
    for (Outline& o : outlines_) o.last = rootRectOf(*o.layer);
    if (!cacheValid_ && wholeUpdateRequested_) return;
    moved_ = true;
    update();
}

void View::notePlacements() {
    placements_.clear();
    moved_ = false;
    snap_ = QPointF();
    if (!controller_) return;
    for (const auto& sub : controller_->rootLayer()->sublayers()) placements_.push_back({sub, sub->toSuperlayer()});
    snap_ = snapOffset();
}

std::optional<QPointF> View::currentShift() const {
    if (!controller_) return std::nullopt;
    std::optional<Point> shift;
    for (const Placement& p : placements_) {
        const std::shared_ptr<Layer> sub = p.layer.lock();
        if (!sub || sub->superlayer() != controller_->rootLayer().get() || sub->hidden()) continue;
        const AffineTransform now = sub->toSuperlayer();
        const AffineTransform& was = p.toRoot;
        if (now.a != was.a || now.b != was.b || now.c != was.c || now.d != was.d) return std::nullopt;
        const Point d{now.tx - was.tx, now.ty - was.ty};
        if (!std::isfinite(d.x) || !std::isfinite(d.y)) return std::nullopt;
        if (!shift)
            shift = d;
        else if (std::abs(shift->x - d.x) > 1e-9 || std::abs(shift->y - d.y) > 1e-9)
            return std::nullopt;
    }
    const double dpr = devicePixelRatioF();
    if (!shift) return QPointF();
    return QPointF(shift->x * dpr, -shift->y * dpr);  // y up to y down
}

QPointF View::snapOffset() const {
    // The first shown sublayer of the root sets the grid: a pan moves every
    // one of them alike.
    if (!controller_) return {};
    for (const auto& sub : controller_->rootLayer()->sublayers()) {
        if (sub->hidden()) continue;
        const AffineTransform t = sub->toSuperlayer();
        const double dpr = devicePixelRatioF();
        const double x = t.tx * dpr, y = (height() - t.ty) * dpr;
        if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > 1e12 || std::abs(y) > 1e12) return {};
        return {std::round(x) - x, std::round(y) - y};
    }
    return {};
}

AffineTransform View::rootToDevice(double pixelsPerUnit) const {
    const QPointF snap = snap_ * (pixelsPerUnit / devicePixelRatioF());
    return AffineTransform::concat(flipInto(contentRect(), pixelsPerUnit), AffineTransform::translation(snap.x(), snap.y()));
}

namespace {

// Moves the pixels of `image` by a whole number of pixels; what comes in is left as it was.
void shiftImage(QImage& image, int dx, int dy) {
    const int w = image.width(), h = image.height();
    if (std::abs(dx) >= w || std::abs(dy) >= h) return;
    const qsizetype stride = image.bytesPerLine();
    const int bytes = 4;
    uchar* bits = image.bits();
    const int rowPixels = w - std::abs(dx);
    const auto moveRow = [&](int y) {
        const int from = y - dy;
        uchar* dst = bits + qsizetype(y) * stride + qsizetype(std::max(dx, 0)) * bytes;
        const uchar* src = bits + qsizetype(from) * stride + qsizetype(std::max(-dx, 0)) * bytes;
        std::memmove(dst, src, size_t(rowPixels) * bytes);
    };
    if (dy > 0)
        for (int y = h - 1; y >= dy; --y) moveRow(y);
    else
        for (int y = 0; y < h + dy; ++y) moveRow(y);
}

QRegion shifted(const QRegion& region, QPointF by) {
    QRegion out;
    for (const QRect& r : region) out += QRectF(r).translated(by).toAlignedRect();
    return out;
}

}  // namespace

namespace {
// Each rectangle painted on its own walks the tree once, which costs little
// beside painting the tiles the bounding rectangle of many would take in.
constexpr int kPaintedOneByOne = 32;
}  // namespace

void View::updateCache() {
    const qreal dpr = devicePixelRatioF();
    const QSize pixels(std::max(1, int(std::ceil(width() * dpr))), std::max(1, int(std::ceil(height() * dpr))));
    if (cache_.size() != pixels || cache_.devicePixelRatioF() != dpr) {
        cache_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        cache_.setDevicePixelRatio(dpr);
        cacheValid_ = false;
    }
    std::optional<QPointF> shift;
    if (cacheValid_ && moved_) {
        shift = currentShift();
        if (shift) {
            // The picture moves by whole pixels only: with the new snap the
            // shift must come out whole, or everything is painted again.
            const QPointF whole = *shift + snapOffset() - snap_;
            if (std::abs(whole.x() - std::round(whole.x())) > 1e-6 || std::abs(whole.y() - std::round(whole.y())) > 1e-6)
                shift.reset();
            else
                shift = QPointF(std::round(whole.x()), std::round(whole.y()));
        }
        if (!shift) cacheValid_ = false;
    } else if (cacheValid_ && snapOffset() != snap_) {
        cacheValid_ = false;  // another sublayer of the root sets the grid now
    }
    const bool full = !cacheValid_;
    QRegion dirty = full ? QRegion(rect()) : cacheDirty_;
    if (!full && shift && !shift->isNull()) {
        const int dx = int(shift->x()), dy = int(shift->y());
        shiftImage(cache_, dx, dy);
        const QPointF logical = *shift / dpr;
        dirty = shifted(dirty, logical).intersected(rect());
        // What the shift uncovered; with a fractional ratio, a pixel more.
        QRect kept = QRectF(rect()).translated(logical).toAlignedRect().intersected(rect());
        if (dpr != std::floor(dpr)) kept.adjust(1, 1, -1, -1);
        dirty += QRegion(rect()).subtracted(QRegion(kept));
    }
    damageCount_ = 0;
    wholeUpdateRequested_ = false;
    if (contentPending_ || full) {
        contentPending_ = false;
        for (Outline& o : outlines_) o.last = rootRectOf(*o.layer);
    }
    cacheDirty_ = QRegion();
    cacheValid_ = true;
    notePlacements();
    if (dirty.isEmpty()) return;

    // A large area (a whole repaint, or the strips a pan uncovers) is painted in bands at once.
    qint64 area = 0;
    for (const QRect& r : dirty) area += qint64(r.width()) * r.height();
    if (controller_ && (full || area * 64 > qint64(width()) * height())) {
        paintInBands(dirty);
        painter_.prune();
        return;
    }
    if (!controller_) {
        QPainter p(&cache_);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : dirty) p.fillRect(r, Qt::transparent);
        return;
    }
    paintRows(painter_, cache_.bits(), 0, cache_.height(), devicePixels(dirty, dpr));
    painter_.pruneMasks();
    painter_.prune();
}

QRegion View::devicePixels(const QRegion& region, qreal dpr) {
    QRegion pixels;
    for (const QRect& r : region) pixels += QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr).toAlignedRect();
    return pixels;
}

void View::paintRows(LayerPainter& painter, uchar* picture, int y0, int y1, const QRegion& pixels) {
    // Painted in device pixels, one to one, into rows y0 to y1 of the picture
    // (whose bits are fetched once, before any band: fetching them detaches).
    const int w = cache_.width();
    const QRegion mine = pixels.intersected(QRect(0, y0, w, y1 - y0)).translated(0, -y0);
    if (mine.isEmpty()) return;
    uchar* bits = picture + qsizetype(y0) * cache_.bytesPerLine();
    QImage band(bits, w, y1 - y0, cache_.bytesPerLine(), cache_.format());
    const Pixels direct{bits, cache_.bytesPerLine(), w, y1 - y0};
    QPainter p(&band);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : mine) p.fillRect(r, Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const Layer& root = *controller_->rootLayer();
    const AffineTransform toDevice =
        AffineTransform::concat(rootToDevice(cache_.devicePixelRatioF()), AffineTransform::translation(0, -y0));
    // A few rectangles are painted one by one; many are merged, since each
    // pass walks the tree once.
    if (mine.rectCount() <= kPaintedOneByOne)
        for (const QRect& r : mine) painter.paint(p, root, toDevice, QRectF(r), direct);
    else
        painter.paint(p, root, toDevice, QRectF(mine.boundingRect()), direct);
    p.end();
}

void View::paintInBands(const QRegion& dirty) {
    // The whole picture, in horizontal bands painted at once, each by its own
    // painter with its own caches. The layers are only read meanwhile: the
    // areas they compute on first use are computed here first.
    const Layer& root = *controller_->rootLayer();
    root.paintedBounds();
    painter_.prepareIndexes(root);
    const int bands = std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
    bandPainters_.resize(size_t(bands));
    for (LayerPainter& band : bandPainters_) band.shareIndexesOf(&painter_);
    uchar* picture = cache_.bits();
    const int h = cache_.height();
    const QRegion pixels = devicePixels(dirty, cache_.devicePixelRatioF());
    parallelFor(size_t(bands), [&](size_t i) {
        const int y0 = int(qint64(h) * qint64(i) / bands), y1 = int(qint64(h) * qint64(i + 1) / bands);
        if (y1 <= y0) return;
        paintRows(bandPainters_[i], picture, y0, y1, pixels);
        bandPainters_[i].pruneMasks();
        bandPainters_[i].prune(true);
    });
}

void View::renderNow() { updateCache(); }

void View::paintEvent(QPaintEvent* event) {
    updateCache();
    QPainter p(this);
    const qreal dpr = cache_.devicePixelRatioF();
    const QColor window = palette().color(QPalette::Window);
    // The document's background colour, over the window's own where it is see-through.
    const Color background = controller_ ? controller_->backgroundColor : Color::clear();
    for (const QRect& r : event->region()) {
        p.fillRect(r, window);
        if (background.alpha > 0) p.fillRect(r, toQColor(background));
        p.drawImage(QRectF(r), cache_, QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
    }
}

void View::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    invalidateCache();
    if (controller_) {
        EventScope scope(*this, QGuiApplication::keyboardModifiers(), std::nullopt);
        controller_->viewDidResize();
    }
}

MouseEvent View::mouseEvent(const QMouseEvent& event, int clickCount) const {
    MouseEvent out;
    out.locationInWindow = windowPoint(event.position(), height());
    out.modifiers = qt::modifierFlags(event.modifiers());
    out.clickCount = clickCount;
    out.window = windowId();
    return out;
}

void View::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton && controller_) {
        EventScope scope(*this, event->modifiers(), event->position());
        controller_->rightMouseDown(mouseEvent(*event, 1));
        return;
    }
    if (event->button() != Qt::LeftButton || !controller_) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const int count = clicks_.press(event->button(), event->position(), qint64(event->timestamp()));
    leftDown_ = true;
    EventScope scope(*this, event->modifiers(), event->position());
    controller_->mouseDown(mouseEvent(*event, count));
}

// Qt turns the second press of a series into a double-click event; the
// canvas counts clicks itself, so it is a press like the others.
void View::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void View::mouseMoveEvent(QMouseEvent* event) {
    if (!controller_) return;
    EventScope scope(*this, event->modifiers(), event->position());
    if (leftDown_ && (event->buttons() & Qt::LeftButton)) {
        controller_->mouseDragged(mouseEvent(*event, clicks_.count()));
    } else {
        controller_->mouseMoved(mouseEvent(*event, 0));
    }
}

void View::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !leftDown_ || !controller_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    leftDown_ = false;
    EventScope scope(*this, event->modifiers(), event->position());
    controller_->mouseUp(mouseEvent(*event, clicks_.count()));
}

void View::wheelEvent(QWheelEvent* event) {
    if (!controller_) return;
    // Notches of the wheel; a touchpad reports pixels instead.
    double delta = event->angleDelta().y() / 120.0;
    if (delta == 0) delta = event->pixelDelta().y();
    if (delta == 0) {
        event->ignore();
        return;
    }
    ScrollEvent out;
    out.locationInWindow = windowPoint(event->position(), height());
    out.modifiers = qt::modifierFlags(event->modifiers());
    out.deltaY = delta;
    out.window = windowId();
    EventScope scope(*this, event->modifiers(), event->position());
    controller_->scrollWheel(out);
}

void View::keyPressEvent(QKeyEvent* event) {
    const std::u32string characters = keyCharacters(event->key(), event->text());
    if (!controller_ || characters.empty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    KeyEvent out;
    out.characters = characters;
    out.modifiers = qt::modifierFlags(event->modifiers());
    out.window = windowId();
    bool used = false;
    {
        EventScope scope(*this, event->modifiers(), std::nullopt);
        used = controller_->keyDown(out);
    }
    if (!used) QWidget::keyPressEvent(event);
}

void View::invalidateCursorRects() {
    if (!controller_) return;
    setCursor(Cursor::forAction(controller_->dragAction, toQColor(controller_->shapeColor)));
}

}  // namespace tavrik::qt
