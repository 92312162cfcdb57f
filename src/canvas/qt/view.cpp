#include "canvas/qt/view.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyleHints>
#include <QWheelEvent>

#include <cmath>

#include "canvas/view_controller.h"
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

QTransform toQTransform(const AffineTransform& t) { return QTransform(t.a, t.b, t.c, t.d, t.tx, t.ty); }

QPen penFor(const Color& color, double width, LineJoin join, LineCap cap, double miterLimit) {
    QPen pen(toQColor(color));
    pen.setWidthF(width);
    pen.setJoinStyle(join == LineJoin::miter ? Qt::SvgMiterJoin : join == LineJoin::round ? Qt::RoundJoin : Qt::BevelJoin);
    pen.setCapStyle(cap == LineCap::butt ? Qt::FlatCap : cap == LineCap::round ? Qt::RoundCap : Qt::SquareCap);
    // Qt measures the miter limit from the join point, in line widths; the layers from the inner corner.
    pen.setMiterLimit(miterLimit * 2);
    return pen;
}

Rect toRect(const QRectF& r) { return {{r.x(), r.y()}, {r.width(), r.height()}}; }

bool finite(const Rect& r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

bool atOrigin(const Layer& layer) {
    return layer.transform().isIdentity() && layer.position().x == 0 && layer.position().y == 0;
}

}  // namespace

void LayerPainter::paint(QPainter& painter, const Layer& root, const AffineTransform& rootToDevice, const QRectF& area) {
    if (!rootToDevice.isInvertible() || area.isEmpty()) return;
    ++generation_;
    painter.save();
    painter.setClipRect(area);
    painter.setRenderHint(QPainter::Antialiasing);
    lastTransform_ = nullptr;
    currentOpacity_ = -1;
    paintLayer(painter, root, rootToDevice, area, rootToDevice.inverted().applyToRect(toRect(area)), 1);
    painter.restore();
}

void LayerPainter::paintLayer(QPainter& painter, const Layer& layer, const AffineTransform& toDevice, const QRectF& area,
                              const Rect& localArea, float opacity) {
    if (layer.hidden() || layer.opacity() <= 0) return;
    const Rect bounds = layer.paintedBounds();
    if (!bounds.intersects(localArea)) return;
    const float alpha = opacity * layer.opacity();

    if (layer.isShapeLayer()) {
        const auto& shape = static_cast<const ShapeLayer&>(layer);
        const bool fills = shape.fillColor() && shape.fillColor()->alpha > 0;
        const bool strokes = shape.strokeColor() && shape.strokeColor()->alpha > 0 && shape.lineWidth() > 0;
        if (!shape.path().isEmpty() && (fills || strokes)) {
            if (!lastTransform_ || !(toDevice == currentTransform_)) {
                painter.setTransform(toQTransform(toDevice));
                currentTransform_ = toDevice;
                lastTransform_ = &currentTransform_;
            }
            if (alpha != currentOpacity_) {
                painter.setOpacity(alpha);
                currentOpacity_ = alpha;
            }
            const QPainterPath& path = pathOf(shape);
            if (fills) painter.fillPath(path, toQColor(*shape.fillColor()));
            if (strokes)
                painter.strokePath(path, penFor(*shape.strokeColor(), shape.lineWidth(), shape.lineJoin(), shape.lineCap(),
                                                shape.miterLimit()));
        }
    }

    const auto& subs = layer.sublayers();
    if (subs.empty()) return;
    // Containers hold thousands of tile layers, all at z 0 and at the origin:
    // walk them in place and test each against the same local area.
    bool sameZ = true;
    for (const auto& sub : subs)
        if (sub->zPosition() != subs.front()->zPosition()) {
            sameZ = false;
            break;
        }
    auto visit = [&](const Layer& sub) {
        if (sub.hidden() || sub.opacity() <= 0) return;
        if (atOrigin(sub)) {
            paintLayer(painter, sub, toDevice, area, localArea, alpha);
            return;
        }
        const AffineTransform toParent = sub.toSuperlayer();
        if (!toParent.isInvertible()) return;  // flattened to nothing
        paintLayer(painter, sub, AffineTransform::concat(toParent, toDevice), area, toParent.inverted().applyToRect(localArea),
                   alpha);
    };
    if (sameZ) {
        for (const auto& sub : subs) visit(*sub);
    } else {
        for (const Layer* sub : layer.drawingOrder()) visit(*sub);
    }
}

const QPainterPath& LayerPainter::pathOf(const ShapeLayer& layer) {
    CachedPath& entry = paths_[&layer];
    // A layer freed and another made at its address has another path object,
    // so the identity test below also guards against a stale entry.
    if (!entry.source.sameAs(layer.path()) || entry.rule != layer.fillRule() || entry.path.isEmpty()) {
        entry.source = layer.path();
        entry.rule = layer.fillRule();
        entry.path = toQPainterPath(layer.path(), layer.fillRule());
    }
    entry.lastUse = generation_;
    return entry.path;
}

void LayerPainter::prune() {
    for (auto it = paths_.begin(); it != paths_.end();) {
        if (it->second.lastUse < pruneMark_)
            it = paths_.erase(it);
        else
            ++it;
    }
    pruneMark_ = generation_;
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
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (const QStyleHints* hints = QGuiApplication::styleHints()) {
        clicks_.setInterval(hints->mouseDoubleClickInterval());
        clicks_.setDistance(std::max(1, hints->mouseDoubleClickDistance()));
    }
}

View::~View() {
    if (controller_) {
        controller_->rootLayer()->setDamageHandler(nullptr);
        controller_->windowWillClose();
    }
}

void View::makeController(std::unique_ptr<NeighborScheduler> scheduler) {
    controller_ = scheduler ? ViewController::make(this, std::move(scheduler)) : ViewController::make(this);
    controller_->viewDidLoad();
    controller_->rootLayer()->setDamageHandler([this](const Rect& r) { layerDamaged(r); });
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

void View::invalidateCache() {
    cacheValid_ = false;
    cacheDirty_ = QRegion();
    update();
}

void View::layerDamaged(const Rect& r) {
    if (r.isNull()) return;
    if (!finite(r)) {
        invalidateCache();
        return;
    }
    // Root coordinates are the window's, y up; antialiasing reaches a pixel further.
    const double h = height();
    const QRectF device(r.minX() - 2, h - r.maxY() - 2, r.size.width + 4, r.size.height + 4);
    const QRect pixels = device.toAlignedRect().intersected(rect());
    if (pixels.isEmpty()) return;
    if (cacheValid_) cacheDirty_ += pixels;
    update(pixels);
}

void View::updateCache() {
    const qreal dpr = devicePixelRatioF();
    const QSize pixels(std::max(1, int(std::ceil(width() * dpr))), std::max(1, int(std::ceil(height() * dpr))));
    if (cache_.size() != pixels || cache_.devicePixelRatioF() != dpr) {
        cache_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        cache_.setDevicePixelRatio(dpr);
        cacheValid_ = false;
    }
    const bool full = !cacheValid_;
    const QRegion dirty = full ? QRegion(rect()) : cacheDirty_;
    cacheDirty_ = QRegion();
    cacheValid_ = true;
    if (dirty.isEmpty()) return;

    QPainter p(&cache_);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : dirty) p.fillRect(r, Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!controller_) return;
    const AffineTransform toDevice = flipInto(contentRect(), 1);
    const Layer& root = *controller_->rootLayer();
    // A few rectangles are painted one by one; many are merged, since each
    // pass walks the tree once.
    if (dirty.rectCount() <= 4) {
        for (const QRect& r : dirty) painter_.paint(p, root, toDevice, QRectF(r));
    } else {
        painter_.paint(p, root, toDevice, QRectF(dirty.boundingRect()));
    }
    p.end();
    if (full || painter_.cachedPathCount() > 65536) painter_.prune();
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

}  // namespace tavrik::qt
