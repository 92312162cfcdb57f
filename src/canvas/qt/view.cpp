#include "canvas/qt/view.h"

#include <QCursor>

#include "canvas/qt/cursors.h"
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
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

namespace {

bool finite(const Rect& r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

// Where a change of the layer is reported to the root, as the layers report
// it; null while the layer or an ancestor is hidden.
Rect rootRectOf(const Layer& layer) { return layer.rootAreaOf(layer.paintedBounds()); }

}  // namespace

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
    frameTimer_.setSingleShot(true);
    connect(&frameTimer_, &QTimer::timeout, this, [this] { update(); });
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
    controller_->rootLayer()->setAnimationClock(std::make_shared<SteadyClock>());
    controller_->viewDidLoad();
    controller_->rootLayer()->setDamageHandler([this](const Rect& r) { layerDamaged(r); });
    controller_->rootLayer()->setMoveHandler(
        [this](const Layer& moved, const AffineTransform& before) { layerMoved(moved, before); });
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

void View::setAnimationClock(std::shared_ptr<const AnimationClock> clock) {
    if (!controller_) return;
    controller_->rootLayer()->setAnimationClock(std::move(clock));
    update();
}

int View::frameInterval() const {
    const QScreen* s = screen();
    const double rate = s ? s->refreshRate() : 60;
    return std::clamp(int(std::lround(1000 / (rate > 1 ? rate : 60))), 4, 50);
}

void View::forgetLayerPictures() {
    painter_.forgetPictures();
    shownPainter_.forgetPictures();
    for (LayerPainter& band : bandPainters_) band.forgetPictures();
    invalidateCache();
}

void View::invalidateCache() {
    // The grids of tiles are in their containers' coordinates: a new view
    // transform or window size leaves them right.
    cacheValid_ = false;
    cacheDirty_ = QRegion();
    // An animation's frame, noted while the picture is brought up to date, needs no paint of its own.
    if (!wholeUpdateRequested_ && !advancing_) update();
    wholeUpdateRequested_ = true;
}

void View::layerDamaged(const Rect& r) {
    if (r.isNull()) return;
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
    if (!advancing_) update(pixels);
}

void View::layerMoved(const Layer& moved, const AffineTransform& before) {
    if (!cacheValid_ && wholeUpdateRequested_) return;
    // A layer the picture does not show yet (one just added, such as a
    // dropped image) cannot be shifted with it: where it was and where it
    // is now are painted again.
    const bool shown = std::any_of(placements_.begin(), placements_.end(),
                                   [&](const Placement& p) { return p.layer.lock().get() == &moved; });
    if (!shown) {
        if (!moved.hidden()) layerDamaged(before.applyToRect(moved.paintedBounds()));
        layerDamaged(rootRectOf(moved));
        return;
    }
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
    if (controller_) {
        // The animations' values for this frame, and the areas they change.
        advancing_ = true;
        const bool running = controller_->rootLayer()->advanceAnimations();
        advancing_ = false;
        if (running && !frameTimer_.isActive()) frameTimer_.start(frameInterval());
    }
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
    const int bands = std::clamp(int(std::thread::hardware_concurrency()), 1, 16);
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

QImage View::renderFrame() {
    updateCache();
    QImage out(cache_.size(), QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(cache_.devicePixelRatioF());
    QPainter p(&out);
    compose(p, QRegion(rect()));
    p.end();
    return out;
}

void View::paintEvent(QPaintEvent* event) {
    updateCache();
    QPainter p(this);
    compose(p, event->region());
}

std::optional<QTransform> View::presentedMove(bool& mixed) const {
    mixed = false;
    if (!controller_) return std::nullopt;
    std::optional<AffineTransform> move;
    for (const auto& sub : controller_->rootLayer()->sublayers()) {
        if (sub->hidden()) continue;
        const AffineTransform held = sub->toSuperlayer(), shown = sub->presentedToSuperlayer();
        if (!(held == shown) && !held.isInvertible()) {
            mixed = true;
            return std::nullopt;
        }
        const AffineTransform m = held == shown ? AffineTransform() : AffineTransform::concat(held.inverted(), shown);
        if (!move) {
            move = m;
            continue;
        }
        const auto near = [](double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(a)); };
        if (!near(m.a, move->a) || !near(m.b, move->b) || !near(m.c, move->c) || !near(m.d, move->d) ||
            !near(m.tx, move->tx) || !near(m.ty, move->ty)) {
            mixed = true;
            return std::nullopt;
        }
    }
    if (!move || move->isIdentity()) return std::nullopt;
    // Only a scale and a shift move a picture without redrawing it.
    if (std::abs(move->b) > 1e-12 || std::abs(move->c) > 1e-12 || !(move->a > 0) || !(move->d > 0)) {
        mixed = true;
        return std::nullopt;
    }
    // Root coordinates are y up; the widget's y down.
    const double h = height();
    return QTransform(move->a, 0, 0, move->d, move->tx, h - move->d * h - move->ty);
}

void View::paintAsShown(const QRegion& pixels) {
    if (frame_.size() != cache_.size()) frame_ = QImage(cache_.size(), QImage::Format_ARGB32_Premultiplied);
    frame_.setDevicePixelRatio(cache_.devicePixelRatioF());
    shownPainter_.setRootSublayersAsHeld(false);
    const Layer& root = *controller_->rootLayer();
    root.paintedBounds();
    // The tiles' grids are the picture's: where the tiles lie does not depend on where they are shown.
    painter_.prepareIndexes(root);
    shownPainter_.shareIndexesOf(&painter_);
    QPainter p(&frame_);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : pixels) p.fillRect(r, Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const Pixels direct{frame_.bits(), frame_.bytesPerLine(), frame_.width(), frame_.height()};
    // On the pixel grid as the tiling is shown, as the picture is on it where it is.
    const double dpr = frame_.devicePixelRatioF();
    QPointF snap;
    for (const auto& sub : root.sublayers()) {
        if (sub->hidden()) continue;
        const AffineTransform t = sub->presentedToSuperlayer();
        const double x = t.tx * dpr, y = (height() - t.ty) * dpr;
        if (std::isfinite(x) && std::isfinite(y) && std::abs(x) < 1e12 && std::abs(y) < 1e12)
            snap = QPointF(std::round(x) - x, std::round(y) - y);
        break;
    }
    const AffineTransform toDevice =
        AffineTransform::concat(flipInto(contentRect(), dpr), AffineTransform::translation(snap.x(), snap.y()));
    for (const QRect& r : pixels) shownPainter_.paint(p, root, toDevice, QRectF(r), direct);
    p.end();
    shownPainter_.pruneMasks();
    shownPainter_.prune();
}

void View::compose(QPainter& p, const QRegion& region) {
    const qreal dpr = cache_.devicePixelRatioF();
    const QColor window = palette().color(QPalette::Window);
    // The document's background colour, over the window's own where it is see-through.
    const Color background = controller_ ? controller_->style().backgroundColor : Color::clear();
    for (const QRect& r : region) {
        p.fillRect(r, window);
        if (background.alpha > 0) p.fillRect(r, toQColor(background));
    }
    bool mixed = false;
    const std::optional<QTransform> move = presentedMove(mixed);
    if (mixed) {
        // Moving otherwise than as one picture: the whole frame painted as shown.
        paintAsShown(devicePixels(region, dpr));
        for (const QRect& r : region)
            p.drawImage(QRectF(r), frame_, QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
        return;
    }
    if (!move) {
        for (const QRect& r : region)
            p.drawImage(QRectF(r), cache_, QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
        return;
    }
    // The picture where the animation shows it now, smoothly resampled ...
    p.save();
    p.setClipRegion(region);
    p.setTransform(*move, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(rect()), cache_);
    p.restore();
    // ... and what it leaves bare, painted as shown.
    const QRectF moved = move->mapRect(QRectF(rect()));
    const QRect inside(QPoint(int(std::ceil(moved.left())), int(std::ceil(moved.top()))),
                       QPoint(int(std::floor(moved.right())) - 1, int(std::floor(moved.bottom())) - 1));
    const QRegion bare = region.intersected(rect()).subtracted(QRegion(inside));
    if (bare.isEmpty()) return;
    paintAsShown(devicePixels(bare, dpr));
    for (const QRect& r : bare)
        p.drawImage(QRectF(r), frame_, QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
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
    // Qt's X11 backend reports a vertical roll with Alt held on the
    // horizontal axis; with Alt the roll is read from whichever axis has it.
    const bool alt = event->modifiers() & Qt::AltModifier;
    const auto along = [alt](QPoint p) { return p.y() != 0 || !alt ? p.y() : p.x(); };
    // Eighths of a degree, 120 to a notch; a touchpad that reports only
    // pixels has a notch every kWheelStepPixels.
    double amount = along(event->angleDelta());
    if (amount == 0) amount = along(event->pixelDelta()) * (120.0 / kWheelStepPixels);
    // A new gesture, a turn of direction or another modifier starts counting afresh.
    if (event->phase() == Qt::ScrollBegin || alt != wheelAlt_ || (amount > 0) != (wheelPending_ > 0))
        wheelPending_ = 0;
    wheelAlt_ = alt;
    if (amount == 0) {
        event->ignore();
        return;
    }
    // A touchpad's small deltas add up to whole notches.
    wheelPending_ += amount;
    const int steps = int(wheelPending_ / 120);
    if (steps == 0) return;
    wheelPending_ -= steps * 120.0;
    ScrollEvent out;
    out.locationInWindow = windowPoint(event->position(), height());
    out.modifiers = qt::modifierFlags(event->modifiers());
    // Rolling away from the user zooms in: the canvas reads a roll towards
    // the user as a positive delta.
    out.deltaY = steps > 0 ? -1 : 1;
    out.window = windowId();
    EventScope scope(*this, event->modifiers(), event->position());
    for (int i = 0; i < std::abs(steps); ++i) controller_->scrollWheel(out);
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
    setCursor(Cursor::forAction(controller_->dragAction(), toQColor(controller_->style().shapeColor)));
}

}  // namespace tavrik::qt
