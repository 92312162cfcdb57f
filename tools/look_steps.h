// What the look tools share: the document opened in a real window at a fixed
// place and size, and a run of steps that each open something, wait for it
// to settle, grab the screen to OUTDIR/NAME.png and tidy up before the next.
#pragma once

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTimer>

#include <functional>
#include <vector>

#include "chrome/popover.h"
#include "chrome/window_controller.h"
#include "app/application.h"
#include "document/qt/document_controller.h"
#include "document/qt/tavrik_document.h"

namespace tavrik::look {

struct Step {
    const char* name;
    std::function<void()> open;
};

inline void nameApplication() {
    QApplication::setApplicationName(QStringLiteral("Tavrik"));
    QApplication::setOrganizationName(QStringLiteral("TavrikLook"));
}

inline WindowController* openWindow(Application& shell, const QString& file) {
    shell.launch({file});
    TavrikDocument* doc = shell.documents().documents().front();
    auto* window = Application::windowController(*doc);
    window->move(0, 0);
    window->resize(1560, 900);
    return window;
}

inline void closePopovers(WindowController& window) {
    for (int i = 0; i < WindowController::kPopoverCount; ++i) window.popover(i)->performClose();
}

// Runs the steps one after another from the event loop and quits after the
// last; `tidy` runs after each grab, before the gap to the next step.
inline int runSteps(QApplication& app, const QString& out, std::vector<Step> steps, int settleMs, int gapMs,
                    std::function<void()> tidy) {
    QDir().mkpath(out);
    size_t next = 0;
    std::function<void()> run = [&] {
        if (next == steps.size()) {
            app.quit();
            return;
        }
        const Step& step = steps[next++];
        step.open();
        QTimer::singleShot(settleMs, [&, name = QString::fromUtf8(step.name)] {
            QGuiApplication::primaryScreen()->grabWindow(0).save(out + QStringLiteral("/") + name +
                                                               QStringLiteral(".png"));
            tidy();
            QTimer::singleShot(gapMs, run);
        });
    };
    QTimer::singleShot(800, run);
    return app.exec();
}

}  // namespace tavrik::look
