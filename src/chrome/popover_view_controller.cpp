/*
 * Reports pointer moves over a popover's widgets to the document behind it. Each time the view
 * appears, the controller installs itself as event filter on the view's whole widget tree; a move
 * caught there is converted from global to canvas window coordinates and passed on with a flag for
 * whether it lies inside the view.
 */
#include "chrome/popover_view_controller.h"

#include <QChildEvent>
#include <QMouseEvent>

#include "document/document.h"

namespace tavrik::chrome {

RepresentedDocument::RepresentedDocument(Lookup document, std::function<std::optional<Point>(QPoint)> toCanvasWindow,
                                         QObject* parent)
    : QObject(parent), document_(std::move(document)), toCanvasWindow_(std::move(toCanvasWindow)) {}

std::optional<Point> RepresentedDocument::canvasWindowPoint(QPoint global) const {
    // Calling an empty std::function would throw, so a missing converter gives no point instead.
    return toCanvasWindow_ ? toCanvasWindow_(global) : std::nullopt;
}

Document* representedDocument(const ContentController& controller) {
    auto* represented = qobject_cast<RepresentedDocument*>(controller.representedObject());
    return represented ? represented->document() : nullptr;
}

PopOverViewController::PopOverViewController(QObject* parent) : ContentController(parent) {}

void PopOverViewController::mouseMoved(QPoint global) {
    auto* represented = qobject_cast<RepresentedDocument*>(representedObject());
    Document* doc = represented ? represented->document() : nullptr;
    if (!doc) return;
    QWidget* v = view();
    // A hidden view still has a rectangle, so visibility is tested as well.
    const bool inside = v->isVisible() && v->rect().contains(v->mapFromGlobal(global));
    doc->mouseMoved(represented->canvasWindowPoint(global), inside);
}

void PopOverViewController::watch(QWidget* widget) {
    // Moves without a button pressed reach only widgets that track them.
    widget->setMouseTracking(true);
    // The tree is walked again at each showing, yet every widget keeps a single filter entry, so
    // one event is not reported twice for it.
    widget->removeEventFilter(this);
    widget->installEventFilter(this);
    for (QObject* child : widget->children())
        if (auto* w = qobject_cast<QWidget*>(child)) watch(w);
}

void PopOverViewController::viewDidAppear() {
    // Controls made since the last showing are watched too.
    watch(view());
}

bool PopOverViewController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove && qobject_cast<QWidget*>(watched))
        mouseMoved(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    // The move is only observed: the base filter lets it through to its widget.
    return ContentController::eventFilter(watched, event);
}

}  // namespace tavrik::chrome
