#include "chrome/popover.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace tavrik::chrome {

namespace {

// Right and bottom as one past the last pixel.
int right(const QRect& r) { return r.x() + r.width(); }
int bottom(const QRect& r) { return r.y() + r.height(); }

RectEdge opposite(RectEdge e) {
    switch (e) {
    case RectEdge::minX: return RectEdge::maxX;
    case RectEdge::maxX: return RectEdge::minX;
    case RectEdge::minY: return RectEdge::maxY;
    case RectEdge::maxY: return RectEdge::minY;
    }
    return e;
}

bool horizontal(RectEdge e) { return e == RectEdge::minX || e == RectEdge::maxX; }

// Room on the screen beside the anchor on an edge.
int room(const QRect& anchor, RectEdge e, const QRect& screen) {
    switch (e) {
    case RectEdge::minX: return anchor.x() - screen.x();
    case RectEdge::maxX: return right(screen) - right(anchor);
    case RectEdge::minY: return anchor.y() - screen.y();
    case RectEdge::maxY: return bottom(screen) - bottom(anchor);
    }
    return 0;
}

QRect besideItem(const QRect& anchor, QSize size, RectEdge e) {
    const int cx = anchor.x() + (anchor.width() - size.width()) / 2;
    const int cy = anchor.y() + (anchor.height() - size.height()) / 2;
    switch (e) {
    case RectEdge::minX: return {anchor.x() - size.width(), cy, size.width(), size.height()};
    case RectEdge::maxX: return {right(anchor), cy, size.width(), size.height()};
    case RectEdge::minY: return {cx, anchor.y() - size.height(), size.width(), size.height()};
    case RectEdge::maxY: return {cx, bottom(anchor), size.width(), size.height()};
    }
    return {};
}

QRect insideContent(const QRect& content, QSize size, RectEdge e) {
    const int cx = content.x() + (content.width() - size.width()) / 2;
    const int cy = content.y() + (content.height() - size.height()) / 2;
    switch (e) {
    case RectEdge::minX: return {content.x(), cy, size.width(), size.height()};
    case RectEdge::maxX: return {right(content) - size.width(), cy, size.width(), size.height()};
    case RectEdge::minY: return {cx, bottom(content) - size.height(), size.width(), size.height()};
    case RectEdge::maxY: return {cx, content.y(), size.width(), size.height()};
    }
    return {};
}

// Moves the frame onto the screen; a frame larger than the screen keeps its
// top left corner on it.
QRect keptOn(QRect frame, const QRect& screen) {
    if (screen.isEmpty()) return frame;
    frame.moveLeft(std::max(screen.x(), std::min(frame.x(), right(screen) - frame.width())));
    frame.moveTop(std::max(screen.y(), std::min(frame.y(), bottom(screen) - frame.height())));
    return frame;
}

QPointer<QWidget>& colorPanel() {
    static QPointer<QWidget> panel;
    return panel;
}

std::vector<QPointer<QWidget>>& toolStrips() {
    static std::vector<QPointer<QWidget>> strips;
    return strips;
}

}  // namespace

Placement placePopover(const QRect& anchor, AnchorKind kind, QSize size, RectEdge preferred, const QRect& screen) {
    if (kind == AnchorKind::contentView) return {keptOn(insideContent(anchor, size, preferred), screen), preferred};
    RectEdge edge = preferred;
    if (!screen.isEmpty()) {
        const int need = horizontal(preferred) ? size.width() : size.height();
        const int here = room(anchor, preferred, screen);
        const int there = room(anchor, opposite(preferred), screen);
        // Flip only when the other side has room, or at least more of it.
        if (here < need && (there >= need || there > here)) edge = opposite(preferred);
    }
    return {keptOn(besideItem(anchor, size, edge), screen), edge};
}

Arrow::Side arrowSide(RectEdge edge, AnchorKind kind) {
    using S = Arrow::Side;
    if (kind == AnchorKind::contentView) {
        // Against the content's edge: the arrow on that side.
        switch (edge) {
        case RectEdge::minX: return S::left;
        case RectEdge::maxX: return S::right;
        case RectEdge::minY: return S::bottom;
        case RectEdge::maxY: return S::top;
        }
    }
    // Beside the item: the arrow on the side that faces it.
    switch (edge) {
    case RectEdge::minX: return S::right;
    case RectEdge::maxX: return S::left;
    case RectEdge::minY: return S::bottom;
    case RectEdge::maxY: return S::top;
    }
    return S::top;
}

Arrow arrowOf(const Placement& placement, const QRect& anchor, AnchorKind kind) {
    const QRect& f = placement.frame;
    Arrow a;
    a.side = arrowSide(placement.edge, kind);
    const bool across = a.side == Arrow::Side::top || a.side == Arrow::Side::bottom;
    // The tip stays clear of the body's rounded corners.
    const int inset = kCornerRadius + kArrowHalfWidth;
    const auto clampTo = [](int v, int lo, int hi) { return lo > hi ? (lo + hi) / 2 : std::clamp(v, lo, hi); };
    int along;
    if (kind == AnchorKind::contentView)
        along = across ? f.x() + f.width() / 2 : f.y() + f.height() / 2;
    else if (across)
        along = clampTo(anchor.x() + anchor.width() / 2, f.x() + inset, right(f) - inset);
    else
        along = clampTo(anchor.y() + anchor.height() / 2, f.y() + inset, bottom(f) - inset);
    switch (a.side) {
    case Arrow::Side::top: a.tip = {along, f.y()}; break;
    case Arrow::Side::bottom: a.tip = {along, bottom(f)}; break;
    case Arrow::Side::left: a.tip = {f.x(), along}; break;
    case Arrow::Side::right: a.tip = {right(f), along}; break;
    }
    return a;
}

ContentController::ContentController(QObject* parent) : QObject(parent) {}

ContentController::~ContentController() { delete view_.data(); }

QWidget* ContentController::view() {
    if (!view_) view_ = loadView();
    return view_;
}

QWidget* ContentController::loadView() { return new QWidget; }

namespace {
constexpr int kMargin = 8;
constexpr Qt::WindowFlags kPopoverFlags = Qt::Tool | Qt::FramelessWindowHint;
constexpr Qt::WindowFlags kDetachedFlags =
    Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}  // namespace

Popover::Popover(QWidget* parent) : QWidget(parent, kPopoverFlags) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    // Switching to another program is a press outside too; a torn-off
    // popover is a window of its own and stays.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive && behavior_ == Behavior::transient && shown_ && !isDetached())
            performClose();
    });
}

void Popover::setMarginsFor(std::optional<Arrow::Side> side) {
    QMargins m(kMargin, kMargin, kMargin, kMargin);
    if (side == Arrow::Side::top) m.setTop(kMargin + kArrowLength);
    if (side == Arrow::Side::bottom) m.setBottom(kMargin + kArrowLength);
    if (side == Arrow::Side::left) m.setLeft(kMargin + kArrowLength);
    if (side == Arrow::Side::right) m.setRight(kMargin + kArrowLength);
    layout()->setContentsMargins(m);
}

QPainterPath Popover::bubble() const {
    QRectF body = QRectF(rect());
    const QPointF tip = QPointF(arrow_.tip - geometry().topLeft());
    QPointF base0, base1;
    switch (arrow_.side) {
    case Arrow::Side::top:
        body.setTop(kArrowLength);
        base0 = {tip.x() - kArrowHalfWidth, body.top()}, base1 = {tip.x() + kArrowHalfWidth, body.top()};
        break;
    case Arrow::Side::bottom:
        body.setBottom(body.bottom() - kArrowLength);
        base0 = {tip.x() + kArrowHalfWidth, body.bottom()}, base1 = {tip.x() - kArrowHalfWidth, body.bottom()};
        break;
    case Arrow::Side::left:
        body.setLeft(kArrowLength);
        base0 = {body.left(), tip.y() + kArrowHalfWidth}, base1 = {body.left(), tip.y() - kArrowHalfWidth};
        break;
    case Arrow::Side::right:
        body.setRight(body.right() - kArrowLength);
        base0 = {body.right(), tip.y() - kArrowHalfWidth}, base1 = {body.right(), tip.y() + kArrowHalfWidth};
        break;
    }
    QPainterPath path;
    path.addRoundedRect(body, kCornerRadius, kCornerRadius);
    QPainterPath arrow;
    arrow.moveTo(base0);
    arrow.lineTo(tip);
    arrow.lineTo(base1);
    arrow.closeSubpath();
    return path.united(arrow);
}

Popover::~Popover() {
    if (shown_) qApp->removeEventFilter(this);
}

void Popover::setContentController(ContentController* controller) {
    if (content_ == controller) return;
    if (content_ && content_->isViewLoaded() && content_->view()->parentWidget() == this) {
        layout()->removeWidget(content_->view());
        content_->view()->setParent(nullptr);
    }
    content_ = controller;
}

void Popover::setSharedColorPanel(QWidget* panel) { colorPanel() = panel; }
QWidget* Popover::sharedColorPanel() { return colorPanel(); }

void Popover::addToolStrip(QWidget* strip) {
    auto& strips = toolStrips();
    std::erase_if(strips, [](const QPointer<QWidget>& s) { return s.isNull(); });
    if (strip) strips.emplace_back(strip);
}

void Popover::showRelativeTo(const QRect& rect, QWidget* positioningView, RectEdge preferred) {
    if (!positioningView) return;
    // A detached popover is a window of its own: shown again, it stays where it is.
    if (detached_) {
        raise();
        return;
    }
    const bool appearing = !shown_;
    positioningView_ = positioningView;
    if (appearing && content_) {
        content_->viewWillAppear();
        QWidget* contentView = content_->view();
        if (contentView->parentWidget() != this) layout()->addWidget(contentView);
        contentView->show();
    }
    QRect anchor = rect;
    if (anchor.isEmpty()) anchor = QRect(positioningView->mapToGlobal(QPoint(0, 0)), positioningView->size());
    // A window's own rectangle as the anchor is its content: the popover
    // goes inside it.
    const AnchorKind kind = positioningView->isWindow() ? AnchorKind::contentView : AnchorKind::item;
    // The arrow's room is on the preferred edge's axis, which a flip keeps.
    setMarginsFor(arrowSide(preferred, kind));
    adjustSize();
    QScreen* screen = positioningView->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    placement_ = placePopover(anchor, kind, sizeHint().expandedTo(minimumSize()), preferred, available);
    arrow_ = arrowOf(placement_, anchor, kind);
    setMarginsFor(arrow_.side);
    setGeometry(placement_.frame);
    // Only the bubble is the window: the corners and beside the arrow show what is behind.
    setMask(QRegion(bubble().toFillPolygon().toPolygon()));
    update();
    if (!appearing) return;
    shown_ = true;
    qApp->installEventFilter(this);
    show();
    raise();
    if (content_) content_->viewDidAppear();
    emit didShow(this);
}

void Popover::performClose() {
    if (!shown_) return;
    shown_ = false;
    pressedAt_.reset();
    dragging_ = false;
    qApp->removeEventFilter(this);
    if (content_) content_->viewWillDisappear();
    hide();
    if (detached_) {
        // The next showing is a popover again.
        detached_ = false;
        setWindowFlags(kPopoverFlags);
    }
    if (content_) content_->viewDidDisappear();
    emit didClose(this);
}

void Popover::detach() {
    if (!shown_ || detached_) return;
    detached_ = true;
    // The window's client area takes the body's place; the arrow goes.
    QRect body = geometry();
    switch (arrow_.side) {
    case Arrow::Side::top: body.setTop(body.top() + kArrowLength); break;
    case Arrow::Side::bottom: body.setBottom(body.bottom() - kArrowLength); break;
    case Arrow::Side::left: body.setLeft(body.left() + kArrowLength); break;
    case Arrow::Side::right: body.setRight(body.right() - kArrowLength); break;
    }
    clearMask();
    setMarginsFor(std::nullopt);
    setWindowFlags(kDetachedFlags);  // hides it, to be shown again as a window
    setGeometry(body);
    show();
    raise();
    activateWindow();
    emit didDetach(this);
}

void Popover::mousePressEvent(QMouseEvent* event) {
    // A press on the background, not on a control, may start a drag that detaches it.
    if (event->button() == Qt::LeftButton && detachable_ && shown_ && !detached_) {
        pressedAt_ = event->globalPosition().toPoint();
        grabbed_ = *pressedAt_ - geometry().topLeft();
        dragging_ = false;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void Popover::mouseMoveEvent(QMouseEvent* event) {
    if (!pressedAt_ || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint at = event->globalPosition().toPoint();
    if (!dragging_ && (at - *pressedAt_).manhattanLength() < QApplication::startDragDistance()) return;
    // It follows the pointer, arrow and all, and is a window of its own once let go.
    dragging_ = true;
    move(at - grabbed_);
    event->accept();
}

void Popover::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressedAt_ || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    pressedAt_.reset();
    event->accept();
    if (!dragging_) return;
    dragging_ = false;
    detach();
}

void Popover::closeEvent(QCloseEvent* event) {
    // The detached window's close button closes the popover.
    if (shown_) {
        event->ignore();
        performClose();
        return;
    }
    QWidget::closeEvent(event);
}

bool Popover::isInside(const QWidget* widget) const {
    // Menus and pop-ups opened from the popover are windows of their own
    // whose parent chain leads back to it.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == this) return true;
    return false;
}

bool Popover::eventFilter(QObject* watched, QEvent* event) {
    // A detached popover stays open until it is closed itself.
    if (event->type() != QEvent::MouseButtonPress || behavior_ != Behavior::transient || !shown_ || detached_)
        return QWidget::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || isInside(widget)) return false;
    if (QWidget* panel = colorPanel())
        for (const QWidget* w = widget; w; w = w->parentWidget())
            if (w == panel) return false;
    const QWidget* ownWindow = positioningView_ ? positioningView_->window() : nullptr;
    for (const QPointer<QWidget>& strip : toolStrips())
        if (strip && strip->window() == ownWindow && (strip == widget || strip->isAncestorOf(widget))) return false;
    // A press on the view the popover is shown at closes it and ends there,
    // so that clicking the opener again closes rather than reopens.
    bool onOpener = false;
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == positioningView_ && !w->isWindow()) onOpener = true;
    performClose();
    return onOpener;
}

void Popover::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (detached_) {
        p.fillRect(rect(), palette().color(QPalette::Window));
        return;
    }
    // A frameless window needs its own edge to stand apart from the window
    // it opens over: the bubble's outline, arrow and all.
    p.fillRect(rect(), palette().color(QPalette::Mid));  // what the mask's rough rim shows
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = bubble();
    p.fillPath(path, palette().color(QPalette::Window));
    p.strokePath(path, QPen(palette().color(QPalette::Mid), 2));  // its outer half lies beyond the mask
}

void Popover::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        performClose();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace tavrik::chrome
