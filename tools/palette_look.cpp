// Opens a document in the real window and writes screenshots of the tile
// palette in three categories, the enlarged preview of the square, the
// colour popover, the colour palette and the tool strip under the canvas:
// tavrik-palette-look FILE.tavrik OUTDIR. Run under a display (Xvfb).

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include <functional>
#include <vector>

#include "canvas/qt/view.h"
#include "chrome/icon_item.h"
#include "chrome/icon_menu_view_controller.h"
#include "chrome/palette_chrome.h"
#include "chrome/popover.h"
#include "chrome/toolbar.h"
#include "chrome/touch_bar_strip.h"
#include "chrome/window_controller.h"
#include "app/application.h"
#include "document/qt/document_controller.h"
#include "document/qt/tavrik_document.h"
#include "look_steps.h"
#include "figures/registration.h"
#include "tiling/figure.h"

using namespace tavrik;

// Builds the closures that bring up each view, pairs them with names in steps, and hands the list
// to look::runSteps, whose result is the exit code. The closures capture main's locals by
// reference, so those locals must stay alive until runSteps returns. Fewer than two arguments ends
// with code 2 before a window opens.
int main(int argc, char** argv) {
    tavrik::registerFigureBuilders();
    QApplication app(argc, argv);
    look::nameApplication();
    if (argc < 3) return 2;
    const QString out = QString::fromLocal8Bit(argv[2]);
    Application shell;
    WindowController* window = look::openWindow(shell, QString::fromLocal8Bit(argv[1]));
    chrome::ToolbarDelegate* tb = window->toolbarDelegate();
    auto* palette = qobject_cast<chrome::IconMenuViewController*>(window->iconMenuViewController());
    auto* extras = window->findChild<chrome::PaletteChrome*>();
    QWidget* shapes = tb->item("Shapes") ? tb->item("Shapes")->view() : nullptr;

    // Makes a step for one category. c is copied because it is a parameter of this outer lambda
    // and is gone by the time the returned closure runs; window, shapes and palette are main's own
    // and can be held by reference.
    auto category = [&](int c) {
        return [&, c] {
            window->showIconMenu(shapes);
            palette->setCategory(c);
        };
    };
    // Holds the right button on the square's cell.
    QPointer<IconItem> held;
    auto preview = [&] {
        window->showIconMenu(shapes);
        palette->setCategory(int(Category::regular));
        CollectionView* grid = palette->collectionView();
        // The !held test stops the search over sections once the cell is found, since the break
        // below leaves only the inner loop.
        for (int s = 0; s < grid->numberOfSections() && !held; ++s)
            for (int i = 0; i < grid->numberOfItems(s); ++i) {
                // The items are indexed by category, section and place, so s and i here name the
                // same cell as the index path {s, i} in the grid.
                if (palette->items()[size_t(palette->category())][size_t(s)][size_t(i)] != Shapes::square) continue;
                grid->scrollToTop({s, 0});
                held = dynamic_cast<IconItem*>(grid->itemAt({s, i}));
                break;
            }
        if (!held) return;
        const QPointF at = QRectF(held->rect()).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, held->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(held, &press);
    };
    auto strip = [&] {
        // Checks the action instead of toggling it, so running strip a second time from
        // stripWithColors leaves the strip shown.
        if (extras && extras->showTouchBarAction()) extras->showTouchBarAction()->setChecked(true);
        window->view()->setFocus();
    };
    auto stripWithColors = [&] {
        strip();
        window->showColorPopover();
    };
    std::vector<look::Step> steps = {
        {"palette-tavrik", category(int(Category::tavrik))},
        {"palette-angle", category(int(Category::angle))},
        {"palette-symmetry", category(int(Category::symmetry))},
        {"palette-preview", preview},
        {"color", [&] { window->showColorPopover(); }},
        {"colorpalette", [&] { window->showColorPalette(nullptr); }},
        {"strip", strip},
        {"strip-colors", stripWithColors},
    };
    return look::runSteps(app, out, std::move(steps), 900, 300, [&] {
        // Ends the press that preview sent. Clearing held keeps a further call from sending a
        // second release, and lets preview search again, as its loop runs only while held is null.
        if (held) {
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::RightButton,
                                Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(held, &release);
            held = nullptr;
        }
        look::closePopovers(*window);
    });
}
