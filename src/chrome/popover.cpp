#include "chrome/popover.h"

#include <QApplication>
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

ContentController::ContentController(QObject* parent) : QObject(parent) {}

ContentController::~ContentController() { delete view_.data(); }

QWidget* ContentController::view() {
    if (!view_) view_ = loadView();
    return view_;
}

QWidget* ContentController::loadView() { return new QWidget; }

Popover::Popover(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    setAutoFillBackground(true);
    // Switching to another program is a press outside too.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive && behavior_ == Behavior::transient && shown_) performClose();
    });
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
    const bool appearing = !shown_;
    positioningView_ = positioningView;
    if (appearing && content_) {
        content_->viewWillAppear();
        QWidget* contentView = content_->view();
        if (contentView->parentWidget() != this) layout()->addWidget(contentView);
        contentView->show();
    }
    adjustSize();
    QRect anchor = rect;
    if (anchor.isEmpty()) anchor = QRect(positioningView->mapToGlobal(QPoint(0, 0)), positioningView->size());
    // A window's own rectangle as the anchor is its content: the popover
    // goes inside it.
    const AnchorKind kind = positioningView->isWindow() ? AnchorKind::contentView : AnchorKind::item;
    QScreen* screen = positioningView->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    placement_ = placePopover(anchor, kind, sizeHint().expandedTo(minimumSize()), preferred, available);
    setGeometry(placement_.frame);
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
    qApp->removeEventFilter(this);
    if (content_) content_->viewWillDisappear();
    hide();
    if (content_) content_->viewDidDisappear();
    emit didClose(this);
}

bool Popover::isInside(const QWidget* widget) const {
    // Menus and pop-ups opened from the popover are windows of their own
    // whose parent chain leads back to it.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == this) return true;
    return false;
}

bool Popover::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress || behavior_ != Behavior::transient || !shown_)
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
    // A frameless window needs its own edge to stand apart from the window
    // it opens over.
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void Popover::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        performClose();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace tavrik::chrome
