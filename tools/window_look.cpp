// Opens a document in the real window and writes a screenshot of the window,
// then one with each of its popovers open in turn:
// tavrik-window-look FILE.tavrik OUTDIR. Run under a display (Xvfb).

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QMouseEvent>
#include <QTimer>

#include <functional>
#include <vector>

#include "chrome/popover.h"
#include "chrome/toolbar.h"
#include "chrome/window_controller.h"
#include "app/application.h"
#include "document/qt/document_controller.h"
#include "document/qt/tavrik_document.h"
#include "figures/registration.h"
#include "look_steps.h"

using namespace tavrik;

int main(int argc, char** argv) {
    tavrik::registerFigureBuilders();
    QApplication app(argc, argv);
    look::nameApplication();
    if (argc < 3) return 2;
    const QString out = QString::fromLocal8Bit(argv[2]);
    Application shell;
    WindowController* window = look::openWindow(shell, QString::fromLocal8Bit(argv[1]));
    chrome::ToolbarDelegate* tb = window->toolbarDelegate();

    auto button = [&](const char* id) { return tb->item(id)->view(); };
    // Opening a press-and-hold popover: a press held until the gesture begins.
    auto hold = [&](const char* id) {
        return [=] {
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(button(id), &press);
        };
    };
    std::vector<look::Step> steps = {
        {"window", [] {}},
        {"count", [&] { window->showCounts(button("Count")); }},
        {"pattern", hold("Pattern")},
        {"lines", hold("Lines")},
        {"shape", hold("Shape")},
        {"scale", [&] { window->showScaleMenu(button("Scale")); }},
        {"rotate", [&] { window->showRotateMenu(button("Rotate")); }},
        {"export", [&] { window->showExportPopover(); }},
        {"iconmenu", [&] { window->showIconMenu(button("Shapes")); }},
        {"color", [&] { window->showColorPopover(); }},
        {"colorpalette", [&] { window->showColorPalette(nullptr); }},
    };
    return look::runSteps(app, out, std::move(steps), 700, 200, [&] {
        look::closePopovers(*window);
        // Let a held press go.
        for (const char* id : {"Pattern", "Lines", "Shape"}) {
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(button(id), &release);
        }
    });
}
