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
#include "document/qt/application.h"
#include "document/qt/document_controller.h"
#include "document/qt/tavrik_document.h"

using namespace tavrik;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrik"));
    QApplication::setOrganizationName(QStringLiteral("TavrikLook"));
    if (argc < 3) return 2;
    const QString out = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(out);
    Application shell;
    shell.launch({QString::fromLocal8Bit(argv[1])});
    TavrikDocument* doc = shell.documents().documents().front();
    auto* window = Application::windowController(*doc);
    window->move(0, 0);
    window->resize(1560, 900);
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
    struct Step {
        const char* name;
        std::function<void()> open;
    };
    std::vector<Step> steps = {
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
    size_t next = 0;
    std::function<void()> run = [&] {
        if (next == steps.size()) {
            app.quit();
            return;
        }
        const Step& step = steps[next++];
        step.open();
        QTimer::singleShot(700, [&, name = QString::fromUtf8(step.name)] {
            QGuiApplication::primaryScreen()->grabWindow(0).save(out + QStringLiteral("/") + name +
                                                               QStringLiteral(".png"));
            for (int i = 0; i < WindowController::kPopoverCount; ++i) window->popover(i)->performClose();
            // Let a held press go.
            for (const char* id : {"Pattern", "Lines", "Shape"}) {
                QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                                    Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(button(id), &release);
            }
            QTimer::singleShot(200, run);
        });
    };
    QTimer::singleShot(800, run);
    return app.exec();
}
