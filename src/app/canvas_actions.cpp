/*
 * Binds named menu actions to the canvas of one document window and builds the Select menu from
 * what that canvas reports. A triggered item reaches a handler through the router, which passes
 * the item along as sender; the handler reads the item's tag or dynamic properties to learn which
 * tool, shape kind or variant is meant. The Select menu closes the loop: fillSelectMenu writes
 * selectKind and selectVariant on the items it makes, and the selectShapes: handler reads them
 * back. The window is held by a guarded pointer, so handlers do nothing once it is gone.
 */
#include "app/canvas_actions.h"

#include <QAction>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QPointer>

#include <cmath>
#include <numbers>

#include "canvas/qt/view.h"
#include "canvas/view_controller.h"
#include "chrome/window_controller.h"
#include "app/menus.h"
#include "platform/qt/qt_drawing.h"
#include "tiling/catalogue.h"

namespace tavrik {

namespace {

// Renders at the screen's pixel ratio and then marks the pixmap with it, since Qt divides pixel
// size by that ratio: 128 pixels at ratio 2 are laid out as 64. Without the mark the picture would
// count as twice as large.
QIcon pictureIcon(const DeferredImage& image) {
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap = QPixmap::fromImage(qt::renderImage(image, dpr));
    pixmap.setDevicePixelRatio(dpr);
    return QIcon(pixmap);
}

// The canvas's validation applied to a Qt item: check mark, picture, enabled.
bool validate(ViewController& canvas, QAction* item) {
    MenuItemState state;
    state.action = actionName(item).toStdString();
    state.tag = actionTag(item);
    // The item remembers the kind of its current picture in this property. It is handed to the
    // canvas, which may replace state.image; an item without the property starts with no kind.
    const QVariant shown = item->property("tavrikImageKind");
    if (shown.isValid()) state.image = Shapes(shown.toInt());
    const bool enabled = canvas.validateMenuItem(state);
    // Validation can run often, so the picture is drawn again only when the kind differs from the
    // remembered one, or when none was remembered.
    if (state.image && (!shown.isValid() || shown.toInt() != int(*state.image))) {
        item->setIcon(pictureIcon(figures()[*state.image].image()));
        item->setProperty("tavrikImageKind", int(*state.image));
    }
    // Paste and removeImage keep whatever check mark they have; other checkable items take theirs
    // from the canvas.
    if (state.action != "paste:" && state.action != "removeImage:" && item->isCheckable()) item->setChecked(state.checked);
    return enabled;
}

}  // namespace

void registerCanvasActions(ActionRouter& router, WindowController& window) {
    QPointer<WindowController> win(&window);
    const auto validator = [win](QAction* item) { return win && win->canvas() && validate(*win->canvas(), item); };
    const auto add = [&](const char* action, std::function<void(ViewController&, QAction*)> perform) {
        router.add(
            action, Responder::canvas,
            [win, perform](QAction* sender) {
                // The window and its canvas are tested at each call, so the handlers below may use
                // the canvas reference, and win itself, without testing again.
                if (win && win->canvas()) perform(*win->canvas(), sender);
            },
            validator);
    };
    add("selectTool:", [win](ViewController& c, QAction* sender) {
        c.selectTool(actionTag(sender), win->view()->modifierFlags());
    });
    add("copy:", [](ViewController& c, QAction*) { c.copy(); });
    add("cut:", [](ViewController& c, QAction*) { c.cut(); });
    // Tag 1 passes true to paste; another tag, or no sender, passes false.
    add("paste:", [](ViewController& c, QAction* sender) { c.paste(sender && actionTag(sender) == 1); });
    add("removeImage:", [](ViewController& c, QAction*) { c.removeImage(); });
    // The change-colours popover's button; the menu item opens the popover.
    add("changeColors:", [](ViewController& c, QAction*) { c.changeColors(); });
    // Editing: Delete, Select All (Alt deselects all), Group and Ungroup.
    add("delete:", [](ViewController& c, QAction*) { c.deleteSelection(); });
    add("selectAll:", [](ViewController& c, QAction*) {
        // Without a host there are no modifier flags to read, so 0 is passed and no redraw is
        // requested.
        c.selectAll(c.host() ? c.host()->modifierFlags() : 0);
        if (c.host()) c.host()->requestRedraw();
    });
    add("group:", [](ViewController& c, QAction*) { c.group(); });
    add("ungroup:", [](ViewController& c, QAction*) { c.ungroup(); });
    add("selectShapes:", [](ViewController& c, QAction* sender) {
        if (!sender) return;
        const QVariant kind = sender->property("selectKind");
        if (!kind.isValid()) return;
        const QVariant variant = sender->property("selectVariant");
        // With a variant only that orientation of the kind is asked for; without one the call
        // names the kind alone.
        if (variant.isValid())
            c.selectTiles(Shapes(kind.toInt()), variant.toLongLong());
        else
            c.selectTiles(Shapes(kind.toInt()));
        c.updateMarkLayer();
        if (c.host()) c.host()->requestRedraw();
    });
    // Filling the menu is no edit: it is not validated and opens no undo step.
    router.add(
        "updateSelectMenu:", Responder::canvas,
        [win, &router](QAction* sender) {
            if (win && sender && sender->menu()) fillSelectMenu(sender->menu(), *win, router);
        },
        [win](QAction*) { return bool(win); });
}

void fillSelectMenu(QMenu* menu, WindowController& window, const ActionRouter& router) {
    // Clearing frees the items but not the submenus made for them, which
    // belong to the menu: they go too, or every opening keeps its pictures.
    for (QMenu* sub : menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        if (sub->property("tavrikSelectOrientations").toBool()) delete sub;
    // Runs before the canvas test, so a window without a canvas leaves the menu empty rather than
    // showing old entries.
    menu->clear();
    ViewController* canvas = window.canvas();
    if (!canvas) return;
    for (const SelectMenuEntry& entry : canvas->updateSelectMenu()) {
        const Figure& figure = figures()[entry.kind];
        QAction* item = addMenuItem(menu, QString::fromStdString(entry.title), QStringLiteral("selectShapes:"), router);
        item->setProperty("selectKind", int(entry.kind));
        item->setIcon(pictureIcon(figure.image()));
        if (entry.orientations.empty()) continue;
        // The kind's item opens its orientations; choosing the kind itself is its first entry.
        QMenu* sub = new QMenu(menu);
        // This mark is what the loop at the top looks for on the next filling; a submenu without
        // it would stay behind as a child of the menu.
        sub->setProperty("tavrikSelectOrientations", true);
        QAction* all = addMenuItem(sub, QString::fromStdString(entry.title), QStringLiteral("selectShapes:"), router);
        all->setProperty("selectKind", int(entry.kind));
        all->setIcon(item->icon());
        sub->addSeparator();
        for (const auto& o : entry.orientations) {
            // The entry has no title and is told apart by its turned picture.
            QAction* way = addMenuItem(sub, QString(), QStringLiteral("selectShapes:"), router);
            way->setProperty("selectKind", int(entry.kind));
            way->setProperty("selectVariant", qlonglong(o.variant));
            // Turned as the tiles lie on the screen: their own turn and the canvas's.
            const double angle =
                std::atan2(o.transformation.b, o.transformation.a) + canvas->layout().rotation() * std::numbers::pi / 180;
            // The angle is in radians, hence the conversion of the canvas rotation from degrees. A
            // tile with a = 0 and b = 1 gives π/2; on a canvas rotated by 90 the sum is π.
            way->setIcon(pictureIcon(figure.angledImage({64, 64}, angle)));
        }
        item->setMenu(sub);
    }
}

}  // namespace tavrik
